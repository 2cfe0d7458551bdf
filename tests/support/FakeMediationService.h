#pragma once
// Test double of the mediation service: records every call in order ("LoadInterstitial
// <unit>", ...), answers readiness from flags the test sets, and leaves every event to the
// test (the events are public; the Fire helpers fill in an ad information record).

#include <string>
#include <vector>

#include "services/MediationService.h"

namespace engine {

class FakeMediationService : public MediationService {
public:
    void SetSdkKey(const std::string& sdkKey) override { Record("SetSdkKey", sdkKey); }
    void SetUserId(const std::string& userId) override { Record("SetUserId", userId); }
    void InitializeSdk() override { Record("InitializeSdk", ""); }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override {
        Record("CreateBanner", adUnitId);
        bannerPosition = position;
    }
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override {
        Record("SetBannerBackgroundColor", adUnitId);
        bannerColor = color;
    }
    void ShowBanner(const std::string& adUnitId) override { Record("ShowBanner", adUnitId); }
    void HideBanner(const std::string& adUnitId) override { Record("HideBanner", adUnitId); }

    void LoadInterstitial(const std::string& adUnitId) override { Record("LoadInterstitial", adUnitId); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    // A shown ad is used up, as with the real service.
    void ShowInterstitial(const std::string& adUnitId) override {
        Record("ShowInterstitial", adUnitId);
        interstitialReady = false;
    }

    void LoadRewardedAd(const std::string& adUnitId) override { Record("LoadRewardedAd", adUnitId); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& adUnitId) override {
        Record("ShowRewardedAd", adUnitId);
        rewardedReady = false;
    }

    // How many calls of this operation were made (any argument).
    int Count(const std::string& op) const;
    // The calls of one operation, as "op arg".
    std::vector<std::string> CallsOf(const std::string& op) const;
    static AdInfo Info(const std::string& adUnitId, const std::string& format, double revenue = 0.01,
                       const std::string& network = "FakeNetwork");

    void FireInitialized() { OnSdkInitializedEvent.Invoke(); }
    // Loaded or failed, for an interstitial (rewarded: false) or a rewarded ad; a loaded one
    // also becomes ready.
    void FireLoaded(bool rewarded, const std::string& adUnitId);
    void FireLoadFailed(bool rewarded, const std::string& adUnitId, int code = 204);
    void FireDisplayed(bool rewarded, const std::string& adUnitId);
    void FireDisplayFailed(bool rewarded, const std::string& adUnitId);
    void FireHidden(bool rewarded, const std::string& adUnitId);
    void FireReward(const std::string& adUnitId);

    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;
    BannerPosition bannerPosition = BannerPosition::TopCenter;
    Color bannerColor{1, 1, 1, 0};

private:
    void Record(const std::string& op, const std::string& arg) { calls.push_back(arg.empty() ? op : op + " " + arg); }
    InterstitialEvents& Of(bool rewarded) { return rewarded ? Rewarded : Interstitial; }
};

}  // namespace engine
