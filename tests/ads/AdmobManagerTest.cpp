// The second ad manager against the AdMob service double.
#include <gtest/gtest.h>

#include "ads/AdmobManager.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "ads/RecordingRewardTarget.h"
#include "support/TestAdServices.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Drives an AdmobManager on a bare node against fake ads and checks its requests, shows, rewards
// and cleanup. No real ad answers here: each test sets an ad's loaded flag or invokes its events
// itself, then reads the load, show and destroy counts, the log and the recorded analytics. The
// fakes must be installed before the manager is created, and one frame must pass before any ad
// exists. After that every new request adds an ad object, so the newest one is the manager's
// current ad.
struct AdmobWorld {
    TestWorld world;
    TestAdServices ads = TestAdServices::Install(world.engine());
    std::shared_ptr<RecordingRewardTarget> target = RecordingRewardTarget::Install(world.engine());
    AdmobManager* m = nullptr;

    AdmobWorld() {
        Log::Clear();  // the log outlives each world
        m = Node::Create("AdmobManager")->AddComponent<AdmobManager>();
        // The requests go out on the first frame, and without this step inter() and rewarded()
        // would call back() on empty lists.
        world.StepFrames(1);
    }
    FakeAdmobService& svc() { return *ads.admob; }
    // back() follows the newest request, so a test that still needs an ad after it was replaced
    // has to copy its pointer first.
    FakeAdmobService::Interstitial& inter() { return *svc().interstitials.back(); }
    FakeAdmobService::Rewarded& rewarded() { return *svc().rewardeds.back(); }
};

}  // namespace

TEST(AdmobManager, SetsUpTheServiceAndRequestsOneAdOfEachKindOnItsFirstFrame) {
    AdmobWorld w;
    const AdsConfig* config = AdsConfig::Get();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(w.m->node()->IsPersistent());
    EXPECT_EQ(w.svc().initializeCalls, 1);
    ASSERT_EQ(w.svc().interstitials.size(), 1u);
    ASSERT_EQ(w.svc().rewardeds.size(), 1u);
    ASSERT_EQ(w.svc().banners.size(), 1u);
    EXPECT_EQ(w.inter().adUnitId, config->admobInterstitialId);
    EXPECT_EQ(w.rewarded().adUnitId, config->admobRewardedId);
    auto& banner = *w.svc().banners[0];
    EXPECT_EQ(banner.adUnitId, config->admobBannerId);
    EXPECT_EQ(banner.size, AdmobService::AdSize::AdaptiveFullWidth);
    EXPECT_EQ(banner.position, AdmobService::AdPosition::Bottom);
    EXPECT_EQ(w.inter().counts.loads + w.rewarded().counts.loads + banner.counts.loads, 3);

    banner.OnAdLoaded.Invoke();
    EXPECT_TRUE(Log::Contains("HandleAdLoaded event received"));
}

TEST(AdmobManager, FailedLoadsAreRetriedAtOnceWithAFreshAdAndTheMessageKept) {
    AdmobWorld w;
    // Kept by pointer because the failure below adds a replacement, after which inter() means the
    // second object.
    auto first = w.svc().interstitials.back();
    first->OnAdFailedToLoad.Invoke({3, "no fill i"});
    EXPECT_EQ(w.m->lastedInterstitialError, "no fill i");
    ASSERT_EQ(w.svc().interstitials.size(), 2u);
    EXPECT_EQ(first->counts.destroys, 1) << "the failed ad object is let go";
    EXPECT_EQ(w.inter().counts.loads, 1);
    first->OnAdLoaded.Invoke();  // a late answer from the old object is not heard
    EXPECT_FALSE(Log::Contains("HandleAdLoaded event received"));

    w.svc().rewardeds.back()->OnAdFailedToLoad.Invoke({3, "no fill r"});
    EXPECT_EQ(w.m->lastestRewardedVideoError, "no fill r");
    EXPECT_EQ(w.svc().rewardeds.size(), 2u);

    auto firstBanner = w.svc().banners.back();
    firstBanner->OnAdFailedToLoad.Invoke({3, "no fill b"});
    EXPECT_EQ(w.m->lastestBannerError, "no fill b");
    EXPECT_EQ(w.svc().banners.size(), 2u);
    EXPECT_EQ(firstBanner->counts.destroys, 1);
}

TEST(AdmobManager, NoRequestWithoutNetworkOrWhileOneIsLoaded) {
    AdmobWorld w;
    w.inter().loaded = true;
    w.m->RequestInterstitial(true);
    EXPECT_EQ(w.svc().interstitials.size(), 1u);
    Application::SetNetworkReachable(false);
    // With the rewarded ad not loaded, the loaded check cannot be what stops the next request,
    // which leaves the network.
    w.rewarded().loaded = false;
    w.m->RequestRewarded();
    w.m->RequestInterstitial();
    EXPECT_EQ(w.svc().rewardeds.size(), 1u);
    EXPECT_EQ(w.svc().interstitials.size(), 1u);
}

TEST(AdmobManager, AnInterstitialIsShownWhenLoadedThenBlockedFor45SecondsAfterItClosed) {
    AdmobWorld w;
    w.m->ShowInterstitialAd();
    EXPECT_EQ(w.svc().interstitials.size(), 2u) << "not loaded: a new request instead";

    w.inter().loaded = true;
    w.m->ShowInterstitialAd();
    EXPECT_EQ(w.inter().counts.shows, 1);
    EXPECT_TRUE(w.m->isBlockInter);
    EXPECT_TRUE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
    w.inter().OnAdOpening.Invoke();
    // Analytics and attribution are two separate services, and one opening reaches both.
    EXPECT_EQ(w.world.analytics().Count("af_inters"), 1);
    EXPECT_EQ(w.world.attribution().events, (std::vector<std::string>{"af_inters"}));
    EXPECT_TRUE(Log::Contains("HandleAdOpened event received"));

    auto shown = w.svc().interstitials.back();
    shown->OnAdClosed.Invoke();
    EXPECT_EQ(w.svc().interstitials.size(), 3u) << "the next one is requested";
    // The replacement is made ready before the wait, so a refused show below can only come from
    // the block and not from a missing ad.
    w.inter().loaded = true;
    w.world.Step(44.9f);
    w.m->ShowInterstitialAd();
    EXPECT_EQ(w.inter().counts.shows, 0);
    // 44.9 s and 0.2 s make 45.1 s since the close, just past the 45 s limit.
    w.world.Step(0.2f);
    w.m->ShowInterstitialAd();
    EXPECT_EQ(w.inter().counts.shows, 1);
    // Four calls to ShowInterstitialAd make four attempts: one not loaded, one shown, one blocked,
    // one shown. The attempt is counted whether or not an ad appears.
    EXPECT_EQ(w.world.analytics().Count("inter_attempt"), 4);
}

TEST(AdmobManager, AnEarnedRewardIsGrantedAtOnceWithoutWaitingForTheClose) {
    AdmobWorld w;
    w.rewarded().loaded = true;
    int callbacks = 0;
    // Adding the bool counts only successful answers; a false one would leave the counter as it
    // was.
    w.m->ShowRewardAd(ADRewardConfig::R_UNDO, [&](bool ok) { callbacks += ok; });
    EXPECT_EQ(w.rewarded().counts.shows, 1);
    EXPECT_TRUE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce);
    EXPECT_EQ(w.world.analytics().Count("reward_attempt"), 1);
    w.rewarded().OnAdOpening.Invoke();
    EXPECT_EQ(w.world.analytics().Count("af_reward"), 1);
    // The two services use different names for the same opening, af_reward in analytics and
    // af_rewarded in attribution.
    EXPECT_EQ(w.world.attribution().events, (std::vector<std::string>{"af_rewarded"}));
    w.rewarded().OnUserEarnedReward.Invoke({"coins", 1});
    EXPECT_EQ(callbacks, 1);
    // R_UNDO is worth two undos, and the count is added before the display is refreshed so that
    // the display shows the new number.
    EXPECT_EQ(w.target->calls, (std::vector<std::string>{"AddUndo 2", "UpdateUIUndo"}));
    w.rewarded().OnAdClosed.Invoke();
    EXPECT_EQ(w.svc().rewardeds.size(), 2u) << "the next one is requested";

    // From here the player is ad-free: the reward comes straight from the call, with no ad event
    // fired, and callbacks goes from 1 to 2.
    Prefs::SetInt("RemoveAds", 1);
    w.target->calls.clear();
    w.m->ShowRewardAd(ADRewardConfig::R_ADD_CAGE, [&](bool ok) { callbacks += ok; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(w.target->calls, (std::vector<std::string>{"AddCage"}));
    EXPECT_EQ(w.world.analytics().Count("reward_attempt"), 1) << "an ad-free player logs nothing";
}

TEST(AdmobManager, ALoadedRewardedAdAlsoRequestsAnInterstitialAndDestructionLetsTheAdsGo) {
    AdmobWorld w;
    w.rewarded().OnAdLoaded.Invoke();
    // The manager's first frame made one interstitial request, and the rewarded ad's loaded event
    // adds the second.
    EXPECT_EQ(w.svc().interstitials.size(), 2u);
    auto inter = w.svc().interstitials.back();
    auto rewarded = w.svc().rewardeds.back();
    w.m->node()->Destroy();
    // Destroy only marks the node, so a frame has to pass before the component lets go of its ads.
    w.world.StepFrames(1);
    EXPECT_EQ(inter->counts.destroys, 1);
    // Both counts are unsigned, so a sum of zero means neither ad still holds a listener into the
    // destroyed manager.
    EXPECT_EQ(inter->OnAdClosed.ListenerCount() + rewarded->OnUserEarnedReward.ListenerCount(), 0u);
}
