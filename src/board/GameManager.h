#pragma once
// The move engine: the player's selection, the undo history and the rules of a move. A
// press on a cage drives it (CageController::onClickCage): the first press picks the run at
// the cage's open end, the second drops as many of those cats as fit into another cage.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/StandPos.h"
#include "common/MonoSingleton.h"
#include "platform/Platform.h"

class BoardHost;
class CageController;

enum class STEP : std::int32_t { START = 0, END = 1 };

class GameManager : public MonoSingleton<GameManager> {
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

    // Drops the picked run into `D`, top cat first, each into D's lowest empty seat. With
    // the full-cage check, cats that do not fit stay picked and a cage filled with one kind
    // starts its full-cage effect.
    void MoveChosenCats(CageController* D, bool withFullCageCheck);
    // The entry an undo would take back now, or -1 when a press would move no cat back.
    // Entries are looked at newest first: one whose receiving cage holds no cat, or whose
    // giving cage has no room, has nothing left to take back and is passed over; one whose
    // receiving cage is full of one kind (the filling move) or whose giving cage is still
    // clearing waits, and so does every older one. Cats in flight can be taken back: they
    // turn round in the air.
    int UndoableStep();
    bool CanUndo() { return UndoableStep() >= 0; }
    // Takes back the move UndoableStep names, dropping the entries above it that had nothing
    // left; false, with the selection and the history untouched, when no cat can go back.
    bool UndoStep();
    // The picked run waits to drop into `cage`, which is clearing; its cats hover meanwhile.
    void WaitToDrop(CageController* cage);
    void CancelWaitingDrop();
    // `cage` has just cleared: a drop waiting for it lands now, as the press it was.
    void OnCageCleared(CageController* cage);
    // Forgets seats of destroyed cages (a board rebuilt under a live selection).
    void DropDestroyedSeats();

private:
    // Moves the cats of `run` into the empty seats `empties` (first empty first), each
    // taking off `delay` after the one before (`delay` grows by the stagger per cat).
    // Shared by a move and its undo.
    void ReseatRun(const StandPosList& run, const StandPosList& empties, float& delay);

    STEP m_currentstep = STEP::START;
    bool waitingDrop_ = false;  // the picked cats hover (their cage of destination may be gone)
    BoardHost* host_ = nullptr;
    std::weak_ptr<engine::ObjectLife> hostLife_;
    bool hostIsSceneObject_ = false;
};
