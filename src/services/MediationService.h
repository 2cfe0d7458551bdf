#pragma once
// The ad mediation service (AppLovin MAX): SDK set-up, a banner, interstitials and rewarded
// advertisements. Events are raised on the main thread, never from inside the call that
// caused them (a load or show answers on a later frame at the earliest).

#include <string>

#include "platform/Event.h"
#include "platform/Math.h"

namespace engine {

class MediationService {
public:
    struct AdInfo {
        std::string NetworkName;
        std::string AdUnitIdentifier;
        std::string AdFormat;  // "BANNER", "INTER", "REWARDED", "MREC"
        double Revenue = 0;    // in US dollars
    };
    struct ErrorInfo {
        int Code = 0;
        std::string Message;
    };
    struct Reward {
        std::string Label;
        int Amount = 0;
    };
    enum class BannerPosition { TopCenter, BottomCenter };

    template <class... A>
    using AdEvent = Event<const std::string& /*adUnitId*/, A...>;

    struct InterstitialEvents {
        AdEvent<const AdInfo&> OnAdLoadedEvent;
        AdEvent<const ErrorInfo&> OnAdLoadFailedEvent;
        AdEvent<const AdInfo&> OnAdDisplayedEvent;
        AdEvent<const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        AdEvent<const AdInfo&> OnAdClickedEvent;
        AdEvent<const AdInfo&> OnAdHiddenEvent;
        AdEvent<const AdInfo&> OnAdRevenuePaidEvent;
    };
    struct RewardedEvents : InterstitialEvents {
        AdEvent<const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
    };
    // Banners and medium rectangles.
    struct AdViewEvents {
        AdEvent<const AdInfo&> OnAdLoadedEvent;
        AdEvent<const ErrorInfo&> OnAdLoadFailedEvent;
        AdEvent<const AdInfo&> OnAdClickedEvent;
        AdEvent<const AdInfo&> OnAdRevenuePaidEvent;
        AdEvent<const AdInfo&> OnAdExpandedEvent;
        AdEvent<const AdInfo&> OnAdCollapsedEvent;
    };

    virtual ~MediationService() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void InitializeSdk() = 0;
    Event<> OnSdkInitializedEvent;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    InterstitialEvents Interstitial;
    RewardedEvents Rewarded;
    AdViewEvents Banner;
    AdViewEvents MRec;
};

}  // namespace engine
