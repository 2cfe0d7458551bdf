// App-open ads against the recording service double: loading from the unit list, showing on
// return from the background, and the one-time block after the game's own ads.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "support/TestAdServices.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Plays the ad service and the operating system around an AppOpenAdsManager. The manager asks for
// an ad as soon as it is created; the test answers the waiting request with Succeed or Fail, then
// pauses and resumes the engine to stand for a player leaving and returning. Events on the ad
// object drive the rest: opened marks it as showing, while closed or failed drops it and starts
// the next load. The member order matters, since the fakes have to be installed before the manager
// makes its first request.
struct AppOpenWorld {
    TestWorld world;
    // The comma expression turns the clearing into a member initializer, so it runs after the
    // world is built and before the manager can log anything.
    bool logCleared = (Log::Clear(), true);  // the log outlives each world
    TestAdServices ads = TestAdServices::Install(world.engine());
    AppOpenAdsManager* m = Node::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();

    FakeAppOpenAdService& svc() { return *ads.appOpen; }
    const std::vector<std::string>& units() const { return m->ListID; }
    void Resume() {
        world.engine().SetPaused(true);
        world.engine().SetPaused(false);
    }
};

}  // namespace

TEST(AppOpenAds, LoadsThePreferredUnitAtCreationAndShowsOnlyOnAReturnFromTheBackground) {
    AppOpenWorld w;
    const AdsConfig* config = AdsConfig::Get();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(w.units(), config->appOpenIds);
    ASSERT_EQ(w.units().size(), 4u);
    // No frame has been stepped yet, so this request comes from the creation itself.
    ASSERT_EQ(w.svc().Units(), (std::vector<std::string>{w.units()[0]}));
    EXPECT_EQ(w.svc().requests[0].orientation, AppOpenAdService::ScreenOrientation::Portrait);

    auto ad = w.svc().Succeed();
    EXPECT_TRUE(w.m->IsAdAvailable());
    w.world.Step(2);
    EXPECT_EQ(ad->shows, 0) << "the first start shows nothing";

    w.Resume();
    EXPECT_EQ(ad->shows, 1);
    ad->OnAdFullScreenContentOpened.Invoke();
    EXPECT_TRUE(w.m->isShowingAd);
    EXPECT_EQ(w.world.analytics().Count("af_AOA"), 1);
    EXPECT_TRUE(Log::Contains("Displayed app open ad"));
    ad->OnAdImpressionRecorded.Invoke();
    EXPECT_TRUE(Log::Contains("Recorded ad impression"));
    ad->OnAdPaid.Invoke({"USD", 1234});
    EXPECT_TRUE(Log::Contains("Received paid event. (currency: USD, value: 1234"));

    w.Resume();
    EXPECT_EQ(ad->shows, 1) << "one on screen already";

    ad->OnAdFullScreenContentClosed.Invoke();
    EXPECT_TRUE(Log::Contains("Closed app open ad"));
    EXPECT_FALSE(w.m->IsAdAvailable());
    EXPECT_FALSE(w.m->isShowingAd);
    // Two requests, both for the first unit: one from the creation and one from the close.
    EXPECT_EQ(w.svc().Units(), (std::vector<std::string>{w.units()[0], w.units()[0]})) << "the next one loads at once";
    // The closed ad is used up and its replacement has not been answered, so this return has
    // nothing to show.
    w.Resume();
    EXPECT_EQ(ad->shows, 1) << "nothing loaded yet";
}

TEST(AppOpenAds, TheBlockIsConsumedByTheNextReturnAndTheOneAfterShowsAgain) {
    AppOpenWorld w;
    auto ad = w.svc().Succeed();
    // The flag is static and shared with the other ad managers, which set it when they show an ad
    // of their own.
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = true;
    w.Resume();
    EXPECT_EQ(ad->shows, 0);
    EXPECT_FALSE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
    w.Resume();
    EXPECT_EQ(ad->shows, 1);
}

TEST(AppOpenAds, ReturningFromTheGamesOwnInterstitialShowsNothingButTheNextReturnDoes) {
    AppOpenWorld w;
    auto ad = w.svc().Succeed();
    auto* manager = Node::Create("AdManager")->AddComponent<AdManager>();
    w.world.StepFrames(1);
    w.ads.mediation->FireInitialized();
    w.ads.mediation->interstitialReady = true;
    manager->ShowInterstitial();
    // ShowInterstitial has set the block and this return uses it up, which frees the next one.
    w.Resume();  // leaving for the interstitial and coming back
    EXPECT_EQ(ad->shows, 0);
    w.Resume();
    EXPECT_EQ(ad->shows, 1);
}

TEST(AppOpenAds, AGameAdThatFailsToDisplayLeavesTheNextGenuineReturnItsAppOpenAd) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        AppOpenWorld w;
        auto ad = w.svc().Succeed();
        auto* manager = Node::Create("AdManager")->AddComponent<AdManager>();
        w.world.StepFrames(1);
        auto& sdk = *w.ads.mediation;
        sdk.FireInitialized();
        sdk.interstitialReady = sdk.rewardedReady = true;
        if (rewarded) {
            manager->ShowRewardedAd(ADRewardConfig::R_UNDO, [](bool) {});
            // The first argument picks the ad kind, true for rewarded, and the unit must match the
            // one the manager asked for.
            sdk.FireDisplayFailed(true, manager->RewardAdUnitId);
        } else {
            manager->ShowInterstitial();
            sdk.FireDisplayFailed(false, manager->InterstitialUnitId);
        }
        // A block left standing here would swallow the player's next real return, as no ad took
        // the game to the background to use it up.
        EXPECT_FALSE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce) << "nothing was shown, so nothing paused";
        w.world.Step(1);
        w.Resume();  // the player really leaves and comes back
        EXPECT_EQ(ad->shows, 1);
    }
}

TEST(AppOpenAds, FailedUnitsAreTriedInTurnAndTheNextLoadStartsAgainAtTheFirst) {
    AppOpenWorld w;
    const auto& u = w.units();
    w.svc().Fail("no fill");
    w.svc().Fail("timeout");
    // Each failure moves one unit on, so two failures lead from index 0 to index 2; the success
    // that follows sets it back to 0.
    EXPECT_EQ(w.m->IdIndex, 2);
    auto ad = w.svc().Succeed();
    EXPECT_EQ(w.svc().Units(), (std::vector<std::string>{u[0], u[1], u[2]}));
    EXPECT_EQ(w.m->IdIndex, 0);
    EXPECT_TRUE(Log::Contains("Failed to load the ad. (reason: no fill)"));
    EXPECT_TRUE(Log::Contains("Failed to load the ad. (reason: timeout)"));

    w.Resume();
    ad->OnAdFullScreenContentOpened.Invoke();
    ad->OnAdFullScreenContentClosed.Invoke();
    EXPECT_EQ(w.svc().requests.back().adUnitId, u[0]);

    // The request for u[0] is already waiting. Five failures add u[1], u[2], u[3], then u[0] and
    // u[1] again, as the index wraps after the fourth unit.
    for (int i = 0; i < 5; ++i) w.svc().Fail("down");  // round the list and on
    const std::vector<std::string> all = w.svc().Units();
    // Six entries: the waiting request and the five that the failures caused.
    std::vector<std::string> tail(all.end() - 6, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{u[0], u[1], u[2], u[3], u[0], u[1]}));
    EXPECT_EQ(w.svc().Pending(), 1) << "one load at a time";
}

TEST(AppOpenAds, LoadAndShowShowsWhenItLoadsAndOnFailureOnlyLogs) {
    AppOpenWorld w;
    w.svc().Fail("first");  // the creation's load moves on to unit 2
    w.svc().Succeed();
    // Drops the ad loaded at creation, so the calls below start with none in hand.
    w.m->ad = nullptr;

    w.m->LoadAdAndShow();
    EXPECT_EQ(w.svc().requests.back().adUnitId, w.units()[0]);
    // Taken after LoadAdAndShow has made its request, so any growth could only be a retry. The
    // ordinary load would move on to the next unit here.
    std::size_t before = w.svc().requests.size();
    w.svc().Fail("debug fail");
    EXPECT_TRUE(Log::Contains("Failed to load the ad. (reason: debug fail)"));
    EXPECT_EQ(w.svc().requests.size(), before) << "no next unit, no new attempt";

    w.m->LoadAdAndShow();
    auto ad = w.svc().Succeed();
    // No pause or return took place; the load itself led to the show.
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(w.m->IdIndex, 0);
}

TEST(AppOpenAds, AFailureToPresentDropsTheAdAndLoadsANewOne) {
    AppOpenWorld w;
    auto ad = w.svc().Succeed();
    w.Resume();
    ad->OnAdFullScreenContentFailed.Invoke({7, "expired"});
    EXPECT_TRUE(Log::Contains("Failed to present the ad (reason: expired)"));
    EXPECT_FALSE(w.m->IsAdAvailable());
    EXPECT_EQ(w.svc().Pending(), 1);
    auto next = w.svc().Succeed();
    // A show on this return proves that the failed ad did not leave the manager believing one is
    // still on screen.
    w.Resume();
    EXPECT_EQ(next->shows, 1);
}

TEST(AppOpenAds, TwoReturnsBeforeTheAdIsUpAskItToShowOnce) {
    AppOpenWorld w;
    auto ad = w.svc().Succeed();
    w.Resume();
    // No opened event has come between the two returns, so the manager cannot wait for that event
    // to know that a show was already asked for.
    w.Resume();
    EXPECT_EQ(ad->shows, 1);
    ad->OnAdFullScreenContentOpened.Invoke();
    EXPECT_EQ(w.world.analytics().Count("af_AOA"), 1) << "its events are handled once";
}
