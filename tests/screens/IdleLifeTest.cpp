// A game nobody touches lives on for as long as it can be seen: minutes after the last press the
// idle hint's hand, the tutorial hand and the claim buttons still pulse and the cats still
// fidget. Only a game that cannot be seen (a minimised window, a background tab) rests, and it
// comes alive again the moment it is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "board/CatController.h"
#include "platform/DrawList.h"
#include "platform/Skeleton.h"
#include "progress/Facade.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;

namespace {

// Steps the clock to `seconds` after the world's start.
void StepTo(GameWorld& g, double seconds) {
    const double now = g.engine().clock().realtime;
    if (seconds > now) g.Step(static_cast<float>(seconds - now));
}

// How far a node's size swings over a second from now: largest over smallest horizontal scale.
float SwingOverASecond(GameWorld& g, const Node* n) {
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 60; ++i) {
        g.StepFrames(1);
        const float s = std::abs(n->lossyScale().x);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return lo > 0 ? hi / lo : 0;
}

// Counts the fidgets ("idle2" started) of every cat on the board from now until `until`.
std::map<const CatController*, int> FidgetsUntil(GameWorld& g, double until) {
    std::map<const CatController*, int> fidgets;
    std::map<const CatController*, std::string> last;
    auto each = [&](const std::function<void(const CatController*, const std::string&)>& fn) {
        for (CatController* cat : g.engine().FindObjectsOfType<CatController>()) {
            if (cat->SpineAnim) fn(cat, cat->SpineAnim->CurrentAnimationName());
        }
    };
    each([&](const CatController* c, const std::string& a) { last[c] = a; });
    while (g.engine().clock().realtime < until) {
        g.StepFrames(1);
        each([&](const CatController* c, const std::string& a) {
            if (a == "idle2" && last[c] != "idle2") ++fidgets[c];
            last[c] = a;
        });
    }
    return fidgets;
}

std::uint64_t DigestOf(GameWorld& g) {
    DrawList list;
    BuildDrawList(g.engine().root(), list);
    return list.Digest();
}

GameWorld::Options SmallBoard(int level) {
    GameWorld::Options o;
    o.level = level;
    o.levels = {{level, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})}};
    return o;
}

// A pulsing button's or hand's swing, 1.1 to 1.15 times its size; at rest it does not swing.
constexpr float kPulsing = 1.05f;

}  // namespace

TEST(IdleLife, MinutesUntouchedTheHintPulsesAndEveryCatFidgets) {
    GameWorld g(SmallBoard(2));
    Node* hand = g.game()->HandTut->node();
    StepTo(g, 12);
    ASSERT_TRUE(g.game()->HandPoint()->activeSelf()) << "the idle hint shows after 11 s";
    for (double at : {60.0, 300.0}) {
        SCOPED_TRACE(at);
        // Every 3 to 11 s: a cat fidgets at least a dozen times in the two minutes before.
        auto fidgets = FidgetsUntil(g, at);
        ASSERT_FALSE(fidgets.empty());
        for (CatController* cat : g.engine().FindObjectsOfType<CatController>()) {
            EXPECT_GE(fidgets[cat], at > 100 ? 20 : 4) << "a cat fidgeted " << fidgets[cat] << " times";
        }
        EXPECT_EQ(g.engine().restPhase(), RestPhase::Calm);
        EXPECT_TRUE(g.game()->HandPoint()->activeSelf());
        EXPECT_GT(SwingOverASecond(g, hand), kPulsing) << "the hand still pulses";
    }
}

TEST(IdleLife, TheTutorialHandOfANewPlayerPulsesForMinutes) {
    GameWorld::Options o = SmallBoard(1);
    o.tutorial = GameWorld::Tutorial(1, {{TYPE_WALL::LEFT, 0}, {TYPE_WALL::RIGHT, 0}});
    GameWorld g(o);
    for (double at : {60.0, 300.0}) {
        StepTo(g, at);
        ASSERT_TRUE(g.game()->HandPoint()->activeSelf());
        EXPECT_GT(SwingOverASecond(g, g.game()->HandTut->node()), kPulsing) << at << " s untouched";
    }
}

TEST(IdleLife, TheHintAHundredSecondsAfterAWinPulses) {
    GameWorld g(SmallBoard(2));
    g.PressCage(TYPE_WALL::LEFT, 0);  // the lone B to an empty cage
    g.PressCage(TYPE_WALL::RIGHT, 0);
    g.Step(1);
    g.PressCage(TYPE_WALL::LEFT, 1);  // the lone A onto the three A
    g.PressCage(TYPE_WALL::LEFT, 0);
    g.Step(1);
    g.PressCage(TYPE_WALL::LEFT, 1);  // the three B onto the lone B
    g.PressCage(TYPE_WALL::RIGHT, 0);
    g.Step(5);
    ASSERT_TRUE(Shown(g.ui()->pfb_Result)) << "the level is won";
    // The win reset the hint's count to 100 s a moment before the result screen opened.
    const double won = g.engine().clock().realtime;
    StepTo(g, won + 96);
    EXPECT_FALSE(g.game()->HandPoint()->activeSelf());
    StepTo(g, won + 102);
    ASSERT_TRUE(g.game()->HandPoint()->activeSelf()) << "the hint shows 100 to 101 s after the win";
    EXPECT_GT(SwingOverASecond(g, g.game()->HandTut->node()), kPulsing);
}

TEST(IdleLife, ClaimButtonsOfTheResultScreenAndTheShopPulseForMinutes) {
    // Level 14: the shipped cat skin of that level is claimed on the result screen; the shop's
    // tiles of skins unlocked before and never claimed offer their claim.
    struct Case {
        const char* name;
        std::function<const Node*(GameWorld&)> open;
    };
    const Case cases[] = {
        {"result screen", [](GameWorld& g) -> const Node* {
             g.ui()->pfb_Result->ActiveNormalPopup(true);
             g.Step(0.5f);
             return Shown(g.ui()->pfb_Result->btnClaim) ? g.ui()->pfb_Result->btnClaim->node() : nullptr;
         }},
        {"shop tile", [](GameWorld& g) -> const Node* {
             g.Press(g.game()->btnShop);
             g.Step(0.6f);
             for (ItemSkin_Cat* tile : g.ui()->pfb_Shop->CatZone->ListItemSkinCats) {
                 if (Shown(tile->btnClaim)) return tile->btnClaim->node();
             }
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g(AtLevel(14));
        const Node* button = c.open(g);
        ASSERT_NE(button, nullptr) << "no claim button shown";
        for (double at : {60.0, 300.0}) {
            StepTo(g, at);
            EXPECT_GT(SwingOverASecond(g, button), kPulsing) << at << " s untouched";
        }
    }
}

TEST(IdleLife, UnseenTheGameRestsAndSeenAgainItComesAliveAtOnce) {
    GameWorld g(SmallBoard(2));
    Node* hand = g.game()->HandTut->node();
    StepTo(g, 20);
    ASSERT_GT(SwingOverASecond(g, hand), kPulsing);
    g.engine().SetVisible(false);  // minimised, or a background tab
    g.Step(2);                     // the loops end their cycle
    EXPECT_EQ(g.engine().restPhase(), RestPhase::Asleep);
    EXPECT_LT(SwingOverASecond(g, hand), 1.0001f) << "unseen, the hand rests";
    const std::uint64_t still = DigestOf(g);
    for (int i = 0; i < 30; ++i) {
        g.Step(1);
        ASSERT_EQ(DigestOf(g), still) << "unseen, nothing on the board moves, " << i << " s on";
    }
    g.engine().SetVisible(true);
    g.StepFrames(1);
    EXPECT_EQ(g.engine().restPhase(), RestPhase::Awake) << "seen again, at once";
    EXPECT_GT(SwingOverASecond(g, hand), kPulsing);
    auto woken = FidgetsUntil(g, g.engine().clock().realtime + 30);
    for (CatController* cat : g.engine().FindObjectsOfType<CatController>()) EXPECT_GE(woken[cat], 2);
}
