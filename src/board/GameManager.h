#pragma once
// The move engine: the player's selection and the undo history on the scene's cages. A press
// on a cage drives it (CageController::onClickCage): the engine reads the board as the rules
// see it (board/BoardRules.h), takes the rules' step and plays what it says on the scene:
// outlines, re-parented cats and their flights, the full-cage effect, the undo button.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardRules.h"
#include "board/CageController.h"
#include "board/Handed.h"
#include "board/StandPos.h"
#include "common/MonoSingleton.h"
#include "platform/Platform.h"

class BoardHost;

enum class STEP : std::int32_t { START = 0, END = 1 };

class GameManager : public MonoSingleton<GameManager>, public CagePlayer {
public:
    static constexpr float kTakeOffStagger = 0.11f;
    static constexpr float kWinCheckDelay = 0.6f;

    // One recorded move: which cage received cats and which gave them.
    class BackStep {
    public:
        BackStep(std::int32_t _index, CageController* _currentCage, CageController* _BackCage)
            : index(_index), CurrentCage(_currentCage), BackCage(_BackCage) {}
        std::int32_t index = 0;
        engine::Ref<CageController> CurrentCage;  // the destination of the move
        engine::Ref<CageController> BackCage;     // its source
    };

    StandPosList FirstChosenList;   // the picked run, top first
    StandPosList SecondChosenList;  // the pressed cage's run; during a move, the destination's seats
    StandPosList EmptyCatList;      // the destination's empty seats when the move began
    engine::Ref<CageController> CurrentCage;
    std::vector<BackStep> BackStepsList;  // oldest first
    // A cage still clearing that the picked run was dropped on: the drop lands as soon as
    // the cage counts as empty, unless the selection changes first.
    engine::Ref<CageController> WaitingDrop;

    // Any assignment recomputes the step from the picked run.
    STEP CURRENT_STEP() const { return m_currentstep; }
    void CURRENT_STEP(STEP value);

    // ---- the screen that owns the board being played
    void SetHost(BoardHost* host);
    BoardHost* Host() const;
    // A new board was built: its history starts empty and an old selection is dropped.
    void OnBoardBuilt();

    void UpdateCurrentCage();
    void DetermineSecondPosList(const StandPosList& standList);
    void DetermineEmptyCatList();
    StandPosList GetEmptyCatList(const StandPosList& listStandPos) const;
    StandPos* GetEmptyPosFromEmptyList() const { return GetEmptyPosFromEmptyList(EmptyCatList); }
    StandPos* GetEmptyPosFromEmptyList(const StandPosList& EmptyList) const;
    void UpdateAllTypeCat();
    void CheckWin();
    void CheckFullAllCage();
    void RemoveCatFromFirstList();
    void AddBackStep(CageController* _CurrentCage, CageController* _BackCage);
    // Drops the newest entry (an undo); the undo button follows.
    void RemoveNewestBackStep();
    // A full cage's cats leave: the moves that brought cats into it have nothing left on the
    // board to take back, so their entries go (and only theirs: a move made meanwhile keeps
    // its own). The undo button follows.
    void RemoveBackStepsInto(const CageController* cage);
    void ResetStep();
    void DeoutlineChosenCats();

    // The press on `cage` (its onClickCage).
    void Press(CageController* cage);
    // The entry an undo would take back now, or -1 when a press would move no cat back
    // (board_rules::Undoable). Cats in flight can be taken back: they turn round in the air.
    int UndoableStep();
    bool CanUndo() { return UndoableStep() >= 0; }
    // Takes back the move UndoableStep names, dropping the entries above it that had nothing
    // left; false, with the selection and the history untouched, when no cat can go back.
    bool UndoStep();
    // The picked run waits to drop into `cage`, which is clearing; its cats hover meanwhile.
    void WaitToDrop(CageController* cage);
    void CancelWaitingDrop();
    // Forgets seats of destroyed cages (a board rebuilt under a live selection).
    void DropDestroyedSeats();

    // The board as the rules see it now: with `wholeBoard` the host's cages in board order,
    // then any other cage that `also`, the selection or the history names. Valid until the
    // next read; ReadCage gives the cage of an index.
    board_rules::Board& ReadBoard(bool wholeBoard, CageController* also = nullptr);
    CageController* ReadCage(int index) const;

    // ---- CagePlayer
    void OnCagePressed(CageController& cage) override { Press(&cage); }
    void OnCageFilled(CageController& cage) override;
    void OnCageLeaving(CageController& cage) override;
    void OnCageCleared(CageController& cage) override;

private:
    // Plays seat moves of the rules on the scene: each cat from its seat in `from` into its
    // seat in `to`, taking off `delay` after the one before (`delay` grows by the stagger).
    void Reseat(CageController* from, CageController* to, const board_rules::SeatMove* moves, int count, float& delay);
    // A drop the rules made: its undo entry, then its cats.
    void PlayDrop(CageController* D, const board_rules::Outcome& o, CageController* source);
    // The picked run: the seats of `cage` the rules picked, outlined.
    void PlayPick(CageController* cage, const board_rules::SeatList& run);
    int ReadIndex(CageController* cage);

    STEP m_currentstep = STEP::START;
    bool waitingDrop_ = false;  // the picked cats hover (their cage of destination may be gone)
    Handed<BoardHost> host_;
    // Reused by every read of the board, so a refresh of the undo button allocates nothing
    // once warm.
    board_rules::Board read_;
    std::vector<CageController*> readCages_;
};
