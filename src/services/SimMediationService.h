/*
 * Declares a mediation service that keeps its state per ad unit: one map of slots for
 * interstitials, one for rewarded ads and one of banner states. The public calls change these
 * entries or start loads on the shared network simulator, whose answers update the entries and
 * raise the events inherited from the base class.
 */
#pragma once
// Desktop simulator of the mediation service. Loads fill, fail or hang as the settings say;
// shown ads are overlays built from engine widgets; each display earns a small made-up
// revenue. Any key and unit identifier of the right form is accepted.

#include <map>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "services/MediationService.h"
#include "services/SimAdNetwork.h"

namespace engine {

class SimAdOverlay;
class SimBannerStrip;

// Must be owned by a shared_ptr: the callbacks hold weak_from_this(), and without such an owner
// they would find nothing to lock and quietly do nothing.
class SimMediationService : public MediationService, public std::enable_shared_from_this<SimMediationService> {
public:
    static constexpr float kInitSeconds = 0.3f;
    static constexpr float kBannerRefreshSeconds = 30;

    explicit SimMediationService(std::shared_ptr<SimAdNetwork> network);

    void SetSdkKey(const std::string& sdkKey) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    bool initialized() const { return initialized_; }

private:
    // The life of one unit: loading, then ready, then showing, then idle again. Ready and showing
    // can both be true, when the next ad was loaded while the current one is still open.
    struct Fullscreen {
        bool loading = false;
        bool ready = false;
        bool showing = false;
    };
    // What was asked for and what was loaded are kept apart; the strip is visible only when shown
    // and loaded are both true. As shown starts false, a new banner loads out of sight until
    // ShowBanner.
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color color{0, 0, 0, 1};
        bool loading = false;
        // Stays true after the first fill, even if a later reload fails.
        bool loaded = false;
        bool shown = false;
        bool paid = false;  // this load's impression was reported
        Ref<SimBannerStrip> strip;
    };

    bool CheckUnit(const std::string& adUnitId, const char* what) const;
    void Load(std::map<std::string, Fullscreen>& slots, InterstitialEvents& events, const std::string& adUnitId,
              const char* format);
    void Show(std::map<std::string, Fullscreen>& slots, InterstitialEvents& events, const std::string& adUnitId,
              bool rewarded);
    void LoadBanner(const std::string& adUnitId);
    void RefreshBanner(const std::string& adUnitId);
    AdInfo Info(const std::string& adUnitId, const char* format) const;

    std::shared_ptr<SimAdNetwork> network_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    // Keyed by unit identifier. A missing entry means the unit was never validly loaded, which the
    // ready checks treat as not ready.
    std::map<std::string, Fullscreen> interstitials_, rewarded_;
    std::map<std::string, BannerState> banners_;
};

}  // namespace engine
