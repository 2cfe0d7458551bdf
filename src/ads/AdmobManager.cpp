/*
 * Keeps a banner, an interstitial and a rewarded ad of the AdMob service, each held as an object
 * that is loaded once and then replaced. A Request method makes the object, subscribes to its
 * events and only then loads it; failed loads and closed full-screen ads lead back to the same
 * method. Start must fill in the ids first, because a request with an empty id returns at once.
 * Rewards are paid straight from the earned-reward event, using the RewardType and CallbackFunc
 * stored when the ad was shown.
 */
#include "ads/AdmobManager.h"

#include "ads/AdManager.h"
#include "ads/AdRewardTarget.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "ads/FirebaseManager.h"

using engine::AdmobService;

template <class... A>
auto AdmobManager::Handler(void (AdmobManager::*fn)(A...)) {
    // Holds the manager weakly, so an ad object that outlives it calls nothing.
    return [self = engine::Ref<AdmobManager>(this), fn](A... args) {
        if (AdmobManager* m = self.Get()) (m->*fn)(args...);
    };
}

AdmobService* AdmobManager::Service() const { return engine::Engine::Current().services().Get<AdmobService>(); }

void AdmobManager::Awake() {
    MonoSingleton<AdmobManager>::Awake();
    // The base Awake has to run first, as it settles whether this is a duplicate; a duplicate must
    // not be kept across scene changes.
    if (IsDuplicate()) return;
    node()->DontDestroyOnLoad();
}

void AdmobManager::Start() {
    const AdsConfig* config = AdsConfig::Get();
    AdmobService* service = Service();
    // Leaving here keeps the ids empty, which turns later requests into no-ops.
    if (!config || !service) return;
    bannerId_ = config->admobBannerId;
    interstitialId_ = config->admobInterstitialId;
    rewardedId_ = config->admobRewardedId;
    service->Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
    RequestBanner();
}

void AdmobManager::OnDestroy() {
    DestroyInterstitial();
    UnsubscribeRewarded();
}

// ---- banner

void AdmobManager::RequestBanner() {
    AdmobService* service = Service();
    if (!service || bannerId_.empty()) return;
    if (bannerView) bannerView->Destroy();  // one banner on screen, never a pile of them
    bannerView = service->CreateBannerView(bannerId_, AdmobService::AdSize::AdaptiveFullWidth,
                                           AdmobService::AdPosition::Bottom);
    // The service may return no view; the next request then simply starts afresh.
    if (!bannerView) return;
    bannerView->OnAdLoaded.AddListener(Handler(&AdmobManager::HandleAdLoaded));
    bannerView->OnAdFailedToLoad.AddListener(Handler(&AdmobManager::HandleAdFailedToLoad));
    bannerView->OnAdOpening.AddListener(Handler(&AdmobManager::HandleAdOpened));
    bannerView->OnAdClosed.AddListener(Handler(&AdmobManager::HandleAdClosed));
    bannerView->LoadAd({});
}

void AdmobManager::HandleAdLoaded() { engine::Log::Info("HandleAdLoaded event received"); }
void AdmobManager::HandleAdFailedToLoad(const AdmobService::AdError& error) {
    // Holds the latest failure only, and a later successful load does not clear it.
    lastestBannerError = error.Message;
    RequestBanner();
}
void AdmobManager::HandleAdOpened() { engine::Log::Info("HandleAdOpened event received"); }
void AdmobManager::HandleAdClosed() { engine::Log::Info("HandleAdClosed event received"); }

// ---- interstitial

void AdmobManager::RequestInterstitial(bool) {
    AdmobService* service = Service();
    // With no network the request is given up and no retry is scheduled. The next try comes from a
    // later call, such as ShowInterstitialAd finding nothing loaded.
    if (!service || interstitialId_.empty() || !engine::Application::IsNetworkReachable()) return;
    // Makes repeated requests harmless once an ad is loaded. After a close it relies on IsLoaded
    // being false for an ad already shown, or no new one would be made.
    if (interstitial && interstitial->IsLoaded()) return;
    DestroyInterstitial();  // a load still on its way is replaced, not doubled
    interstitial = service->CreateInterstitialAd(interstitialId_);
    if (!interstitial) return;
    interstitial->OnAdLoaded.AddListener(Handler(&AdmobManager::HandleOnAdLoaded));
    interstitial->OnAdFailedToLoad.AddListener(Handler(&AdmobManager::HandleOnAdFailedToLoad));
    interstitial->OnAdOpening.AddListener(Handler(&AdmobManager::HandleOnAdOpened));
    interstitial->OnAdClosed.AddListener(Handler(&AdmobManager::HandleOnAdClosed));
    // Loading comes after subscribing, so a result that arrives at once still reaches the
    // handlers.
    interstitial->LoadAd({});
}

void AdmobManager::UnsubscribeInterstitial() {
    if (!interstitial) return;
    interstitial->OnAdLoaded.RemoveAllListeners();
    interstitial->OnAdFailedToLoad.RemoveAllListeners();
    interstitial->OnAdOpening.RemoveAllListeners();
    interstitial->OnAdClosed.RemoveAllListeners();
}

void AdmobManager::DestroyInterstitial() {
    if (!interstitial) return;
    // Listeners go before Destroy, so an event raised by the destruction cannot reach
    // HandleOnAdClosed and request a new ad.
    UnsubscribeInterstitial();
    interstitial->Destroy();
    // Clearing the pointer makes a second call a no-op.
    interstitial.reset();
}

void AdmobManager::ShowInterstitialAd() {
    FirebaseManager::LogEvent(FirebaseManager::m_inter_attempt);
    // This flag is separate from the one in AdManager, so neither manager's pause holds back the
    // other.
    if (AdRewardTarget::IsAdFree() || isBlockInter) return;
    if (!interstitial || !interstitial->IsLoaded()) {
        // Only starts a load; the ad is not shown when it arrives, so the caller has to ask again.
        RequestInterstitial();
        return;
    }
    isBlockInter = true;
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = true;
    interstitial->Show();
}

void AdmobManager::HandleOnAdLoaded() { engine::Log::Info("HandleAdLoaded event received"); }

void AdmobManager::HandleOnAdFailedToLoad(const AdmobService::AdError& error) {
    lastedInterstitialError = error.Message;
    RequestInterstitial();
}

void AdmobManager::HandleOnAdOpened() {
    // Uses the same event names as AdManager, so displays from both managers are counted together.
    FirebaseManager::LogEvent(FirebaseManager::m_af_inters);
    engine::Attribution::SendEvent(AdManager::kAttributionInters);
    engine::Log::Info("HandleAdOpened event received");
}

void AdmobManager::HandleOnAdClosed() {
    UnsubscribeInterstitial();
    // The callback captures a bare this, so it depends on the link to this manager.
    engine::Tweens::DelayedCall(kInterstitialPauseSeconds, [this] { isBlockInter = false; }).SetLink(this);
    // Requested during the pause, so that an ad can be ready by the time the 45 s are over.
    RequestInterstitial();
}

// ---- rewarded

void AdmobManager::RequestRewarded() {
    AdmobService* service = Service();
    if (!service || rewardedId_.empty() || !engine::Application::IsNetworkReachable()) return;
    if (rewardedAd && rewardedAd->IsLoaded()) return;
    UnsubscribeRewarded();  // a load still on its way is replaced, not doubled
    // The assignment gives up this manager's share of the previous ad; unlike the interstitial, it
    // gets no Destroy call.
    rewardedAd = service->CreateRewardedAd(rewardedId_);
    if (!rewardedAd) return;
    rewardedAd->OnAdLoaded.AddListener(Handler(&AdmobManager::HandleRewardedAdLoaded));
    rewardedAd->OnAdFailedToLoad.AddListener(Handler(&AdmobManager::HandleRewardedAdFailedToLoad));
    rewardedAd->OnAdOpening.AddListener(Handler(&AdmobManager::HandleRewardedAdOpening));
    rewardedAd->OnAdFailedToShow.AddListener(Handler(&AdmobManager::HandleRewardedAdFailedToShow));
    rewardedAd->OnUserEarnedReward.AddListener(Handler(&AdmobManager::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.AddListener(Handler(&AdmobManager::HandleRewardedAdClosed));
    rewardedAd->LoadAd({});
}

// Leaves the pointer in place, so IsRewardReady can still be asked afterwards.
void AdmobManager::UnsubscribeRewarded() {
    if (!rewardedAd) return;
    rewardedAd->OnAdLoaded.RemoveAllListeners();
    rewardedAd->OnAdFailedToLoad.RemoveAllListeners();
    rewardedAd->OnAdOpening.RemoveAllListeners();
    rewardedAd->OnAdFailedToShow.RemoveAllListeners();
    rewardedAd->OnUserEarnedReward.RemoveAllListeners();
    rewardedAd->OnAdClosed.RemoveAllListeners();
}

bool AdmobManager::IsRewardReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdmobManager::ShowRewardAd() {
    // RewardType and CallbackFunc are left as they were; until a request has set them they are
    // DEFAULT and empty, which pays nothing.
    if (IsRewardReady()) rewardedAd->Show();
}

// An ad-free player is paid at once without an attempt being logged. When no ad is ready, a load
// is requested and the callback is dropped uncalled, so the caller must ask again.
void AdmobManager::ShowRewardAd(ADRewardConfig _rewardType, std::function<void(bool)> callback) {
    if (AdRewardTarget::IsAdFree()) {
        CallbackFunc = std::move(callback);
        RewardType = _rewardType;
        if (CallbackFunc) CallbackFunc(true);
        AdRewardTarget::Grant(RewardType);
        return;
    }
    FirebaseManager::LogEvent(FirebaseManager::m_reward_attempt);
    if (!IsRewardReady()) {
        RequestRewarded();
        return;
    }
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = true;
    // Both fields are set before Show, because HandleUserEarnedReward reads them whenever the
    // reward comes.
    CallbackFunc = std::move(callback);
    RewardType = _rewardType;
    rewardedAd->Show();
}

void AdmobManager::HandleRewardedAdLoaded() { RequestInterstitial(); }

void AdmobManager::HandleRewardedAdFailedToLoad(const AdmobService::AdError& error) {
    lastestRewardedVideoError = error.Message;
    RequestRewarded();
}

void AdmobManager::HandleRewardedAdOpening() {
    FirebaseManager::LogEvent(FirebaseManager::m_af_reward);
    engine::Attribution::SendEvent(AdManager::kAttributionRewarded);
}

void AdmobManager::HandleRewardedAdFailedToShow(const AdmobService::AdError&) {
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = false;  // nothing was shown: no return to skip
}

void AdmobManager::HandleUserEarnedReward(const AdmobService::Reward&) {
    // The callback runs before the grant, as on the ad-free path. The grant does not wait for the
    // ad to close, unlike in AdManager.
    if (CallbackFunc) CallbackFunc(true);
    AdRewardTarget::Grant(RewardType);
}

// Runs whether or not the reward was earned; closing early grants nothing and calls no callback.
void AdmobManager::HandleRewardedAdClosed() { RequestRewarded(); }
