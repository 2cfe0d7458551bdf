#pragma once
// The notice above the buttons when the board has no legal move left and is not won: it
// says so and points at undo, restart and the extra cage. It shows a moment after the last
// move (as long as the win check waits) and goes at the next press; a board that changes is
// looked at afresh. A cage whose full-cage effect is under way counts as empty already.
//
// It asks the move rules (board/BoardRules.h) on the board as the solver reads it.

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

class CageController;
class pfb_GamePlay;

class NoMovesNotice : public engine::Component {
public:
    static constexpr float kShowDelay = 0.6f;
    static constexpr float kFadeIn = 0.3f;

    pfb_GamePlay* game = nullptr;
    engine::Node* panel = nullptr;                // the notice, shown or hidden
    std::vector<engine::Graphic*> faded;          // its plate and lines, faded in together

    void Awake() override;
    void Update() override;
    bool Showing() const;

    // True when the cages hold cats and no drop can move one: every cage that is not
    // full of one kind is either empty with no cat to take, or shows a kind on top that no
    // other cage can take.
    static bool NoMoveLeft(const std::vector<CageController*>& cages);

private:
    void Show();
    void Hide();

    std::uint64_t board_ = 0;  // what the seats held when last looked at
    bool stuck_ = false;
    double stuckSince_ = 0;
    bool gone_ = false;        // pressed away, until the board changes
    int presses_ = 0;          // presses counted when it showed
};
