// The mediation ad manager against the recording service double, on the virtual clock.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "ads/RecordingRewardTarget.h"
#include "support/TestAdServices.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A test world with the ad service double and the recording reward target installed before the
// AdManager exists. Members are built in the order declared, so world has to stay first: the two
// after it are installed into its engine.
struct AdWorld {
    TestWorld world;
    TestAdServices ads = TestAdServices::Install(world.engine());
    std::shared_ptr<RecordingRewardTarget> target = RecordingRewardTarget::Install(world.engine());
    AdManager* m = nullptr;

    // Passing false stops short of the SDK's answer, which leaves the manager in the state between
    // its initialise call and the initialised event.
    explicit AdWorld(bool initialise = true) {
        Log::Clear();  // the log outlives each world
        m = Node::Create("AdManager")->AddComponent<AdManager>();
        // By the end of this frame the manager has made its key, user and initialise calls; the
        // event fired below answers them.
        world.StepFrames(1);
        if (initialise) sdk().FireInitialized();
    }
    FakeMediationService& sdk() { return *ads.mediation; }
    const std::string& inter() const { return m->InterstitialUnitId; }
    const std::string& reward() const { return m->RewardAdUnitId; }
    int Logged(const std::string& name) { return world.analytics().Count(name); }
};

}  // namespace

TEST(AdManagerStartUp, SetsKeyAndUserThenInitialisesAndOnlyThenSetsUpBannerInterstitialAndRewarded) {
    AdWorld w(false);
    const AdsConfig* config = AdsConfig::Get();
    ASSERT_NE(config, nullptr);
    // Compared as a whole list, so the order counts too: key and user have to be set before the
    // initialise call.
    EXPECT_EQ(w.sdk().calls, (std::vector<std::string>{"SetSdkKey " + config->sdkKey, "SetUserId USER_ID", "InitializeSdk"}));
    EXPECT_EQ(w.m->bannerAdUnitId, config->bannerAdUnitId);

    // The double claims both ads are ready, so what holds the manager back here can only be its
    // own wait for the initialised event.
    w.sdk().rewardedReady = w.sdk().interstitialReady = true;
    EXPECT_FALSE(w.m->IsRewardReady()) << "nothing is ready before the SDK reports its initialisation";
    w.m->ShowInterstitial();
    w.m->LoadRewardedAd();
    // Still the three start-up calls: neither the show nor the load above reached the service.
    EXPECT_EQ(w.sdk().calls.size(), 3u);

    // Emptied so that the exact list below holds just what the initialised event sets off.
    w.sdk().calls.clear();
    w.sdk().FireInitialized();
    const std::string& banner = config->bannerAdUnitId;
    EXPECT_EQ(w.sdk().calls,
              (std::vector<std::string>{"CreateBanner " + banner, "SetBannerBackgroundColor " + banner, "ShowBanner " + banner,
                                        "LoadInterstitial " + w.inter(), "LoadRewardedAd " + w.reward()}));
    EXPECT_EQ(w.sdk().bannerPosition, MediationService::BannerPosition::BottomCenter);
    EXPECT_EQ(w.sdk().bannerColor, (Color{0, 0, 0, 1}));
    EXPECT_TRUE(w.m->IsRewardReady());

    w.m->HideBanner();
    EXPECT_EQ(w.sdk().calls.back(), "HideBanner " + banner);
}

// The wait doubles with each failure in a row, 2, 4, 8 and so on, and stops growing at 64 s, the
// sixth step. The same body runs for interstitial and rewarded ads, which keep separate counters.
TEST(AdManagerBackoff, FailedLoadsWait2To64SecondsThenStayAt64AndASuccessRestartsAt2) {
    struct Kind {
        bool rewarded;
        const char* load;
        // A pointer to member, so that the loop can read the counter that belongs to the ad kind
        // under test.
        std::int32_t AdManager::*counter;
    };
    for (Kind k : {Kind{false, "LoadInterstitial", &AdManager::retryAttemptInter},
                   Kind{true, "LoadRewardedAd", &AdManager::retryAttemptReward}}) {
        SCOPED_TRACE(k.load);
        AdWorld w;
        const std::string unit = k.rewarded ? w.reward() : w.inter();
        // Brackets the retry from both sides. For a wait of 2 s it looks at 1.95 s, when no new
        // load may have been asked for, and at 2.05 s, when exactly one must have been.
        auto failAndExpectRetryAfter = [&](float seconds) {
            int before = w.sdk().Count(k.load);
            w.sdk().FireLoadFailed(k.rewarded, unit);
            w.world.Step(seconds - 0.05f);
            EXPECT_EQ(w.sdk().Count(k.load), before) << "retried before " << seconds << " s";
            w.world.Step(0.1f);
            EXPECT_EQ(w.sdk().Count(k.load), before + 1) << "no retry at " << seconds << " s";
        };
        for (float seconds : {2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 64.f, 64.f}) failAndExpectRetryAfter(seconds);
        // The counter goes on past the cap: eight failures make 8, although the wait has been 64 s
        // since the sixth.
        EXPECT_EQ(w.m->*k.counter, 8);
        w.sdk().FireLoaded(k.rewarded, unit);
        EXPECT_EQ(w.m->*k.counter, 0);
        failAndExpectRetryAfter(2);
    }
}

// Slows the game down so that the two clocks drift apart; world.Step advances real time, and the
// time scale decides how much game time passes with it.
TEST(AdManagerClocks, RetriesCountGameTimeWhileTheInterstitialPauseAndTheGrantCountRealTime) {
    AdWorld w;
    Time::SetTimeScale(0.5f);
    int loads = w.sdk().Count("LoadInterstitial");
    w.sdk().FireLoadFailed(false, w.inter());
    w.world.Step(3.9f);
    EXPECT_EQ(w.sdk().Count("LoadInterstitial"), loads) << "2 s of game time are 4 s of real time at half speed";
    w.world.Step(0.2f);
    EXPECT_EQ(w.sdk().Count("LoadInterstitial"), loads + 1);

    // At a tenth of normal speed a 45 s pause counted in game time would take 450 real seconds, so
    // the checks at 44.9 s and 45.1 s tell the clocks apart.
    Time::SetTimeScale(0.1f);
    w.sdk().interstitialReady = true;
    w.m->ShowInterstitial();
    // The pause is counted from this close, not from the show.
    w.sdk().FireHidden(false, w.inter());
    w.world.Step(44.9f);
    EXPECT_TRUE(w.m->isBlockInter);
    w.world.Step(0.2f);
    EXPECT_FALSE(w.m->isBlockInter);

    w.sdk().rewardedReady = true;
    w.m->ShowRewardedAd(ADRewardConfig::R_SKIP, [](bool) {});
    w.sdk().FireReward(w.reward());
    w.sdk().FireHidden(true, w.reward());
    // The grant is due 0.2 s after the close. In 0.25 real seconds just 0.025 s of game time pass,
    // so a grant on the game clock would not have come yet.
    w.world.Step(0.25f);
    EXPECT_EQ(w.target->calls, (std::vector<std::string>{"SkipLevel"}));
}

// Follows one interstitial from show to close and through the pause. The ad is kept ready during
// the refused requests, so that the block is what refuses them.
TEST(AdManagerInterstitial, ShowsOnceThenIsBlockedUntil45SecondsAfterItClosedLoggingEveryAttempt) {
    AdWorld w;
    w.sdk().interstitialReady = true;
    w.m->ShowInterstitial();
    EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 1);
    EXPECT_TRUE(w.m->isBlockInter);
    EXPECT_TRUE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce) << "the return from the ad shows no app-open ad";

    w.sdk().FireDisplayed(false, w.inter());
    EXPECT_EQ(w.Logged("af_inters"), 1);
    EXPECT_EQ(w.world.attribution().events, (std::vector<std::string>{"af_inters"}));

    w.sdk().interstitialReady = true;  // a long ad: still blocked while it is on screen
    w.world.Step(20);
    w.m->ShowInterstitial();
    EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 1);

    int loads = w.sdk().Count("LoadInterstitial");
    w.sdk().FireHidden(false, w.inter());
    EXPECT_EQ(w.sdk().Count("LoadInterstitial"), loads + 1) << "the next one is loaded at once";
    w.sdk().FireLoaded(false, w.inter());
    // The waits add up, since each step starts where the last one ended.
    for (float wait : {0.f, 20.f, 24.5f}) {  // at 0, 20 and 44.5 s after the close
        w.world.Step(wait);
        w.m->ShowInterstitial();
        EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 1);
    }
    // This makes 44.5 + 0.6 = 45.1 s since the close, just past the end of the pause.
    w.world.Step(0.6f);
    w.m->ShowInterstitial();
    EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 2);
    // One request that showed, one during the ad, three in the loop and the last one make six.
    EXPECT_EQ(w.Logged("inter_attempt"), 6) << "every request is logged, shown or not";
}

// Each case breaks a single condition and leaves the others met, so a failure points to the check
// that is at fault. The attempt is logged in all three.
TEST(AdManagerInterstitial, IsSkippedWithoutALoadWhenNotReadyAdFreeOrBeforeInitialisation) {
    struct Case {
        const char* what;
        bool initialised, ready, adFree;
    };
    for (Case c : {Case{"not ready", true, false, false}, Case{"ad-free", true, true, true},
                   Case{"before initialisation", false, true, false}}) {
        SCOPED_TRACE(c.what);
        AdWorld w(c.initialised);
        if (c.adFree) Prefs::SetInt("RemoveAds", 1);
        w.sdk().interstitialReady = c.ready;
        // Taken after start-up, because an initialised manager has already asked for its first
        // interstitial by then.
        int loads = w.sdk().Count("LoadInterstitial");
        w.m->ShowInterstitial();
        EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 0);
        EXPECT_EQ(w.sdk().Count("LoadInterstitial"), loads);
        EXPECT_FALSE(w.m->isBlockInter);
        // Nothing was shown, so there is no return from an ad to cover; a flag left on here would
        // suppress an app-open ad at some later return.
        EXPECT_FALSE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
        EXPECT_EQ(w.Logged("inter_attempt"), 1);
    }
}

TEST(AdManagerInterstitial, ADisplayFailureReloadsAtOnceAndDoesNotLeaveTheBlockOn) {
    AdWorld w;
    // Brings the failure counter to 1 first. Starting from 0, the check below could not tell a
    // counter left alone from one that was reset.
    w.sdk().FireLoadFailed(false, w.inter());
    w.sdk().interstitialReady = true;
    w.m->ShowInterstitial();
    int loads = w.sdk().Count("LoadInterstitial");
    w.sdk().FireDisplayFailed(false, w.inter());
    EXPECT_EQ(w.sdk().Count("LoadInterstitial"), loads + 1);
    EXPECT_EQ(w.m->retryAttemptInter, 1) << "the failure counter is left alone";
    // The block normally ends 45 s after a close, and no close event arrives in this test, so the
    // failure itself has to lift it.
    EXPECT_FALSE(w.m->isBlockInter);
    w.sdk().FireLoaded(false, w.inter());
    w.m->ShowInterstitial();
    // The show that failed counts as well, because the double records the request and not its
    // outcome.
    EXPECT_EQ(w.sdk().Count("ShowInterstitial"), 2);
}

// Runs each reward type through a whole ad: show, display, perhaps a reward, close, then the
// delayed grant. The table also covers declined ads, where the two claim offers may still move the
// game on to the next level.
TEST(AdManagerRewarded, GrantsThePurpose02SecondsAfterCloseOnlyWhenEarnedBeforeIt) {
    using R = ADRewardConfig;
    using Calls = std::vector<std::string>;
    struct Case {
        R type;
        bool earned;
        // Separates the two places a skin is offered from; it changes the outcome of a declined
        // R_SKIN, while an earned one gives the same grant in both.
        bool shopVisible;
        Calls grants;
    };
    const Case cases[] = {
        {R::R_ADD_CAGE, true, false, {"AddCage"}},
        {R::R_UNDO, true, false, {"AddUndo 2", "UpdateUIUndo"}},
        {R::R_SKIP, true, false, {"SkipLevel"}},
        {R::R_SKIN, true, true, {"ClaimSkin"}},
        {R::R_SKIN, true, false, {"ClaimSkin"}},
        {R::R_UNDOX3, true, false, {"AddUndo 3", "UpdateUIUndo", "SkipLevel"}},
        {R::DEFAULT, true, false, {}},
        {R::R_ADD_CAGE, false, false, {}},
        {R::R_UNDO, false, false, {}},
        {R::R_SKIP, false, false, {}},
        {R::R_SKIN, false, true, {}},                // declined in the shop: stay in the shop
        {R::R_SKIN, false, false, {"SkipLevel"}},    // declined on the result screen: go on
        {R::R_UNDOX3, false, false, {"SkipLevel"}},  // declined on the result screen: go on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumTraits<R>::names[static_cast<int>(c.type)]) + (c.earned ? " earned" : " declined") +
                     (c.shopVisible ? " in the shop" : ""));
        AdWorld w;
        w.target->shopVisible = c.shopVisible;
        w.sdk().rewardedReady = true;
        std::vector<bool> callbacks;
        w.m->ShowRewardedAd(c.type, [&](bool ok) { callbacks.push_back(ok); });
        EXPECT_EQ(w.sdk().Count("ShowRewardedAd"), 1);
        EXPECT_TRUE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
        EXPECT_EQ(w.m->RewardType, c.type);
        EXPECT_EQ(w.Logged("reward_attempt"), 1);

        w.sdk().FireDisplayed(true, w.reward());
        EXPECT_EQ(w.Logged("af_reward"), 1);
        // The attribution event is called af_rewarded, while the analytics event checked above is
        // af_reward.
        EXPECT_EQ(w.world.attribution().events, (Calls{"af_rewarded"}));
        if (c.earned) w.sdk().FireReward(w.reward());
        // The callback comes with the reward event, before the ad closes. A declined ad gives no
        // call at all, not even one with false. The constructor takes a count and a value, so this
        // is either one true or an empty list.
        EXPECT_EQ(callbacks, std::vector<bool>(c.earned ? 1 : 0, true));

        int loads = w.sdk().Count("LoadRewardedAd");
        w.sdk().FireHidden(true, w.reward());
        EXPECT_EQ(w.sdk().Count("LoadRewardedAd"), loads + 1) << "the next one is loaded at once";
        // The close uses the flag up, so that the next ad does not start out as already earned.
        EXPECT_FALSE(w.m->isEarnedReward);
        // The checks at 0.15 s and 0.25 s enclose the delay of 0.2 s, and the later step of a
        // whole second would reveal a second grant.
        w.world.Step(0.15f);
        EXPECT_TRUE(w.target->calls.empty()) << "granted too early";
        w.world.Step(0.1f);
        EXPECT_EQ(w.target->calls, c.grants);
        w.world.Step(1);
        EXPECT_EQ(w.target->calls, c.grants) << "granted once";
    }
}

// A display failure brings neither a reward nor a close event, so the manager has to take the
// declined path from the failure event. Otherwise a player coming from the result screen would be
// left with nothing to go on to.
TEST(AdManagerRewarded, AClaimOfferThatFailsToShowGoesOnLikeADeclinedOne) {
    using R = ADRewardConfig;
    using Calls = std::vector<std::string>;
    const std::tuple<R, bool, Calls> cases[] = {
        {R::R_SKIN, false, {"SkipLevel"}},    // from the result screen, already hidden
        {R::R_UNDOX3, false, {"SkipLevel"}},
        {R::R_SKIN, true, {}},                // from the shop: the player stays there
        {R::R_SKIP, false, {}},               // from the board: the player can try again
    };
    for (const auto& [type, shopVisible, grants] : cases) {
        SCOPED_TRACE(std::string(EnumTraits<R>::names[static_cast<int>(type)]) + (shopVisible ? " in the shop" : ""));
        AdWorld w;
        w.target->shopVisible = shopVisible;
        w.sdk().rewardedReady = true;
        w.m->ShowRewardedAd(type, [](bool) {});
        int loads = w.sdk().Count("LoadRewardedAd");
        w.sdk().FireDisplayFailed(true, w.reward());
        EXPECT_EQ(w.sdk().Count("LoadRewardedAd"), loads + 1);
        w.world.Step(0.25f);
        EXPECT_EQ(w.target->calls, grants);
    }
}

// Swaps the usual order of the two events. R_ADD_CAGE suits this because declining it grants
// nothing, so a recorded call could only come from the late reward.
TEST(AdManagerRewarded, ARewardReportedAfterTheCloseGrantsNothingAtThatClose) {
    AdWorld w;
    w.sdk().rewardedReady = true;
    w.m->ShowRewardedAd(ADRewardConfig::R_ADD_CAGE, [](bool) {});
    w.sdk().FireHidden(true, w.reward());
    w.sdk().FireReward(w.reward());
    w.world.Step(1);
    EXPECT_TRUE(w.target->calls.empty());
}

TEST(AdManagerRewarded, NotReadyLogsTheAttemptAndRequestsALoadButNeitherShowsNorCallsBack) {
    AdWorld w;
    w.sdk().rewardedReady = true;
    // Uses up the ready ad and leaves R_UNDO as the last shown request. Closing it without a
    // reward grants nothing, so the target's list is still empty for the checks at the end.
    w.m->ShowRewardedAd(ADRewardConfig::R_UNDO, [](bool) {});
    w.sdk().FireHidden(true, w.reward());

    // Counted after the close, which has already asked for a load of its own.
    int loads = w.sdk().Count("LoadRewardedAd");
    int called = 0;
    w.m->ShowRewardedAd(ADRewardConfig::R_SKIP, [&](bool) { ++called; });
    EXPECT_EQ(w.Logged("reward_attempt"), 2);
    EXPECT_EQ(w.sdk().Count("LoadRewardedAd"), loads + 1);
    // This one show belongs to the first request.
    EXPECT_EQ(w.sdk().Count("ShowRewardedAd"), 1);
    EXPECT_EQ(w.m->RewardType, ADRewardConfig::R_UNDO) << "keeps the last shown request";
    w.world.Step(1);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(w.target->calls.empty());
}

TEST(AdManagerRewarded, AnAdFreePlayerGetsTheRewardAtOnceWithTheCallbackAndNoAdOrEvent) {
    using R = ADRewardConfig;
    using Calls = std::vector<std::string>;
    for (auto [type, grants] : {std::pair{R::R_UNDO, Calls{"AddUndo 2", "UpdateUIUndo"}},
                                std::pair{R::R_UNDOX3, Calls{"AddUndo 3", "UpdateUIUndo", "SkipLevel"}}}) {
        AdWorld w;
        Prefs::SetInt("RemoveAds", 1);
        w.sdk().rewardedReady = true;
        // Drops the start-up loads, so that an empty list afterwards proves the request did not
        // touch the ad service.
        w.sdk().calls.clear();
        std::vector<bool> callbacks;
        w.m->ShowRewardedAd(type, [&](bool ok) { callbacks.push_back(ok); });
        EXPECT_EQ(callbacks, std::vector<bool>{true});
        // No time is stepped between the request and this check, so the 0.2 s delay of a watched
        // ad does not apply here.
        EXPECT_EQ(w.target->calls, grants) << "granted at once, without waiting";
        EXPECT_EQ(w.m->RewardType, type);
        EXPECT_TRUE(w.sdk().calls.empty());
        EXPECT_TRUE(w.world.analytics().events.empty());
        EXPECT_TRUE(w.world.attribution().events.empty());
        EXPECT_FALSE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
    }
}

TEST(AdManagerRevenue, EveryPaidImpressionOfEveryFormatLogsOneAdImpressionWithItsSixParameters) {
    AdWorld w;
    // Full-screen and in-place ads have event groups of different types, so each row fills one of
    // the two pointers and leaves the other null.
    struct Paid {
        MediationService::AdViewEvents* view;
        MediationService::InterstitialEvents* full;
        const char* format;
        double revenue;
    };
    auto& sdk = w.sdk();
    const Paid paid[] = {{nullptr, &sdk.Interstitial, "INTER", 0.0125},
                         {nullptr, &sdk.Rewarded, "REWARDED", 0.03},
                         {&sdk.Banner, nullptr, "BANNER", 0.0004},
                         {&sdk.MRec, nullptr, "MREC", 0.002}};
    // Fires the paid event directly, without showing an ad. Unit, network and revenue differ from
    // row to row, so values mixed up between formats would be noticed.
    for (const Paid& p : paid) {
        auto info = FakeMediationService::Info("unit-" + std::string(p.format), p.format, p.revenue, "Net" + std::string(p.format));
        (p.view ? p.view->OnAdRevenuePaidEvent : p.full->OnAdRevenuePaidEvent).Invoke(info.AdUnitIdentifier, info);
    }
    const auto& events = w.world.analytics().events;
    // Stops the test on a wrong count, because the loop below indexes the events without checking.
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(paid[i].format);
        EXPECT_EQ(events[i].name, "ad_impression");
        const auto& params = events[i].params;
        ASSERT_EQ(params.size(), 6u);
        std::vector<std::string> names;
        for (const auto& param : params) names.push_back(param.name);
        // The order of the parameters is fixed here, and the checks that follow read them by
        // position.
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
        EXPECT_EQ(std::get<std::string>(params[0].value), "AppLovin");
        EXPECT_EQ(std::get<std::string>(params[1].value), "Net" + std::string(paid[i].format));
        EXPECT_EQ(std::get<std::string>(params[2].value), "unit-" + std::string(paid[i].format));
        EXPECT_EQ(std::get<std::string>(params[3].value), paid[i].format);
        // Reading the value as a double also demands that type: revenue sent as text would fail
        // the test.
        EXPECT_DOUBLE_EQ(std::get<double>(params[4].value), paid[i].revenue);
        EXPECT_EQ(std::get<std::string>(params[5].value), "USD");
    }
}
