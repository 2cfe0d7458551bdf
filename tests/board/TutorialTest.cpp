// The tutorial hand: loaded from "TutorialConfig", shown 0.1 s after the board, gliding to
// the cage of the next step on every press, fading after the last, its marks kept for the
// run.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/CageController.h"
#include "board/TutorialConfig.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

constexpr TYPE_WALL kLeft = TYPE_WALL::LEFT;
constexpr TYPE_WALL kRight = TYPE_WALL::RIGHT;

// Level `level`: two mixed cages on the left, two empty on the right; the tutorial points
// at the left top cage, then the right top cage.
GameWorld::Options TutorialLevel(int level) {
    GameWorld::Options o;
    o.level = level;
    o.levels[level] = GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."});
    o.tutorial = GameWorld::Tutorial(level, {{kLeft, 0}, {kRight, 0}});
    return o;
}

Vec3 PlatformOf(CageController* c) { return c->GetPlatform()->node()->position(); }

// The cage whose platform the hand is nearest (a landing cat bumps a platform for a moment).
CageController* CageAtHand(GameWorld& g) {
    CageController* best = nullptr;
    float bestDistance = 1e9f;
    for (CageController* c : g.game()->CageList) {
        const float d = (PlatformOf(c) - g.game()->HandPoint()->position()).Length();
        if (d < bestDistance) best = c, bestDistance = d;
    }
    return best;
}

}  // namespace

TEST(Tutorial, TheHandShowsAfterATenthGlidesToTheFirstCageAndEveryPressSendsItOn) {
    GameWorld::Options o = TutorialLevel(1);
    o.levels[1] = GameWorld::Level({"AAAB", "BB..", "AB.."}, {"....", "...."});
    GameWorld g(o);
    pfb_GamePlay* game = g.game();
    Node* hand = game->HandPoint();
    game->CreateMap();  // build again, to watch from the build on
    const auto& steps = game->CurrentTut->Steps;
    EXPECT_FALSE(hand->activeSelf());
    g.StepFrames(5);  // 0.083 s
    EXPECT_FALSE(hand->activeSelf());
    g.StepFrames(1);  // 0.1 s
    ASSERT_TRUE(hand->activeSelf());
    g.StepFrames(5);
    EXPECT_NE(hand->position(), PlatformOf(g.Cage(kLeft, 0)));
    g.StepFrames(1);  // 0.2 s
    EXPECT_EQ(hand->position(), PlatformOf(g.Cage(kLeft, 0)));
    EXPECT_FALSE(steps[0].isCompleted) << "done once the player presses on";

    // The hand pulses: up to 1.1 times its size in 0.3 s, back down in the next 0.3 s.
    float largest = 0, smallest = 2;
    for (int f = 0; f < 36; ++f) {
        g.StepFrames(1);
        largest = std::max(largest, hand->localScale().x);
        smallest = std::min(smallest, hand->localScale().x);
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_NEAR(smallest, 1.0f, 0.02f);

    // A press elsewhere (here on the third left cage) still sends the hand on, in 0.5 s.
    g.PressCage(kLeft, 2);
    EXPECT_TRUE(steps[0].isCompleted);
    g.Step(0.45f);
    EXPECT_NE(hand->position(), PlatformOf(g.Cage(kRight, 0)));
    g.Step(0.1f);
    EXPECT_EQ(hand->position(), PlatformOf(g.Cage(kRight, 0)));
    EXPECT_FALSE(steps[1].isCompleted);

    // After the last step the next press fades it over 0.7 s; level 1's idle hint leaves
    // it alone, so only the tutorial hides it.
    g.PressCage(kRight, 0);
    g.Step(0.6f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_LT(game->HandTut->color.a, 0.3f);
    g.Step(0.15f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FLOAT_EQ(game->HandTut->color.a, 1);
}

TEST(Tutorial, APressOnAnEmptyCageAdvancesTheHandButOneOnACageFullOfOneKindDoesNot) {
    GameWorld::Options o = TutorialLevel(1);
    o.levels[1] = GameWorld::Level({"AAA.", "BBB."}, {"BA..", "...."});
    o.tutorial = GameWorld::Tutorial(1, {{kLeft, 0}, {kRight, 1}, {kLeft, 1}, {kRight, 0}});
    GameWorld g(o);
    auto& steps = g.game()->CurrentTut->Steps;
    g.Step(0.25f);
    g.PressCage(kRight, 1);  // empty: nothing picked, the hand moves on all the same
    EXPECT_TRUE(steps[0].isCompleted);
    g.Step(0.55f);
    EXPECT_EQ(g.game()->HandPoint()->position(), PlatformOf(g.Cage(kRight, 1)));

    g.PressCage(kRight, 0);
    g.PressCage(kLeft, 0);  // fills it with one kind
    g.Step(0.7f);
    ASSERT_TRUE(g.Cage(kLeft, 0)->IsFullCats());
    ASSERT_TRUE(steps[2].isCompleted);
    g.PressCage(kLeft, 0);  // ignored by the full cage, and by the hand
    g.Step(0.6f);
    EXPECT_EQ(g.game()->HandPoint()->position(), PlatformOf(g.Cage(kRight, 0))) << "still on the fourth step";
    EXPECT_FALSE(steps[3].isCompleted);
    EXPECT_TRUE(g.game()->HandPoint()->activeSelf());
    EXPECT_FLOAT_EQ(g.game()->HandTut->color.a, 1);
}

TEST(Tutorial, HoweverQuickThePressesTheHandShowsTheFirstStepNotYetPressedPast) {
    // The four moves that win the level, a press each step.
    const std::vector<std::pair<TYPE_WALL, int>> steps = {{kLeft, 0},  {kRight, 0}, {kLeft, 1}, {kRight, 1},
                                                          {kRight, 1}, {kLeft, 0},  {kRight, 0}, {kLeft, 1}};
    for (int presses : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(testing::Message() << presses << " quick presses");
        GameWorld::Options o = TutorialLevel(1);
        o.tutorial = GameWorld::Tutorial(1, steps);
        GameWorld g(o);
        g.Step(0.25f);
        for (int i = 0; i < presses; ++i) {
            g.PressCage(steps[static_cast<std::size_t>(i)].first, steps[static_cast<std::size_t>(i)].second);
            g.Step(0.15f);  // well within the hand's glide
        }
        g.Step(0.5f);
        const auto& next = steps[static_cast<std::size_t>(presses)];
        EXPECT_EQ(CageAtHand(g), g.Cage(next.first, next.second));
        const auto& marks = g.game()->CurrentTut->Steps;
        for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
            EXPECT_EQ(marks[static_cast<std::size_t>(i)].isCompleted, i < presses) << "step " << i;
        }
    }
}

TEST(Tutorial, OnLevel1TheIdleHintLeavesTheHandToTheTutorialUntilItIsDone) {
    GameWorld g(TutorialLevel(1));
    pfb_GamePlay* game = g.game();
    g.Step(0.25f);
    const Vec3 first = PlatformOf(g.Cage(kLeft, 0));
    g.Step(15.f);
    EXPECT_EQ(game->HandPoint()->position(), first) << "not sent to the paid extra cage";
    g.PressCage(kLeft, 0);
    g.Step(12.f);
    EXPECT_EQ(game->HandPoint()->position(), PlatformOf(g.Cage(kRight, 0)));

    // Done: from then on an idle level 1 shows the hint as any level does.
    g.PressCage(kRight, 0);
    g.Step(11.2f);
    EXPECT_TRUE(game->HandPoint()->activeSelf());
    EXPECT_EQ(game->HandPoint()->position(), game->btnAddCage->node()->position());
}

TEST(Tutorial, MarksAreKeptForTheRunSoARestartShowsTheHandBrieflyAndFadesIt) {
    GameWorld g(TutorialLevel(1));
    pfb_GamePlay* game = g.game();
    g.Step(0.25f);
    g.PressCage(kLeft, 0);
    g.Step(0.6f);
    g.PressCage(kRight, 0);  // the last press fades it
    g.Step(0.8f);
    ASSERT_FALSE(game->HandPoint()->activeSelf());

    g.Press(game->btnRestart);
    EXPECT_EQ(TutorialConfig::Load()->data[0].Steps[1].isCompleted, true) << "not reset by a rebuild";
    g.Step(0.12f);
    EXPECT_TRUE(game->HandPoint()->activeSelf()) << "shown again for a moment";
    g.Step(0.7f);
    EXPECT_FALSE(game->HandPoint()->activeSelf());
}

TEST(Tutorial, AboveLevel1ADropResetsTheIdleHintWhichFadesTheHand) {
    GameWorld g(TutorialLevel(2));
    pfb_GamePlay* game = g.game();
    g.Step(0.25f);
    g.PressCage(kLeft, 0);  // a pick: the hand glides on
    g.Step(0.6f);
    ASSERT_TRUE(game->HandPoint()->activeSelf());
    g.PressCage(kRight, 0);  // a drop resets the idle hint
    g.Step(0.75f);
    EXPECT_FALSE(game->HandPoint()->activeSelf());
}

TEST(Tutorial, AStepNamingACageTheBoardHasNotLeavesTheHandWhereItIsWithOneWarning) {
    Log::Clear();
    GameWorld::Options o = TutorialLevel(1);
    o.tutorial = GameWorld::Tutorial(1, {{kLeft, 0}, {kRight, 5}, {kLeft, 1}});
    GameWorld g(o);
    g.Step(0.25f);
    Vec3 at = g.game()->HandPoint()->position();
    for (int i = 0; i < 3; ++i) {
        g.PressCage(kLeft, 1);
        g.Step(0.6f);
    }
    EXPECT_EQ(g.game()->HandPoint()->position(), at);
    EXPECT_FALSE(g.game()->CurrentTut->Steps[1].isCompleted);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "names a cage the board has not"), 1u);
}

TEST(Tutorial, LevelsWithoutAnEntryShowNoHandAndADamagedFileMeansNoTutorials) {
    struct Case {
        const char* name;
        std::string text;
        bool damaged;
    };
    for (const Case& c : {Case{"another level", GameWorld::Tutorial(7, {{kLeft, 0}}), false},
                          Case{"not JSON", "{\"data\": [", true},
                          Case{"wall 2", R"({"data": [{"Level": 1, "Steps": [{"PosTut": {"TypeWall": 2}}]}]})", true}}) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        GameWorld::Options o = TutorialLevel(1);
        o.tutorial = c.text;
        GameWorld g(o);
        EXPECT_EQ(g.game()->CurrentTut, nullptr);
        g.Step(0.3f);
        EXPECT_FALSE(g.game()->HandPoint()->activeSelf());
        EXPECT_EQ(Log::Count(LogLevel::Error, "TutorialConfig"), c.damaged ? 1u : 0u);
    }
}
