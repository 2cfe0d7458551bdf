/*
 * Checks the parts the board is made of: what a cage answers about its seats, when the seat caches
 * follow the scene, what the cage and cat templates must contain, the event order of the custom
 * button and the speed of the rotating ornament. The cage queries run on boards written as seat
 * strings, while the template tests instantiate directly and therefore register the board content
 * themselves. Seat answers come from caches, so a test that moves or destroys a cat by hand has to
 * reload the cages before it can expect a new answer.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/CDRotate.h"
#include "board/CustomButton.h"
#include "board/StandPos.h"

using namespace engine;
using boardtest::FakeBoard;

TEST(CageQueries, AnswerFromTheSeatsAsCached) {
    struct Case {
        const char* seats;
        bool empty, full, fullOfOneKind;
        // The run starts at the highest taken seat and goes down, passing over empty seats, until
        // another kind stops it. GPP. gives 2 and 1: seat 3 is empty, seats 2 and 1 match, and the
        // grey at 0 ends it. In GGPG the pink at 2 ends it at once, so the greys below do not
        // join.
        std::vector<int> run;  // seat indices, top first
        // The lowest empty seat, even below taken ones, so P.P. gives 1 and not 3; -1 stands for
        // the null a cage without room returns.
        int firstEmpty;
    };
    const Case cases[] = {
        {"....", true, false, false, {}, 0},
        {"GPP.", false, false, false, {2, 1}, 3},
        {"P.P.", false, false, false, {2, 0}, 1},  // an empty seat inside the run is skipped
        {"PPP.", false, false, false, {2, 1, 0}, 3},
        {"BBBB", false, true, true, {3, 2, 1, 0}, -1},
        {"BBBG", false, true, false, {3}, -1},
        {".PPP", false, false, false, {3, 2, 1}, 0},  // seat 0 empty: never full of one kind
        {"GGPG", false, true, false, {3}, -1},
    };
    TestWorld w;
    std::vector<std::string> layouts;
    // Layouts keep the order of the table, which is what lets cage i be compared with case i
    // below.
    for (const auto& c : cases) layouts.emplace_back(c.seats);
    FakeBoard board(w, layouts);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.seats);
        CageController* cage = board.cage(i);
        EXPECT_EQ(cage->IsEmptyCage(), c.empty);
        EXPECT_EQ(cage->CheckFullCage(), c.full);
        EXPECT_EQ(cage->IsShortCage(), !c.full);
        EXPECT_EQ(cage->IsFullCats(), c.fullOfOneKind);
        std::vector<int> run;
        for (const auto& s : cage->DetermineTheSameCats()) run.push_back(s->Index);
        EXPECT_EQ(run, c.run);
        StandPos* e = cage->GetEmptyPos();
        EXPECT_EQ(e ? e->Index : -1, c.firstEmpty);
        std::vector<TYPE_CAT> kinds;
        // The answer has one entry per seat, with NULL_ for an empty one, so GPP. must give four
        // kinds and not three.
        for (char ch : std::string(c.seats)) kinds.push_back(boardtest::KindOf(ch));
        EXPECT_EQ(cage->GetTypeCats(), kinds);
    }
    // Ownership follows the cached cat, seat by seat.
    EXPECT_TRUE(board.cage(1)->IsOwnedTheCat(board.cat(1, 2)));
    // This cat is pink like those in cage 1 but sits in cage 2, so matching the kind is not enough
    // to own it.
    EXPECT_FALSE(board.cage(1)->IsOwnedTheCat(board.cat(2, 0)));
    EXPECT_FALSE(board.cage(1)->IsOwnedTheCat(nullptr));
}

TEST(CageQueries, SeatCachesChangeOnlyOnRefresh) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    CatController* cat = board.cat(0, 0);
    // Only the scene changes here; neither seat is told, so both caches stay as they were until
    // the reload.
    cat->node()->SetParent(board.cage(1)->StandPositionLists[0]->node());
    EXPECT_EQ(board.Seats(0), "P...");  // the caches still describe the board before the move
    EXPECT_EQ(board.SceneSeats(0), "....");
    board.ReloadAllCages();
    EXPECT_EQ(board.Seats(0), "....");
    EXPECT_EQ(board.Seats(1), "P...");
    EXPECT_EQ(board.cage(1)->StandPositionLists[0]->AssignedCat.Get(), cat);
    // A cat being destroyed no longer counts as seated.
    cat->node()->Destroy();
    // No frame runs between the destruction and this reload, so the refresh itself has to pass
    // over a cat that is only marked for destruction.
    board.ReloadAllCages();
    EXPECT_EQ(board.Seats(1), "....");
    EXPECT_FALSE(board.cage(1)->StandPositionLists[0]->AssignedCat);
}

TEST(BoardTemplates, CageHasFourSeatsButtonAndPlatform) {
    TestWorld w;
    RegisterBoardContent();
    Node* n = Resources::Instantiate("CageController");
    auto* cage = n->GetComponent<CageController>();
    ASSERT_NE(cage, nullptr);
    ASSERT_EQ(cage->StandPositionLists.size(), 4u);
    // A seat's Index must equal its place in the list: the fixture puts the letter at position s
    // into entry s, and the tests read runs back through Index.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cage->StandPositionLists[i]->Index, i);
        EXPECT_EQ(cage->StandPositionLists[i]->TYPE_CAT, TYPE_CAT::NULL_);
    }
    // Seat 0 is the closed end, on the left.
    EXPECT_LT(cage->StandPositionLists[0]->node()->localPosition().x, cage->StandPositionLists[3]->node()->localPosition().x);
    ASSERT_NE(cage->btnCage, nullptr);
    // The button shares its node with the tap area, which is why the hit test further down expects
    // TouchZone.
    EXPECT_EQ(cage->btnCage->node(), cage->TouchZone);
    ASSERT_NE(cage->platform, nullptr);
    EXPECT_EQ(cage->GetPlatform(), cage->platform);
    EXPECT_EQ(cage->platform->node()->localPosition(), cage->PlatformInitialPos);
    EXPECT_NE(cage->DecorZone, nullptr);

    auto spr = Resources::LoadSprite("Cage_Platform");
    cage->SetPlatform(spr);
    EXPECT_EQ(cage->platform->sprite, spr);

    // A press anywhere on the cage, cats included, reaches its button.
    w.StepFrames(1);
    // The cat is added under the open-end seat, where it could cover the tap area; the hit must
    // still go to the cage and not stop at the cat.
    Node* cat = Resources::Instantiate(CatTemplateName(TYPE_CAT::PINK), cage->StandPositionLists[3]->node());
    EXPECT_EQ(w.engine().input().HitTest(w.engine().root(), w.ScreenPointOf(cat)), cage->TouchZone);

    EXPECT_NE(Resources::Instantiate<GameManager>(Resources::LoadTemplate("GameManager")), nullptr);
}

TEST(BoardTemplates, EveryKindHasACatCarryingItsKindAndTheFiveAnimations) {
    TestWorld w;
    RegisterBoardContent();
    // Walks the enum itself, so a kind added to it is tested too and fails until it has a
    // template. NULL_ marks an empty seat and has no cat.
    for (TYPE_CAT kind : EnumTraits<TYPE_CAT>::values) {
        if (kind == TYPE_CAT::NULL_) continue;
        SCOPED_TRACE(CatTemplateName(kind));
        Node* n = Resources::Instantiate(CatTemplateName(kind));
        ASSERT_NE(n, nullptr);
        auto* cat = n->GetComponent<CatController>();
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->TYPE_CAT, kind);
        EXPECT_EQ(n->localPosition(), cat->InitialPos);
        ASSERT_NE(cat->SpineAnim, nullptr);
        for (const char* a : {"jump1", "jump2", "jump3", "idle", "idle2"}) {
            EXPECT_NE(cat->SpineAnim->skeletonData->FindClip(a), nullptr) << a;
        }
        EXPECT_NE(cat->cvs, nullptr);
        ASSERT_NE(cat->Outline_spine, nullptr);
        // The fixture tells a picked cat by the kind of its current material, so the two materials
        // must differ in kind for a selection to show.
        EXPECT_EQ(cat->Outline_spine->kind, MaterialKind::Outline);
        EXPECT_EQ(cat->Nooutline_spine->kind, MaterialKind::Default);
        // The arc rises and comes back down to the rest line at the end of the flight.
        EXPECT_GT(cat->Jumpcurve.Evaluate(0.5f), 0.5f);
        EXPECT_FLOAT_EQ(cat->Jumpcurve.Evaluate(0), 0);
        EXPECT_FLOAT_EQ(cat->Jumpcurve.Evaluate(1), 0);
        // A time slightly past the end must hold the final 0; a curve that extrapolated would
        // carry the cat off its rest line.
        EXPECT_FLOAT_EQ(cat->Jumpcurve.Evaluate(1.05f), 0);
    }
}

TEST(CustomButton, RunsDownAndUpEventsAfterTheNormalBehaviour) {
    TestWorld w;
    Node* n = Node::Create("btn");
    n->SetSize({100, 100});
    n->AddComponent<Image>();
    auto* b = n->AddComponent<CustomButton>();
    std::vector<std::string> log;
    b->onPress.AddListener([&] { log.push_back("press"); });
    b->DownEvents.AddListener([&] { log.push_back("down"); });
    b->onRelease.AddListener([&] { log.push_back("release"); });
    b->UpEvents.AddListener([&] { log.push_back("up"); });
    b->onClick.AddListener([&] { log.push_back("click"); });
    // Pressing and releasing are separate steps here, so the log shows which events belong to
    // which half; the click must come last, after the up events.
    w.PressDown(n);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "down"}));
    w.Release(n);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "down", "release", "up", "click"}));
    log.clear();
    // A disabled button must hold back its down and up events too, not just the click, so the log
    // stays empty through a whole press.
    b->interactable = false;
    w.Press(n);
    EXPECT_TRUE(log.empty());
}

TEST(CDRotate, SpinsAboutTheDepthAxisAtItsRate) {
    TestWorld w;
    Node* n = Node::Create("deco");
    auto* r = n->AddComponent<CDRotate>();
    EXPECT_FLOAT_EQ(r->R, 20);
    w.Step(1.5f);
    // 20 degrees a second for 1.5 seconds makes 30; the tolerance is one frame's turn, in case the
    // step ends a frame early or late.
    EXPECT_NEAR(n->localRotation(), 30, 20 * TestWorld::kFrame);
    r->R = -90;
    float before = n->localRotation();
    w.StepFrames(60);
    // Sixty frames make one second, so the new rate gives -90. Measuring from the angle before the
    // change leaves out the earlier turn and shows that a new rate applies from there on and a
    // negative one turns backwards.
    EXPECT_NEAR(n->localRotation() - before, -90, 1e-3);
}
