#pragma once
// The one place through which the game shows mediation ads: the bottom banner, interstitials
// between levels and rewarded ads that pay for extras. It pays the rewards itself, through
// the AdRewardTarget, 0.2 s (real time) after a rewarded ad closed with its reward earned.
// Interstitials are spaced by a 45 s real-time pause after each one closes; failed loads are
// retried after 2, 4, ... 64 s of game time; an ad-free player gets rewards without ads.

#include <cstdint>
#include <functional>
#include <string>

#include "ads/ADRewardConfig.h"
#include "common/MonoSingleton.h"
#include "services/MediationService.h"

class AdManager : public MonoSingleton<AdManager> {
public:
    static constexpr float kInterstitialPauseSeconds = 45;
    static constexpr float kGrantDelaySeconds = 0.2f;
    static constexpr int kMaxBackoffExponent = 6;
    static inline const std::string kUserId = "USER_ID";
    static inline const std::string m_ad_impression = "ad_impression";
    static inline const std::string kAttributionInters = "af_inters";
    static inline const std::string kAttributionRewarded = "af_rewarded";

    std::string bannerAdUnitId;
    std::string InterstitialUnitId;
    std::string RewardAdUnitId;
    ADRewardConfig RewardType = ADRewardConfig::DEFAULT;
    std::function<void(bool)> CallbackFunc;
    std::int32_t retryAttemptReward = 0;
    std::int32_t retryAttemptInter = 0;
    bool isBlockInter = false;
    bool isEarnedReward = false;

    void Start() override;

    void ShowRewardedAd(ADRewardConfig _rewardType, std::function<void(bool)> callback);
    bool IsRewardReady() const;
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowBanner();
    void HideBanner();

    // Seconds before the next load after `attempts` consecutive failures: 2^min(6, attempts).
    static float RetryDelay(int attempts);
    bool IsSdkInitialized() const { return sdkInitialized_; }

private:
    // After a declined (or never shown) claim offer from the result screen: the next level.
    void MoveOnFromDeclinedOffer(ADRewardConfig type);
    using AdInfo = engine::MediationService::AdInfo;
    using ErrorInfo = engine::MediationService::ErrorInfo;
    using Reward = engine::MediationService::Reward;

    engine::MediationService* Sdk() const;
    template <class... A>
    auto Handler(void (AdManager::*fn)(A...));

    void OnSdkInitialized();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Reward& reward, const AdInfo& adInfo);

    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    // Runs `fn` after `seconds`; game time for load retries, real time otherwise.
    void After(float seconds, bool realtime, std::function<void()> fn);

    bool sdkInitialized_ = false;
    std::string sdkKey_;
};
