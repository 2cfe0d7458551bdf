// The result screen through real presses on the booted game: its four looks with the
// percentage, the veil and the buttons; the late skip; the ways on (next level, the skin
// claimed for an ad or free, three undos); no ad ready; the animations stopped when hidden.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/StandPos.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;

namespace {

// Plays the end of a level in a freshly booted game for each case: the result popup is opened by a
// call, time is stepped, a button is pressed, and the effects are read from the player, the board,
// the ads and the analytics. CatOfKind gives the skin's live record, SavedCat the stored one, so
// that a claim can be seen both to take effect and to be saved. Claims that need an ad have a
// second stage, in which the test itself plays the ad to its reward or closes it early.
Facade::CatEntry CatOfKind(TYPE_CAT kind) {
    for (const auto& e : Facade::Instance()->_DataCats) {
        if (e->TYPE_CAT == kind) return e;
    }
    return nullptr;
}

// Reads the stored list anew on each call. A cat with no record comes back with index -1, neither
// owned nor used.
SkinCat SavedCat(int index) {
    std::vector<SkinCat> saved;
    SkinStateFile::Read(Config::key_skin_cat, saved);
    for (const SkinCat& s : saved) {
        if (s.Index == index) return s;
    }
    return {-1, false, false};
}


}  // namespace

// The percentage climbs by 20 for each of the last five levels before the unlock, and the veil
// covers the rest. At level 12 with the skin at 14, two levels remain, so the text is 60% and the
// fill 0.4; at level 1 with the skin at 5, four remain, giving 20% and 0.8.
TEST(ResultScreen, EachLookShowsItsProgressAndItsWayOn) {
    // The shipped cat skins unlock at 5, 9, 14, 18, ... 55.
    struct Case {
        const char* name;
        int level;
        int unlockAt;  // 0: as shipped
        const char* text;
        float fill;
        bool next, claim, free, skip, animates;
    };
    const Case cases[] = {
        {"two levels to go", 12, 0, "60%", 0.4f, true, false, false, false, false},
        {"four levels to go", 1, 0, "20%", 0.8f, true, false, false, false, false},
        {"more than five to go", 12, 20, "0%", 1.f, true, false, false, false, false},
        {"the skin's level", 14, 0, "100%", 0.f, false, true, false, true, true},
        {"the free claim", 5, 0, "100%", 0.f, false, false, true, false, true},
        {"no skin left", 56, 0, "Get more undo!", 0.f, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g(AtLevel(c.level));
        // Has to come before the popup opens, as that is when the progress is worked out. With the
        // level 14 skin moved to 20, the nearest unlock after level 12 is at least six levels
        // away, which gives 0% and a full veil.
        if (c.unlockAt) CatOfKind(TYPE_CAT::BLACK_SKIN)->LevelUnLock = c.unlockAt;
        pfb_Result* r = g.ui()->pfb_Result;
        r->ActiveNormalPopup(true);
        g.Step(0.5f);
        EXPECT_EQ(r->RatioTxt->text, c.text);
        EXPECT_FLOAT_EQ(r->FilledImg->fillAmount, c.fill);
        EXPECT_EQ(Shown(r->btnNextLevel), c.next);
        EXPECT_EQ(Shown(r->btnClaim), c.claim);
        EXPECT_EQ(Shown(r->btnClaimFree), c.free);
        EXPECT_EQ(Shown(r->btnSkip), c.skip);
        // The skip button is left out of this loop because it slides in instead of popping, as the
        // next test shows.
        for (Button* b : {r->btnNextLevel, r->btnClaim, r->btnClaimFree}) {
            if (Shown(b)) {
                EXPECT_GT(b->node()->localScale().x, 1.f) << "popped in, then pulsing";
            }
        }
        ASSERT_EQ(r->PreviewZone->ChildCount(), 1u);
        auto* anim = r->PreviewZone->GetChild(0)->GetComponentInChildren<SkeletonAnimation>(true);
        // The last shipped skin unlocks at 55, so from 56 on there is no cat to preview and the
        // single child holds a picture with no skeleton.
        if (c.level >= 56) {
            EXPECT_EQ(r->LockCat, nullptr);
            EXPECT_EQ(anim, nullptr) << "the undo picture";
        } else {
            ASSERT_NE(anim, nullptr);
            // A time scale of 0 holds the cat still until its level is reached.
            EXPECT_EQ(anim->timeScale, c.animates ? 1.f : 0.f);
        }
    }
}

TEST(ResultScreen, TheSkipButtonSlidesInFromTheLeftBetween2Point5And5Point5Seconds) {
    GameWorld g(AtLevel(14));
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    Node* skip = r->btnSkip->node();
    EXPECT_FLOAT_EQ(skip->position().x, -600);
    // The samples fall at 2.45, 3.95 and 5.55 seconds: just before the slide starts, about halfway
    // through it and just after it ends.
    g.Step(2.45f);
    EXPECT_FLOAT_EQ(skip->position().x, -600);
    g.Step(1.5f);
    EXPECT_GT(skip->position().x, -600);
    EXPECT_LT(skip->position().x, 0);
    g.Step(1.6f);
    EXPECT_FLOAT_EQ(skip->position().x, 0);

    // It goes on exactly as the next-level button does; hiding stops every button animation.
    g.Press(r->btnSkip);
    EXPECT_FALSE(r->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 15);
    // Skipping moves the level on but gives up the skin for now.
    EXPECT_FALSE(CatOfKind(TYPE_CAT::BLACK_SKIN)->isUnlocked);
    for (Button* b : {r->btnNextLevel, r->btnClaim, r->btnSkip, r->btnClaimFree}) {
        EXPECT_FALSE(Tweens::IsTweening(b->node()));
    }

    // Hidden mid-slide, it starts from the left again at the next showing.
    g.player()->CurrentLevel(18);  // the next skin's level
    // The press on skip moved the level to 15, which has no skin to claim; level 18 brings the
    // skip button back for this part.
    r->ActiveNormalPopup(true);
    // Three seconds fall inside the slide, so the popup is hidden while the button is still
    // moving.
    g.Step(3);
    r->ActiveNormalPopup(false);
    EXPECT_FALSE(Tweens::IsTweening(skip));
    r->ActiveNormalPopup(true);
    // Read with no step in between, so the showing itself must put the button back at the left,
    // not the first frame after it.
    EXPECT_FLOAT_EQ(skip->position().x, -600);
}

TEST(ResultScreen, NextLevelBuildsTheNextBoardAndAsksForAnInterstitial) {
    GameWorld g(AtLevel(12));
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnNextLevel);
    EXPECT_FALSE(r->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 13);
    EXPECT_EQ(g.game()->levelText->text, "LEVEL 13");
    // This counts the request for an interstitial, whether or not an ad is then shown.
    EXPECT_EQ(g.world().analytics().Count("inter_attempt"), 1);
}

TEST(ResultScreen, ClaimingTheSkinForAnAdMakesItTheCatsLookAndGoesOn) {
    GameWorld g(AtLevel(14));
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    // The popup goes as soon as the ad is asked for, yet the level and the skin wait for the
    // reward.
    EXPECT_FALSE(r->IsShown());
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 1);
    EXPECT_EQ(g.player()->CurrentLevel(), 14) << "nothing before the reward";

    g.WatchRewardedAd();
    auto skin = CatOfKind(TYPE_CAT::BLACK_SKIN);
    EXPECT_TRUE(skin->isUnlocked);
    EXPECT_TRUE(skin->isUsed);
    // Both kinds are looks of the same cat, and only one look of a cat is in use at a time.
    EXPECT_FALSE(CatOfKind(TYPE_CAT::BLACK)->isUsed) << "its partner is released";
    // Looks past the live record to the stored list, where the claimed skin and its released
    // partner must both have been written.
    SkinCat saved = SavedCat(skin->Index);
    EXPECT_TRUE(saved.isUnlocked && saved.isUsed);
    EXPECT_FALSE(SavedCat(CatOfKind(TYPE_CAT::BLACK)->Index).isUsed);
    EXPECT_TRUE(g.ui()->pfb_GetGift->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 15);
    const auto kinds = KindsOnBoard(g.game());
    EXPECT_EQ(kinds.count(TYPE_CAT::BLACK_SKIN), 1u) << "the new cat has priority";
    const auto& e = g.world().analytics().events;
    // The event's name carries the level the skin was claimed at, 14, while its first parameter
    // carries the level reached by the time it was sent, 15.
    auto it = std::find_if(e.begin(), e.end(), [](const auto& x) { return x.name == "reward_skin_14"; });
    ASSERT_NE(it, e.end());
    EXPECT_EQ(std::get<std::string>(it->params.at(0).value), "level_15") << "the level the gift popup went on to";
}

TEST(ResultScreen, AClaimAdClosedBeforeItsRewardStillGoesOnToTheNextLevel) {
    GameWorld g(AtLevel(14));
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    const std::string unit = AdManager::Instance()->RewardAdUnitId;
    // Displayed and then hidden with no reward between them is how the ad tells of being closed
    // early. Both calls name the unit that AdManager uses for its rewarded ads.
    g.sdk().FireDisplayed(true, unit);
    g.sdk().FireHidden(true, unit);
    // The next level is looked for a short while after the ad closes, not in the same instant.
    g.Step(0.25f);
    EXPECT_EQ(g.player()->CurrentLevel(), 15);
    EXPECT_FALSE(CatOfKind(TYPE_CAT::BLACK_SKIN)->isUnlocked);
    EXPECT_FALSE(g.ui()->pfb_GetGift->IsShown());
}

TEST(ResultScreen, TheFreeClaimAtLevel5NeedsNoAd) {
    GameWorld g(AtLevel(5));
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaimFree);
    // Everything from here on is read straight after the press, with no ad played and no time
    // stepped.
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 0);
    EXPECT_TRUE(CatOfKind(TYPE_CAT::PINK_BURGER)->isUsed);
    EXPECT_FALSE(CatOfKind(TYPE_CAT::PINK)->isUsed);
    EXPECT_TRUE(g.ui()->pfb_GetGift->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 6);
    // The board of level 6 is already built by now, so it shows the choice of look: the claimed
    // one is there and the plain one is not.
    const auto kinds = KindsOnBoard(g.game());
    EXPECT_EQ(kinds.count(TYPE_CAT::PINK_BURGER), 1u);
    EXPECT_EQ(kinds.count(TYPE_CAT::PINK), 0u);
}

TEST(ResultScreen, WithNoSkinLeftTheClaimGivesThreeUndosAndTheNextLevel) {
    GameWorld g(AtLevel(56));
    // Kept before the claim, so the check is on the three added and not on how many a player
    // starts with.
    const int undos = g.player()->NumberUndo();
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    g.WatchRewardedAd();
    EXPECT_EQ(g.player()->NumberUndo(), undos + 3);
    EXPECT_EQ(g.player()->CurrentLevel(), 57);
    EXPECT_FALSE(g.ui()->pfb_GetGift->IsShown());
}

TEST(ResultScreen, WithNoAdReadyTheClaimOnlyShowsTheFloatingText) {
    GameWorld::Options o = AtLevel(14);
    o.rewardReady = false;
    GameWorld g(o);
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    // With no ad to play the popup stays open, so the player can still try again or skip. No
    // attempt is counted either, as none was made.
    EXPECT_TRUE(r->IsShown());
    EXPECT_EQ(FloatingTexts(), 1);
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 0);
    EXPECT_EQ(g.world().analytics().Count("reward_attempt"), 0);
    EXPECT_EQ(g.player()->CurrentLevel(), 14);
}

TEST(ResultScreen, AnAdFreePlayerClaimsAtOnceWithNoAdLoaded) {
    GameWorld::Options o = AtLevel(14);
    // Together with RemoveAds this leaves one way to succeed: with no ad ready, an ordinary player
    // gets only the floating text, as the test above shows, so the skin must come from the ad-free
    // path.
    o.rewardReady = false;
    o.prefs["RemoveAds"] = 1;
    GameWorld g(o);
    pfb_Result* r = g.ui()->pfb_Result;
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    // No floating text and no wait for a reward: the skin and level 15 are there right after the
    // press.
    EXPECT_EQ(FloatingTexts(), 0);
    EXPECT_TRUE(CatOfKind(TYPE_CAT::BLACK_SKIN)->isUsed);
    EXPECT_EQ(g.player()->CurrentLevel(), 15);
}
