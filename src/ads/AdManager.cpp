/*
 * Loads and shows banner, interstitial and rewarded advertisements through the mediation service,
 * and turns the end of a rewarded one into a grant or a move to the next level. Start waits for
 * the service's initialised event, whose handler subscribes to the formats and asks for the first
 * advertisements. From then on events drive the loading: a failed load is retried after a growing
 * delay, and a close asks for the next one. isBlockInter keeps interstitials apart, while
 * CallbackFunc, RewardType and isEarnedReward carry one rewarded request from its show to its
 * close.
 */
#include "ads/AdManager.h"

#include <algorithm>

#include "ads/AdRewardTarget.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "ads/FirebaseManager.h"
#include "services/NoAdNetwork.h"

using engine::MediationService;

// Each handler holds the manager weakly: the service may outlive it.
template <class... A>
auto AdManager::Handler(void (AdManager::*fn)(A...)) {
    // The weak reference is resolved at each event, so an event that comes after the manager is
    // gone does nothing. The parameter types are those of the method, so reference parameters are
    // passed on as references.
    return [self = engine::Ref<AdManager>(this), fn](A... args) {
        if (AdManager* m = self.Get()) (m->*fn)(args...);
    };
}

// Looked up on each use and null when no service is installed, so callers test the result.
MediationService* AdManager::Sdk() const { return engine::Engine::Current().services().Get<MediationService>(); }

// Doubles the wait with each failure in a row. The load-failed handlers raise their counter before
// calling, so the first waits are 2, 4 and 8 seconds, up to the clamp, which also bounds the
// shift. A successful load sets the counter back to 0.
float AdManager::RetryDelay(int attempts) {
    return static_cast<float>(1 << std::clamp(attempts, 0, kMaxBackoffExponent));
}

// Callers capture `this` plainly and rely on the link, which ties the delayed call to this
// manager. Load retries pass false for `realtime`; the interstitial pause and the grant delays
// pass true.
void AdManager::After(float seconds, bool realtime, std::function<void()> fn) {
    engine::Tweens::DelayedCall(seconds, std::move(fn), realtime).SetLink(this);
}

// If this returns early, sdkInitialized_ stays false, and that flag keeps every later load and
// show from reaching a service.
void AdManager::Start() {
    const AdsConfig* config = AdsConfig::Get();
    if (!config) return;  // already reported; nothing ever loads
    bannerAdUnitId = config->bannerAdUnitId;
    InterstitialUnitId = config->interstitialAdUnitId;
    RewardAdUnitId = config->rewardedAdUnitId;
    sdkKey_ = config->sdkKey;

    MediationService* sdk = Sdk();
    if (!sdk) {
        if (engine::Engine::Current().services().Get<engine::NoAdNetwork>()) return;  // a build without ads
        engine::Log::Warning("Ads: no mediation service is installed; ads are off");
        return;
    }
    // Added before InitializeSdk, so the event is not missed even if it fires during that call.
    sdk->OnSdkInitializedEvent.AddListener(Handler(&AdManager::OnSdkInitialized));
    sdk->SetSdkKey(sdkKey_);
    sdk->SetUserId(kUserId);
    sdk->InitializeSdk();
}

void AdManager::OnSdkInitialized() {
    // A second event would add all the listeners again, and each paid impression would then be
    // logged twice.
    if (sdkInitialized_) return;
    // Has to be set before the three calls below, because LoadInterstitial and LoadRewardedAd do
    // nothing while it is false.
    sdkInitialized_ = true;
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

// ---- banner

void AdManager::InitializeBannerAds() {
    MediationService* sdk = Sdk();
    if (!sdk) return;
    // Shown to every player; the banner's own events need no handling.
    sdk->CreateBanner(bannerAdUnitId, MediationService::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(bannerAdUnitId, {0, 0, 0, 1});
    sdk->ShowBanner(bannerAdUnitId);
}

void AdManager::ShowBanner() {
    if (MediationService* sdk = Sdk(); sdk && sdkInitialized_) sdk->ShowBanner(bannerAdUnitId);
}

// A call before the SDK is ready is not remembered; InitializeBannerAds shows the banner once it
// is.
void AdManager::HideBanner() {
    if (MediationService* sdk = Sdk(); sdk && sdkInitialized_) sdk->HideBanner(bannerAdUnitId);
}

// ---- interstitial

void AdManager::InitializeInterstitialAds() {
    MediationService* sdk = Sdk();
    if (!sdk) return;
    auto& e = sdk->Interstitial;
    e.OnAdLoadedEvent.AddListener(Handler(&AdManager::OnInterstitialLoadedEvent));
    e.OnAdLoadFailedEvent.AddListener(Handler(&AdManager::OnInterstitialLoadFailedEvent));
    e.OnAdDisplayedEvent.AddListener(Handler(&AdManager::OnInterstitialDisplayedEvent));
    e.OnAdClickedEvent.AddListener(Handler(&AdManager::OnInterstitialClickedEvent));
    e.OnAdHiddenEvent.AddListener(Handler(&AdManager::OnInterstitialHiddenEvent));
    e.OnAdDisplayFailedEvent.AddListener(Handler(&AdManager::OnInterstitialDisplayFailedEvent));
    // Every paid impression of every format, once per format.
    sdk->Interstitial.OnAdRevenuePaidEvent.AddListener(Handler(&AdManager::OnAdRevenuePaidEvent));
    // The other formats are subscribed here and nowhere else. Adding the same handler in
    // InitializeRewardedAds too would log each rewarded impression twice.
    sdk->Rewarded.OnAdRevenuePaidEvent.AddListener(Handler(&AdManager::OnAdRevenuePaidEvent));
    sdk->Banner.OnAdRevenuePaidEvent.AddListener(Handler(&AdManager::OnAdRevenuePaidEvent));
    sdk->MRec.OnAdRevenuePaidEvent.AddListener(Handler(&AdManager::OnAdRevenuePaidEvent));
    // Comes after the listeners, so the answer to this first load finds them in place.
    LoadInterstitial();
}

void AdManager::LoadInterstitial() {
    if (MediationService* sdk = Sdk(); sdk && sdkInitialized_) sdk->LoadInterstitial(InterstitialUnitId);
}

// The attempt is logged even when nothing is shown. An advertisement that is not ready is simply
// skipped and no load is asked for here, since the failure and close handlers keep loading going.
void AdManager::ShowInterstitial() {
    FirebaseManager::LogEvent(FirebaseManager::m_inter_attempt);
    MediationService* sdk = Sdk();
    if (AdRewardTarget::IsAdFree() || isBlockInter || !sdk || !sdkInitialized_ ||
        !sdk->IsInterstitialReady(InterstitialUnitId)) {
        return;
    }
    // Both flags are set before the show, so a failure reported from inside that call can still
    // clear them.
    isBlockInter = true;
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = true;
    sdk->ShowInterstitial(InterstitialUnitId);
}

void AdManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttemptInter = 0; }

void AdManager::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo&) {
    ++retryAttemptInter;
    After(RetryDelay(retryAttemptInter), false, [this] { LoadInterstitial(); });
}

void AdManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    FirebaseManager::LogEvent(FirebaseManager::m_af_inters);
    engine::Attribution::SendEvent(kAttributionInters);
}

void AdManager::OnInterstitialDisplayFailedEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    // Nothing was shown, so nothing will close: lift the pause now, or no interstitial
    // would ever show again in this run; and the app never left, so the next genuine
    // return must show its app-open advertisement.
    isBlockInter = false;
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = false;
    LoadInterstitial();
}

void AdManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

void AdManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    // The pause runs from the close, not from the show, and the next advertisement is loaded in
    // the meantime.
    After(kInterstitialPauseSeconds, true, [this] { isBlockInter = false; });
    LoadInterstitial();
}

// ---- rewarded

void AdManager::InitializeRewardedAds() {
    MediationService* sdk = Sdk();
    if (!sdk) return;
    auto& e = sdk->Rewarded;
    e.OnAdLoadedEvent.AddListener(Handler(&AdManager::OnRewardedAdLoadedEvent));
    e.OnAdLoadFailedEvent.AddListener(Handler(&AdManager::OnRewardedAdLoadFailedEvent));
    e.OnAdDisplayedEvent.AddListener(Handler(&AdManager::OnRewardedAdDisplayedEvent));
    e.OnAdClickedEvent.AddListener(Handler(&AdManager::OnRewardedAdClickedEvent));
    e.OnAdHiddenEvent.AddListener(Handler(&AdManager::OnRewardedAdHiddenEvent));
    e.OnAdDisplayFailedEvent.AddListener(Handler(&AdManager::OnRewardedAdDisplayFailedEvent));
    e.OnAdReceivedRewardEvent.AddListener(Handler(&AdManager::OnRewardedAdReceivedRewardEvent));
    // Its own revenue event is already counted by the paid-impression handler.
    LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
    if (MediationService* sdk = Sdk(); sdk && sdkInitialized_) sdk->LoadRewardedAd(RewardAdUnitId);
}

// True only if a service exists, which is why ShowRewardedAd can use Sdk() without a test of its
// own.
bool AdManager::IsRewardReady() const {
    MediationService* sdk = Sdk();
    return sdk && sdkInitialized_ && sdk->IsRewardedAdReady(RewardAdUnitId);
}

// For an ad-free player the callback and the grant follow at once, with no delay and no attempt
// logged. Otherwise the callback runs when the reward is reported and the grant comes after the
// close. The callback is only ever called with true: nothing here calls it for a declined or
// failed advertisement.
void AdManager::ShowRewardedAd(ADRewardConfig _rewardType, std::function<void(bool)> callback) {
    if (AdRewardTarget::IsAdFree()) {
        CallbackFunc = std::move(callback);
        RewardType = _rewardType;
        if (CallbackFunc) CallbackFunc(true);
        AdRewardTarget::Grant(RewardType);
        return;
    }
    FirebaseManager::LogEvent(FirebaseManager::m_reward_attempt);
    if (!IsRewardReady()) {
        // The request is dropped, not queued: its callback is not stored, and the player has to
        // ask again once the load has finished.
        LoadRewardedAd();
        return;
    }
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = true;
    // Stored before the show, so the request is in place whenever the service answers.
    CallbackFunc = std::move(callback);
    RewardType = _rewardType;
    Sdk()->ShowRewardedAd(RewardAdUnitId);
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttemptReward = 0; }

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
    ++retryAttemptReward;
    After(RetryDelay(retryAttemptReward), false, [this] { LoadRewardedAd(); });
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    FirebaseManager::LogEvent(FirebaseManager::m_af_reward);
    engine::Attribution::SendEvent(kAttributionRewarded);
}

void AdManager::OnRewardedAdDisplayFailedEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    LoadRewardedAd();
    AppOpenAdsManager::isBlockGoogleOpenAdsOnce = false;  // the app never left: no return to skip
    // Nothing was shown, so no close will come: an offer from the result screen (which is
    // already hidden) goes on as if declined, or the player would sit on a won, empty board.
    isEarnedReward = false;
    MoveOnFromDeclinedOffer(RewardType);
}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Only marks the reward as earned; the grant is left to OnRewardedAdHiddenEvent. The mark has to
// be set before that event, which otherwise takes the offer for a declined one.
void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Reward&, const AdInfo&) {
    if (CallbackFunc) CallbackFunc(true);
    isEarnedReward = true;
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    LoadRewardedAd();
    // Copied so that a new request made during the delay cannot change what is granted for this
    // one.
    ADRewardConfig type = RewardType;
    if (isEarnedReward) {
        // Cleared at once, or the next advertisement would count as earned even if the player
        // closed it early.
        isEarnedReward = false;
        After(kGrantDelaySeconds, true, [type] { AdRewardTarget::Grant(type); });
        return;
    }
    MoveOnFromDeclinedOffer(type);
}

void AdManager::MoveOnFromDeclinedOffer(ADRewardConfig type) {
    // Declined offers from the result screen leave the player on a won, empty board: go on
    // to the next level. A skin claimed in the shop (shop visible) keeps the player there.
    AdRewardTarget* target = AdRewardTarget::Current();
    // Without a current target a declined skin does nothing. The other kinds, such as R_UNDO or
    // R_ADD_CAGE, leave the player where they are.
    bool declinedSkinFromResult = type == ADRewardConfig::R_SKIN && target && !target->IsShopVisible();
    if (declinedSkinFromResult || type == ADRewardConfig::R_UNDOX3) {
        After(kGrantDelaySeconds, true, [] {
            // Looked up again, because the target may have gone or been replaced during the delay.
            if (AdRewardTarget* t = AdRewardTarget::Current()) t->SkipLevel();
        });
    }
}

// ---- paid impressions

void AdManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    // Platform and currency are fixed here, while the other values are passed on as the service
    // reports them.
    engine::Analytics::LogEvent(m_ad_impression, {
                                                     {"ad_platform", std::string("AppLovin")},
                                                     {"ad_source", adInfo.NetworkName},
                                                     {"ad_unit_name", adInfo.AdUnitIdentifier},
                                                     {"ad_format", adInfo.AdFormat},
                                                     {"value", adInfo.Revenue},
                                                     {"currency", std::string("USD")},
                                                 });
}
