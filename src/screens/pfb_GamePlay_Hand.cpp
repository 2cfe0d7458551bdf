// The game screen: the tutorial hand and the idle hint.
#include "screens/pfb_GamePlay.h"

#include <algorithm>
#include <string>

#include "board/CageController.h"
#include "board/GameManager.h"

namespace Tweens = engine::Tweens;
using engine::Log;
using engine::Node;

// ---------------------------------------------------------------- the hand

Node* pfb_GamePlay::HandPoint() const {
    // If the hand hangs directly from the screen, the hand itself is returned, because hiding its
    // parent would then hide the whole screen.
    if (!HandTut) return nullptr;
    Node* n = HandTut->node();
    return n->parent() && n->parent() != node() ? n->parent() : n;
}

void pfb_GamePlay::HideHand() {
    if (!HandTut) return;
    Tweens::Kill(HandTut);
    // A fade may have been cut short, so the alpha is restored for the next showing.
    HandTut->color.a = 1;
    HandPoint()->SetActive(false);
}

void pfb_GamePlay::ShowHand() {
    if (!HandTut) return;
    Tweens::Kill(HandTut);  // a fade still running would hide it again
    HandTut->color.a = 1;
    HandPoint()->SetActive(true);
}

void pfb_GamePlay::FadeHandOut(float seconds) {
    if (!HandTut) return;
    Tweens::Kill(HandTut);
    if (seconds <= 0) {
        HideHand();
        return;
    }
    Tweens::Fade(HandTut, 0, seconds).OnComplete([this] { HideHand(); });
}

void pfb_GamePlay::ResetTimeDelay(float timeTween, int _CountDownToDoRec) {
    Node* hand = HandPoint();
    // On level 1 the hand is not faded, so the tutorial's hand stays through the player's moves.
    if (CurrentLevel() > 1 && hand && hand->activeSelf()) FadeHandOut(timeTween);
    CountDownToDoRec = _CountDownToDoRec;
}

engine::Routine pfb_GamePlay::IdleHint() {
    while (true) {
        co_await engine::WaitForSeconds{1};
        --CountDownToDoRec;
        if (CountDownToDoRec >= 0) continue;
        // The hand is the tutorial's until the tutorial is done: it never leaves a step unshown
        // to point at a paid button.
        if (TutorialRunning()) continue;
        auto pressable = [](engine::Button* b) { return b && b->interactable && b->node()->activeInHierarchy(); };
        const bool undoable = GameManager::HasInstance() && GameManager::Instance()->CanUndo();
        engine::Button* target = nullptr;
        if (pressable(btnAddCage)) {
            target = btnAddCage;
        } else if (pressable(btnBack) && undoable) {
            target = btnBack;
        } else {
            target = btnSkipLevel;
        }
        if (!target || !HandTut) continue;
        ShowHand();
        HandPoint()->SetPosition(target->node()->position());
    }
}

void pfb_GamePlay::LoadTutorial() {
    HideHand();
    Tweens::Kill(&handGlideKey_);  // a glide toward a cage of the old board arrives nowhere
    tutorialWarned_ = false;
    shownStep_ = -1;
    CurrentTut = TutorialConfig::Load()->Find(CurrentLevel());
    Tweens::Kill(&tutorialShowKey_);
    if (!CurrentTut) return;
    Tweens::DelayedCall(kTutorialShowDelay, [this] {
        ShowHand();
        PointAtNextStep(kTutorialGlide);
    })
        .SetTargetKey(&tutorialShowKey_)
        .SetLink(this);
}

bool pfb_GamePlay::TutorialRunning() const {
    if (!CurrentTut || CurrentTut->Level < CurrentLevel()) return false;
    const auto& steps = CurrentTut->Steps;
    return std::any_of(steps.begin(), steps.end(), [](const TutorialConfig::StepTutorial& s) { return !s.isCompleted; });
}

void pfb_GamePlay::MoveHandTut(float time) {
    if (!CurrentTut || CurrentTut->Level < CurrentLevel() || !HandTut) return;
    // A press finishes the step the hand showed, wherever it was: the hand always shows the
    // first step the player has not yet pressed past, however quick the presses come.
    auto& steps = CurrentTut->Steps;
    if (shownStep_ >= 0 && static_cast<std::size_t>(shownStep_) < steps.size()) {
        steps[static_cast<std::size_t>(shownStep_)].isCompleted = true;
    }
    PointAtNextStep(time);
}

void pfb_GamePlay::PointAtNextStep(float time) {
    if (!CurrentTut || CurrentTut->Level < CurrentLevel() || !HandTut) return;
    shownStep_ = -1;
    auto& steps = CurrentTut->Steps;
    auto it = std::find_if(steps.begin(), steps.end(), [](const TutorialConfig::StepTutorial& s) { return !s.isCompleted; });
    if (it == steps.end()) {
        FadeHandOut(kHandFadeTime);
        return;
    }
    CageController* cage = GetCage(it->PosTut.TypeWall, it->PosTut.CageNumber);
    if (!cage || !cage->GetPlatform()) {
        if (!tutorialWarned_) {
            Log::Warning("The tutorial of level " + std::to_string(CurrentTut->Level) + " names a cage the board has not");
        }
        tutorialWarned_ = true;
        return;
    }
    shownStep_ = static_cast<int>(it - steps.begin());
    // A glide still under way gives way to this one, so the hand heads straight for it.
    Tweens::Kill(&handGlideKey_);
    const float glide = it == steps.begin() ? kTutorialFirstGlide : time;
    Tweens::Move(HandPoint(), cage->GetPlatform()->node()->position(), glide).SetTargetKey(&handGlideKey_).SetLink(this);
}
