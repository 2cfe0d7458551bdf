// Building a board from a level file: the kind substitution, the column dressing, the cage
// decoration, the skin swap on a live board and the cat templates by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/PillarFit.h"
#include "board/StandPos.h"
#include "content/board/BoardContent.h"
#include "progress/Facade.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;
using Kinds = std::set<TYPE_CAT>;

namespace {

// Builds boards from small text levels and checks what the player would see on them. Each string
// is a cage, each letter a group of cats and each dot an empty seat, with the left column first.
// CreateMap gives every group a kind from the cat skins in use, and LoadDecor dresses the columns
// from the cage skin in use, so a test marks the skins first and then builds. The choice of kinds
// is random, which is why many tests build repeatedly and collect the results. Later tests swap a
// skin on a live board and look up the cat templates.
constexpr TYPE_WALL kLeft = TYPE_WALL::LEFT;
constexpr TYPE_WALL kRight = TYPE_WALL::RIGHT;

// Sets the flag on every entry, so kinds left out are switched off and nothing carries over from
// before. A board already built keeps its cats until the next CreateMap.
void UseCatSkins(const Kinds& kinds) {
    for (auto& e : Facade::Instance()->_DataCats) e->isUsed = kinds.count(e->TYPE_CAT) > 0;
}

// Leaves only the skin with this index in use; the columns change when LoadDecor or CreateMap runs
// next.
void UseCageSkin(int index) {
    for (auto& e : Facade::Instance()->_DataCages) e->isUsed = e->Index == index;
}

// The kinds on the board, cage by cage, seat by seat (19 for an empty seat).
std::vector<std::vector<TYPE_CAT>> Seats(pfb_GamePlay* game) {
    std::vector<std::vector<TYPE_CAT>> out;
    for (CageController* c : game->CageList) out.push_back(c->GetTypeCats());
    return out;
}

GameWorld::Options OneLevel(std::vector<std::string> left, std::vector<std::string> right) {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level(left, right);
    return o;
}

}  // namespace

TEST(KindSubstitution, TwoGroupsWithPinkInUseGetPinkAndOneOfTheOthersAtRandom) {
    GameWorld g(OneLevel({"AAB.", "BBA."}, {"AB..", "...."}));
    // Three skins for two groups: pink is certain, and grey and black compete for the other group.
    UseCatSkins({TYPE_CAT::PINK, TYPE_CAT::GREY, TYPE_CAT::BLACK});
    std::map<TYPE_CAT, int> partner;
    std::set<TYPE_CAT> pinkGroup;  // the kinds group A got: pink, grey or black
    // Enough builds for each outcome to turn up. With even odds, one of the two partners would
    // stay away with a chance of about 2 in 2^40.
    for (int build = 0; build < 40; ++build) {
        g.game()->CreateMap();
        Kinds k = KindsOnBoard(g.game());
        ASSERT_EQ(k.size(), 2u);
        ASSERT_EQ(k.count(TYPE_CAT::PINK), 1u);
        // With pink removed, the one kind left is the partner that was drawn.
        k.erase(TYPE_CAT::PINK);
        partner[*k.begin()]++;
        pinkGroup.insert(Seats(g.game())[0][0]);
        EXPECT_EQ(g.Board(), (std::vector<std::string>{"AAB.", "BBA.", "AB..", "...."})) << "the groups stay whole";
    }
    EXPECT_EQ(partner.size(), 2u) << "GREY and BLACK both turn up";
    // Together with the size of 2, this rules out any third kind as a partner.
    EXPECT_EQ(partner.count(TYPE_CAT::GREY) + partner.count(TYPE_CAT::BLACK), 2u);
    EXPECT_EQ(pinkGroup.size(), 3u) << "either group may be the pink one";
}

TEST(KindSubstitution, PinkOrElseTheBurgerIsAlwaysOnTheBoardAndGroupsNeverShareAKind) {
    struct Case {
        const char* name;
        Kinds used;
        TYPE_CAT pink;
    };
    for (const Case& c : {Case{"pink", {TYPE_CAT::PINK, TYPE_CAT::GREY, TYPE_CAT::BLACK, TYPE_CAT::BOOM, TYPE_CAT::SIAMESE},
                                TYPE_CAT::PINK},
                          Case{"burger", {TYPE_CAT::PINK_BURGER, TYPE_CAT::GREY, TYPE_CAT::CLEVER, TYPE_CAT::BOOM, TYPE_CAT::CALICO},
                                TYPE_CAT::PINK_BURGER}}) {
        SCOPED_TRACE(c.name);
        // The letters A to E make five groups and each case has five skins in use, so every skin
        // must be used exactly once.
        GameWorld g(OneLevel({"ABCD", "DCBA", "EABC"}, {"EDE.", "ECD.", "AB.."}));
        UseCatSkins(c.used);
        for (int build = 0; build < 25; ++build) {
            g.game()->CreateMap();
            Kinds k = KindsOnBoard(g.game());
            EXPECT_EQ(k.size(), 5u) << "five groups, five kinds";
            EXPECT_EQ(k.count(c.pink), 1u);
            // std::includes needs both ranges sorted, which std::set guarantees.
            EXPECT_TRUE(std::includes(c.used.begin(), c.used.end(), k.begin(), k.end()));
        }
    }
}

TEST(KindSubstitution, APriorityKindInUseIsPlacedOnceOnAnotherGroupThanPinkAndThenCleared) {
    GameWorld g(OneLevel({"AAB.", "BCC."}, {"CAB.", "ABC."}));
    // Six skins for three groups: after pink, five kinds compete for two places, so SIAMESE is
    // often left out unless it has priority.
    UseCatSkins({TYPE_CAT::PINK, TYPE_CAT::GREY, TYPE_CAT::BLACK, TYPE_CAT::SIAMESE, TYPE_CAT::BOOM, TYPE_CAT::CLEVER});
    pfb_GamePlay* game = g.game();
    int withoutPriority = 0;
    for (int build = 0; build < 20; ++build) {
        // Set anew for each build, because CreateMap clears it.
        game->PriorityCat = TYPE_CAT::SIAMESE;
        game->CreateMap();
        EXPECT_EQ(game->PriorityCat, TYPE_CAT::NULL_);
        Kinds k = KindsOnBoard(game);
        EXPECT_EQ(k.count(TYPE_CAT::SIAMESE), 1u);
        EXPECT_EQ(k.count(TYPE_CAT::PINK), 1u);
        game->CreateMap();  // the next board has no priority of its own
        withoutPriority += KindsOnBoard(game).count(TYPE_CAT::SIAMESE) ? 0 : 1;
    }
    // At least one board without SIAMESE shows that the priority does not stay in force. At even
    // odds, all 20 boards would have it by chance only about once in 10^8 tries.
    EXPECT_GT(withoutPriority, 0);
}

TEST(KindSubstitution, ASingleGroupBecomesPinkAndAPriorityKindNotPlacedIsStillCleared) {
    struct Case {
        const char* name;
        std::vector<std::string> left;
        TYPE_CAT priority;
    };
    // Three ways for a priority to come to nothing: the only group already goes to pink, the kind
    // is not in use, or it is the burger.
    for (const Case& c : {Case{"one group", {"AA..", "AA.."}, TYPE_CAT::GREY},
                          Case{"priority not in use", {"ABAB", "BABA"}, TYPE_CAT::KITSUNEMASK},
                          Case{"burger never has priority", {"ABAB", "BABA"}, TYPE_CAT::PINK_BURGER}}) {
        SCOPED_TRACE(c.name);
        GameWorld g(OneLevel(c.left, {"...."}));
        UseCatSkins({TYPE_CAT::PINK, TYPE_CAT::GREY, TYPE_CAT::BLACK});
        g.game()->PriorityCat = c.priority;
        g.game()->CreateMap();
        EXPECT_EQ(g.game()->PriorityCat, TYPE_CAT::NULL_);
        Kinds k = KindsOnBoard(g.game());
        EXPECT_EQ(k.count(TYPE_CAT::PINK), 1u);
        EXPECT_EQ(k.count(c.priority), 0u);
        if (c.left[0] == "AA..") {
            EXPECT_EQ(k, Kinds{TYPE_CAT::PINK});
        }
    }
}

TEST(KindSubstitution, ACatAlreadyGivenASkinKindKeepsItWhenALaterGroupHasThatKindAsItsLabel) {
    // Group labels GREY (C) and PINK (E), exactly the two kinds in use: whichever way they
    // are dealt, the groups end up with two different kinds and keep their sizes.
    GameWorld g(OneLevel({"CCCE", "EEE."}, {"C...", "...."}));
    UseCatSkins({TYPE_CAT::PINK, TYPE_CAT::GREY});
    for (int build = 0; build < 20; ++build) {
        // If the groups were changed one after another by their current kind alone, C cats turned
        // pink would be taken for E cats and both groups would merge.
        g.game()->CreateMap();
        EXPECT_EQ(KindsOnBoard(g.game()).size(), 2u);
        // Board names the groups by first appearance, so C reads as A and E as B; what is compared
        // is the grouping, not the kinds.
        EXPECT_EQ(g.Board(), (std::vector<std::string>{"AAAB", "BBB.", "A...", "...."}));
    }
}

TEST(KindSubstitution, ALevelWithMoreGroupsThanSkinsInUseStillKeepsItsGroupsApart) {
    // The log outlives each world, so a warning left by an earlier test would upset the count at
    // the end.
    Log::Clear();
    GameWorld g(OneLevel({"ABCA", "CBAC"}, {"BACB", "...."}));
    UseCatSkins({TYPE_CAT::PINK, TYPE_CAT::GREY});
    g.game()->CreateMap();
    // Three different kinds with two skins in use means that at least one group wears a kind that
    // is not in use. Keeping the groups apart matters more, as a merged group would change the
    // puzzle.
    EXPECT_EQ(KindsOnBoard(g.game()).size(), 3u);
    EXPECT_EQ(g.Board(), (std::vector<std::string>{"ABCA", "CBAC", "BACB", "...."}));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "cat skins are in use"), 1u);
}

TEST(BoardDressing, CentredPillarsStandInTheColumnDecorationOthersHangFromTheFirstCages) {
    GameWorld g(OneLevel({"ABAB", "BABA"}, {"....", "...."}));
    pfb_GamePlay* game = g.game();
    // Destroyed nodes stay in the child list until the frame ends, so they are left out; this lets
    // the test count right after LoadDecor.
    auto liveChildren = [](Node* n) {
        int count = 0;
        for (const auto& c : n->children()) count += c->IsPendingDestroy() ? 0 : 1;
        return count;
    };
    // Skin 1 is in use at the start: centred.
    EXPECT_EQ(liveChildren(game->Left_Decor), 1);
    EXPECT_EQ(liveChildren(game->Right_Decor), 1);
    EXPECT_EQ(game->ListLeftCages[0]->node()->Find("ThePillar"), nullptr);

    UseCageSkin(2);
    game->LoadDecor();
    EXPECT_EQ(liveChildren(game->Left_Decor), 0);
    for (CageController* first : {game->ListLeftCages[0], game->ListRightCages[0]}) {
        Node* pillar = first->node()->Find("ThePillar");
        ASSERT_NE(pillar, nullptr);
        EXPECT_EQ(pillar->GetSiblingIndex(), 0) << "drawn behind the cage";
    }
    // The pillar is fitted to the column during a frame, so its fill can be read only after one.
    g.StepFrames(1);
    // A short column: the hanging pillar is cut at the bottom of the board.
    auto* fit = game->ListLeftCages[0]->node()->Find("ThePillar")->GetComponent<PillarFit>();
    EXPECT_EQ(fit->picture->fillMethod, FillMethod::Vertical);
    EXPECT_LT(fit->picture->fillAmount, 1);

    UseCageSkin(3);
    game->LoadDecor();
    // Find could still return the old pillar while it waits to be destroyed, hence the frame
    // before asking.
    g.StepFrames(1);
    EXPECT_EQ(game->ListLeftCages[0]->node()->Find("ThePillar"), nullptr);
    EXPECT_EQ(liveChildren(game->Left_Decor), 1);
}

TEST(BoardDressing, EveryCageGetsItsSkinsBoxAndPlatformAndTheSkinWithIndex6SparesCage0) {
    GameWorld g(OneLevel({"ABAB", "BABA"}, {"....", "...."}));
    pfb_GamePlay* game = g.game();
    // This is the shared skin entry and not a copy, so the changes below act on the next
    // CreateMap.
    auto skin = Facade::Instance()->UsedSkinCage();
    for (CageController* c : game->CageList) {
        // Exactly one box: dressing a cage must not stack a second one on top of the first.
        ASSERT_EQ(c->DecorZone->ChildCount(), 1u);
        EXPECT_EQ(c->DecorZone->GetChild(0)->name(), "Decor_Cage_1");
        EXPECT_TRUE(c->DecorZone->activeSelf());
        EXPECT_NE(std::find(skin->SprCages.begin(), skin->SprCages.end(), c->GetPlatform()->sprite), skin->SprCages.end());
    }
    // Only the number changes while the skin keeps its box and sprites, so the hidden zone on cage
    // 0 depends on the index alone.
    skin->Index = 6;
    game->CreateMap();
    for (CageController* c : game->CageList) EXPECT_EQ(c->DecorZone->activeSelf(), c->Index != 0) << c->node()->name();
    // The index is put back first, so the missing box is the only reason left for the zones to be
    // hidden.
    skin->Index = 1;
    skin->Decor_Cage = nullptr;
    game->CreateMap();
    for (CageController* c : game->CageList) EXPECT_FALSE(c->DecorZone->activeSelf());
}

TEST(BoardDressing, TouchZonesSpanTheColumnWidthAndShareTheBoardHeight) {
    GameWorld g(OneLevel({"AABB", "BBAA", "...."}, {"....", "...."}));
    g.game()->UpdateTouchZone();
    // Both columns share a height of 1350: three cages on the left get 450 each, two on the right
    // get 675 each.
    for (CageController* c : g.game()->ListLeftCages) EXPECT_EQ(c->TouchZone->size(), (Vec2{610, 450}));
    for (CageController* c : g.game()->ListRightCages) EXPECT_EQ(c->TouchZone->size(), (Vec2{610, 675}));
}

TEST(SkinSwap, CatsOfTheOldKindAreReplacedUnoutlinedTheirSeatsStayPickedAndReportTheNewKindLater) {
    GameWorld g(OneLevel({"ABB.", "AAA."}, {"B...", "B..."}));
    pfb_GamePlay* game = g.game();
    g.PressCage(kLeft, 0);  // picks the two B cats
    ASSERT_EQ(g.gm()->FirstChosenList.size(), 2u);
    CageController* c0 = g.Cage(kLeft, 0);
    // Seat 2 of ABB. holds a B cat, so this is the kind that group B was dealt on this board.
    const TYPE_CAT old = c0->StandPositionLists[2]->TYPE_CAT;
    // Kinds are dealt at random, so the replacement is chosen to differ from the old one in any
    // case.
    const TYPE_CAT fresh = old == TYPE_CAT::MANEKI_NEKO2 ? TYPE_CAT::PERSIAN_HAT : TYPE_CAT::MANEKI_NEKO2;
    game->ReloadSkinCat(fresh, old);
    g.StepFrames(1);
    for (int seat : {1, 2}) {
        CatController* cat = c0->StandPositionLists[seat]->SeatedCat();
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->TYPE_CAT, fresh);
        // The picked cats were outlined, but their replacements are not, even though the seats
        // still count as chosen.
        EXPECT_NE(cat->SpineAnim->material->kind, MaterialKind::Outline);
        EXPECT_EQ(c0->StandPositionLists[seat]->TYPE_CAT, old) << "the seat still reports the old kind";
    }
    EXPECT_EQ(g.Cage(kRight, 0)->StandPositionLists[0]->SeatedCat()->TYPE_CAT, fresh);
    EXPECT_EQ(g.gm()->FirstChosenList.size(), 2u) << "still picked";
    // The seats take over the new kind a moment after the cats do, so code that reads a seat right
    // after a swap still gets the old kind.
    g.Step(0.05f);
    for (int seat : {1, 2}) EXPECT_EQ(c0->StandPositionLists[seat]->TYPE_CAT, fresh);
    EXPECT_EQ(g.Cage(kLeft, 1)->StandPositionLists[0]->TYPE_CAT, Seats(game)[1][0]) << "other kinds untouched";
}

TEST(SkinSwap, ACageBeingClearedKeepsItsLeavingCats) {
    GameWorld g(OneLevel({"AAA.", "BB.."}, {"A...", "BB.."}));
    pfb_GamePlay* game = g.game();
    // Picks the lone A cat on the right; pressing the left cage next sends it over as the fourth
    // A.
    g.PressCage(kRight, 0);
    g.PressCage(kLeft, 0);  // full of one kind: it clears from 1.5 s on
    // At 0.8 s the cage is already marked as clearing while its cats are still seated, which is
    // the moment the swap has to respect.
    g.Step(0.8f);
    CageController* full = g.Cage(kLeft, 0);
    ASSERT_TRUE(full->IsClearing());
    const TYPE_CAT kind = full->StandPositionLists[0]->TYPE_CAT;
    CatController* before = full->StandPositionLists[0]->SeatedCat();
    game->ReloadSkinCat(TYPE_CAT::WHITE_SPIDER, kind);
    g.StepFrames(1);
    // The same pointer means the cat was left alone; a swap would have put a new object on the
    // seat.
    EXPECT_EQ(full->StandPositionLists[0]->SeatedCat(), before);
    g.Step(3.0f);
    // About 3.8 s after the press the cage is empty, so the attempted swap did not upset the
    // clearing.
    EXPECT_TRUE(full->IsEmptyCage());
}

TEST(CatTemplates, EachKindSelectsItsOwnTemplateAndUnknownNumbersTheBerryHat) {
    GameWorld g(OneLevel({"ABAB"}, {"BABA"}));
    pfb_GamePlay* game = g.game();
    for (TYPE_CAT kind : EnumTraits<TYPE_CAT>::values) {
        // NULL_ marks an empty seat and is no cat, so it has no template of its own.
        if (kind == TYPE_CAT::NULL_) continue;
        const Template* t = game->GetCatByType(kind);
        ASSERT_NE(t, nullptr) << KindName(kind);
        EXPECT_EQ(t->name, CatTemplateName(kind));
    }
    // 19 is the empty seat's number; like the other three it falls back to the berry hat, so a
    // lookup with an odd number does not return null.
    for (int n : {2, 7, 19, 40}) EXPECT_EQ(game->GetCatByType(ToTypeCat(n))->name, "Cat_CALICO_BERRY") << n;
}
