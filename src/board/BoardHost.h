#pragma once
// What the move engine needs of the screen that owns the board being played: its cages,
// the win test and the few controls the rules touch. The game screen is the host while a
// level is played; the level editor sets its own board as host, so its seats are refreshed
// after each move and no game control is touched. Every control defaults to doing nothing.

#include <vector>

class CageController;

class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Every cage of the board, in board order (the game screen's CageList).
    virtual std::vector<CageController*> GetCageList() = 0;
    // True when every cage is empty (and for a board without cages).
    virtual bool IsWin();
    virtual void ResetBtnUndo() {}
    // After a press the hand fades out over kHandFadeTime and the idle hint counts down
    // again from kIdleCountDown.
    static constexpr float kHandFadeTime = 0.7f;
    static constexpr int kIdleCountDown = 10;
    static constexpr float kTutorialGlide = 0.5f;  // the hand on to the next step of the tutorial
    virtual void ResetTimeDelay(float timeTween, int countDownToDoRec) {}
    virtual void MoveHandTut(float time) {}
    virtual void OpenResultScreen() {}
    // One standard vibration, when the player has vibration on.
    virtual void Vibrate() {}
    // The full-cage sound, heard even over another effect.
    virtual void PlayFullCageSound() {}
};
