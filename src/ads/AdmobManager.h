#pragma once
// A second ad manager on the AdMob service: banner, interstitials and rewarded ads with the
// same reward purposes and events as AdManager. Nothing in the game asks it for ads; when an
// object of it is in the scene it sets the service up and keeps one ad of each kind loaded.
// Failed loads are retried at once.

#include <functional>
#include <memory>
#include <string>

#include "ads/ADRewardConfig.h"
#include "common/MonoSingleton.h"
#include "services/AdmobService.h"

class AdmobManager : public MonoSingleton<AdmobManager> {
public:
    static constexpr float kInterstitialPauseSeconds = 45;

    std::shared_ptr<engine::AdmobService::BannerView> bannerView;
    std::shared_ptr<engine::AdmobService::InterstitialAd> interstitial;
    std::shared_ptr<engine::AdmobService::RewardedAd> rewardedAd;
    ADRewardConfig RewardType = ADRewardConfig::DEFAULT;
    std::function<void(bool)> CallbackFunc;
    bool isBlockInter = false;
    std::string lastestRewardedVideoError;
    std::string lastedInterstitialError;
    std::string lastestBannerError;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void RequestInterstitial(bool isLoadAgain = false);
    void RequestRewarded();
    bool IsRewardReady() const;
    void ShowInterstitialAd();
    void ShowRewardAd();
    void ShowRewardAd(ADRewardConfig _rewardType, std::function<void(bool)> callback);
    void DestroyInterstitial();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const engine::AdmobService::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    // Interstitial events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::AdmobService::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    // Rewarded events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdmobService::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdmobService::AdError& error);
    void HandleUserEarnedReward(const engine::AdmobService::Reward& reward);
    void HandleRewardedAdClosed();

private:
    engine::AdmobService* Service() const;
    template <class... A>
    auto Handler(void (AdmobManager::*fn)(A...));
    void UnsubscribeInterstitial();
    void UnsubscribeRewarded();

    std::string bannerId_, interstitialId_, rewardedId_;
};
