#pragma once
// Shows an app-open ad each time the player comes back to the game from the background. One
// ad is kept loaded ahead, from the first unit of ListID that delivers (failed units are
// tried in turn, round and round). The return that follows one of the game's own
// full-screen ads is skipped once (isBlockGoogleOpenAdsOnce).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "common/SingletonStatics.h"
#include "services/AppOpenAdService.h"

class AppOpenAdsManager : public MonoSingleton<AppOpenAdsManager> {
    static bool& RunFlag() {
        static bool flag = (SingletonStatics::Register([] { flag = false; }), false);
        return flag;
    }

public:
    using AppOpenAd = engine::AppOpenAdService::AppOpenAd;

    AppOpenAdsManager();

    std::vector<std::string> ListID;
    // Every run of the app starts with it off.
    static inline bool& isBlockGoogleOpenAdsOnce = RunFlag();
    std::shared_ptr<AppOpenAd> ad;
    bool isShowingAd = false;
    std::int32_t IdIndex = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void LoadAd();
    void LoadAdAndShow();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const { return ad != nullptr; }

private:
    void Load(bool showWhenLoaded);
    void OnLoaded(std::shared_ptr<AppOpenAd> loaded, const engine::AppOpenAdService::AdError* error, bool show);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const engine::AppOpenAdService::AdError& error);
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const engine::AppOpenAdService::AdValue& value);

    std::weak_ptr<AppOpenAd> showRequested_;  // asked to show, not yet presented
};
