#pragma once
// The Google AdMob ads service: banner, interstitial and rewarded advertisements as ad
// objects that the game creates, loads, shows and destroys. Events are raised on the main
// thread, never from inside the call that caused them.

#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace engine {

class AdmobService {
public:
    struct AdRequest {};  // the default request; the game never sets targeting
    struct AdError {
        int Code = 0;
        std::string Message;
    };
    // A paid event's value: ISO currency code and the amount in micros.
    struct AdValue {
        std::string CurrencyCode;
        long long Value = 0;
    };
    struct Reward {
        std::string Type;
        double Amount = 0;
    };
    enum class AdSize { Banner, AdaptiveFullWidth };
    enum class AdPosition { Top, Bottom };

    class BannerView {
    public:
        virtual ~BannerView() = default;
        virtual void LoadAd(const AdRequest& request) = 0;  // shown as soon as it has loaded
        virtual void Hide() = 0;
        virtual void Show() = 0;
        virtual void Destroy() = 0;
        Event<> OnAdLoaded;
        Event<const AdError&> OnAdFailedToLoad;
        Event<> OnAdOpening;
        Event<> OnAdClosed;
    };

    class InterstitialAd {
    public:
        virtual ~InterstitialAd() = default;
        virtual void LoadAd(const AdRequest& request) = 0;
        virtual bool IsLoaded() const = 0;
        virtual void Show() = 0;
        virtual void Destroy() = 0;
        Event<> OnAdLoaded;
        Event<const AdError&> OnAdFailedToLoad;
        Event<> OnAdOpening;
        Event<> OnAdClosed;
    };

    class RewardedAd {
    public:
        virtual ~RewardedAd() = default;
        virtual void LoadAd(const AdRequest& request) = 0;
        virtual bool IsLoaded() const = 0;
        virtual void Show() = 0;
        Event<> OnAdLoaded;
        Event<const AdError&> OnAdFailedToLoad;
        Event<> OnAdOpening;
        Event<> OnAdClosed;
        Event<const AdError&> OnAdFailedToShow;
        Event<const Reward&> OnUserEarnedReward;
    };

    virtual ~AdmobService() = default;
    // Completion is reported once the SDK is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace engine
