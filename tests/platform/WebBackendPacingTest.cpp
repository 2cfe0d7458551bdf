// The browser backend's frames on the virtual clock: where each comes from (the display's
// animation frame or a timer) and which of them draw, as the game rests, is paused behind a
// card, and wakes. The page is played here by a small loop around the same FramePacer the
// backend asks, drawing a frame when its draw list changed, as the backend does.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/DrawList.h"
#include "platform/FramePacer.h"
#include "render/HopSkeleton.h"
#include "support/TestWorld.h"

using namespace engine;
using Source = FramePacer::Source;

namespace {

Sprite Box() {
    SpriteAsset s;
    s.name = "box";
    s.svgText = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><rect width="200" height="200"/></svg>)";
    s.size = {200, 200};
    return std::make_shared<const SpriteAsset>(s);
}

// A cat breathing on its idle loop and a pulsing node: what a board left alone shows.
void IdleBoard() {
    Node* n = Node::Create("cat");
    auto* anim = n->AddComponent<SkeletonAnimation>();
    anim->skeletonData = HopSkeleton::Build("cat", Box(), {200, 200});
    anim->state.SetAnimation(0, "idle", true);
    Tweens::Scale(Node::Create("pulse"), 1.2f, 0.9f).SetLoops(-1, LoopType::Yoyo);
}

// The page: animation frames at 60 a second, or the timer the pacer asked for.
class Page {
public:
    explicit Page(TestWorld& w) : w_(w) {}

    struct Count {
        int frames = 0, fromTimer = 0, drawn = 0;
        int timerOffStep = 0;  // calm timer frames meant for a loops' step that fell short of it
    };

    Count Run(double seconds) {
        Count c;
        Engine& e = w_.engine();
        const double end = e.clock().realtime + seconds;
        while (e.clock().realtime < end) {
            const Source came = next_.source;
            const bool forStep = came == Source::Timer && e.restPhase() == RestPhase::Calm && next_.ms != FramePacer::kCheckFrameMs;
            e.Frame(static_cast<float>(came == Source::Timer ? next_.ms / 1000 : 1.0 / 60));
            bool drew = false;
            if (!e.paused()) {
                DrawList list;
                BuildDrawList(e.root(), list);
                drew = dirty_ || list.Digest() != digest_;
                digest_ = list.Digest();
                // A frame with a picture still decoding is owed again.
                if (drew) {
                    dirty_ = incomplete_ > 0;
                    incomplete_ -= dirty_;
                }
            }
            next_ = pacer_.AfterFrame(e, came, drew, dirty_);
            ++c.frames;
            c.drawn += drew;
            if (came == Source::Timer) {
                ++c.fromTimer;
                c.timerOffStep += forStep && e.restPhase() == RestPhase::Calm && !e.ambientStep();
            }
        }
        return c;
    }
    // An input or the page shown again: WebBackend::Wake (and MarkDirty: a drawing owed,
    // whose next `incomplete` drawings still miss a picture).
    void Wake(bool dirty = false, int incomplete = 0) {
        dirty_ = dirty_ || dirty;
        incomplete_ = incomplete;
        pacer_.Wake();
        next_ = {};
    }
    Source next() const { return next_.source; }

private:
    TestWorld& w_;
    FramePacer pacer_;
    FramePacer::Next next_;
    std::uint64_t digest_ = 0;
    bool dirty_ = true;
    int incomplete_ = 0;
};

}  // namespace

TEST(WebBackendPacing, FramesComeFromTheDisplayAwakeAndMostlyFromATimerAtRest) {
    TestWorld w;
    Engine& e = w.engine();
    const RestSettings rest;
    IdleBoard();
    Page page(w);

    const Page::Count awake = page.Run(rest.calmAfter - 0.5);
    EXPECT_EQ(awake.fromTimer, 0) << "awake, every frame is the display's";
    EXPECT_GE(awake.drawn, awake.frames - 1) << "and each one draws the loops moving";

    page.Run(1);  // into the calm
    ASSERT_EQ(e.restPhase(), RestPhase::Calm);
    const Page::Count calmed = page.Run(2);
    // One drawn frame a step, on a timer that lands on the step; a timer's frame a frame
    // later checks that nothing else moves: two frames a step, against 120 from the display.
    EXPECT_NEAR(calmed.drawn, 2 * rest.calmRate, 1);
    EXPECT_NEAR(calmed.frames, 4 * rest.calmRate, 2);
    EXPECT_EQ(calmed.fromTimer, calmed.frames) << "calm, the display is not asked";
    EXPECT_EQ(calmed.timerOffStep, 0) << "a timer frame fell short of its step";

    // Unseen (a minimised window): asleep, the loops end their cycle and rest.
    e.SetVisible(false);
    page.Run(3);
    ASSERT_EQ(e.restPhase(), RestPhase::Asleep);
    const Page::Count asleep = page.Run(3);
    EXPECT_EQ(asleep.drawn, 0);
    EXPECT_EQ(asleep.fromTimer, asleep.frames) << "asleep, the display is not asked";
    EXPECT_NEAR(asleep.frames, 3 * 1000 / FramePacer::kRestFrameMs, 1);

    // A game timer that fires while asleep draws at the next rest frame and brings the
    // display's frames back for what it starts.
    Node* mover = Node::Create("mover");
    mover->SetSize({100, 100});
    mover->AddComponent<Image>()->sprite = Box();
    Tweens::DelayedCall(1.35f, [mover] { Tweens::Move(mover, {300, 0, 0}, 0.5f); });
    page.Run(1.3);  // the new picture drawn, then back on the timer
    ASSERT_EQ(page.next(), Source::Timer);
    const Page::Count fired = page.Run(0.4);
    EXPECT_GE(fired.drawn, 10) << "the move was drawn on the display's frames";
    EXPECT_LT(fired.fromTimer, 4);

    // Seen again and left alone: calm, between the steps on the timer. An input wakes at
    // once, whatever was pending.
    e.SetVisible(true);
    page.Run(rest.calmAfter + 1);
    ASSERT_EQ(e.restPhase(), RestPhase::Calm);
    ASSERT_EQ(page.next(), Source::Timer);
    w.PressAt({10, 10});
    page.Wake();
    EXPECT_EQ(page.next(), Source::AnimationFrame);
    const Page::Count woken = page.Run(1);
    EXPECT_EQ(woken.fromTimer, 0);
    EXPECT_GE(woken.drawn, woken.frames - 1);
}

TEST(WebBackendPacing, APausedGameDrawsNothingAndRestsUntilShownAgain) {
    TestWorld w;
    Engine& e = w.engine();
    IdleBoard();
    Page page(w);
    page.Run(1);
    ASSERT_EQ(e.restPhase(), RestPhase::Awake);

    // Behind the card that asks for the phone upright: the page tells the engine it is hidden
    // (cattery_web_visible).
    e.SetPaused(true);
    e.SetVisible(false);
    page.Wake(true);
    const Page::Count covered = page.Run(2);
    EXPECT_EQ(covered.drawn, 0) << "nothing is drawn while paused, though the loops move";
    EXPECT_GE(covered.fromTimer, covered.frames - 1) << "and the display is not asked";
    EXPECT_NEAR(covered.frames, 2 * 1000 / FramePacer::kRestFrameMs, 2);

    // Shown again (cattery_web_visible): the engine goes on and wakes, the page draws.
    e.SetPaused(false);
    e.SetVisible(true);
    page.Wake(true);
    EXPECT_EQ(page.next(), Source::AnimationFrame);
    const Page::Count shown = page.Run(0.5);
    EXPECT_EQ(shown.fromTimer, 0);
    EXPECT_GE(shown.drawn, shown.frames - 1) << "shown again, every frame draws while awake";
}

TEST(WebBackendPacing, AFrameOwedKeepsTheDisplaysFramesUntilItIsWhole) {
    TestWorld w;
    Engine& e = w.engine();
    Page page(w);
    e.SetVisible(false);
    page.Run(3);
    ASSERT_EQ(e.restPhase(), RestPhase::Asleep);
    ASSERT_EQ(page.next(), Source::Timer);
    // A resize while asleep, drawn with a picture still decoding over the next five drawings.
    page.Wake(true, 5);
    const Page::Count decoding = page.Run(10.0 / 60);
    EXPECT_EQ(decoding.fromTimer, 0);
    EXPECT_EQ(decoding.drawn, 6) << "drawn again until whole, then not again";
    const Page::Count settled = page.Run(1);
    EXPECT_GT(settled.fromTimer, 0);
    EXPECT_LE(settled.frames - settled.fromTimer, FramePacer::kUnchangedBeforeRest)
        << "half a second unchanged, then the timer";
}
