/*
 * Keeps one app-open ad loaded and shows it when the app returns to the foreground. Awake starts
 * the first load, and the service answers through OnLoaded, which stores the ad or moves on to
 * another unit. ShowAdIfAvailable attaches the handlers and shows the ad; closing it, or failing
 * to present it, drops the ad and starts the next load, which closes the circle. The ad pointer,
 * isShowingAd and showRequested_ together decide whether a show may start.
 */
#include "ads/AppOpenAdsManager.h"

#include "ads/AdsConfig.h"
#include "ads/FirebaseManager.h"

using engine::AppOpenAdService;

namespace {
AppOpenAdService* Service() { return engine::Engine::Current().services().Get<AppOpenAdService>(); }
}  // namespace

AppOpenAdsManager::AppOpenAdsManager() {
    // Without a configuration ListID stays empty, which Load takes to mean that ads are off.
    if (const AdsConfig* config = AdsConfig::Get()) ListID = config->appOpenIds;
}

void AppOpenAdsManager::Awake() {
    MonoSingleton<AppOpenAdsManager>::Awake();
    // A duplicate must not start a load of its own.
    if (IsDuplicate()) return;
    LoadAd();
}

void AppOpenAdsManager::OnApplicationPause(bool paused) {
    if (paused) return;
    if (isBlockGoogleOpenAdsOnce) {
        // The block is used up by a single return, so the next return shows an ad again.
        isBlockGoogleOpenAdsOnce = false;
        return;
    }
    ShowAdIfAvailable();
}

void AppOpenAdsManager::LoadAd() { Load(false); }

void AppOpenAdsManager::LoadAdAndShow() { Load(true); }

void AppOpenAdsManager::Load(bool showWhenLoaded) {
    AppOpenAdService* service = Service();
    if (!service || ListID.empty()) return;  // ads are off
    // ListID and IdIndex are public and may change between loads, so the index is brought back
    // into range before it is used.
    if (IdIndex < 0 || IdIndex >= static_cast<std::int32_t>(ListID.size())) IdIndex = 0;
    service->Load(ListID[IdIndex], AppOpenAdService::ScreenOrientation::Portrait, AppOpenAdService::AdRequest{},
                  [self = engine::Ref<AppOpenAdsManager>(this), showWhenLoaded](std::shared_ptr<AppOpenAd> loaded,
                                                                                const AppOpenAdService::AdError* error) {
                      // The manager is looked up again when the answer arrives; if it is gone by
                      // then, the answer is dropped.
                      if (AppOpenAdsManager* m = self.Get()) m->OnLoaded(std::move(loaded), error, showWhenLoaded);
                  });
}

void AppOpenAdsManager::OnLoaded(std::shared_ptr<AppOpenAd> loaded, const AppOpenAdService::AdError* error, bool show) {
    if (error || !loaded) {
        engine::Log::Info("Failed to load the ad. (reason: " + (error ? error->Message : std::string("no ad")) + ")");
        // A failed load-and-show ends here: it neither changes the unit nor tries again.
        if (show) return;
        // With three units the index goes 0, 1, 2 and back to 0.
        IdIndex = (IdIndex + 1) % static_cast<std::int32_t>(ListID.size());
        LoadAd();
        return;
    }
    // After a success the next load starts again from the first unit, the preferred one.
    IdIndex = 0;
    ad = std::move(loaded);
    if (show) ShowAdIfAvailable();
}

void AppOpenAdsManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd) return;
    // A show already asked of this ad is still on its way: one request per ad.
    if (showRequested_.lock() == ad) return;
    // The weak pointer does not keep the ad alive. Once that ad is gone lock() gives null, which
    // cannot equal the non-null ad checked above, so a new ad gets through.
    showRequested_ = ad;
    auto self = engine::Ref<AppOpenAdsManager>(this);
    // Wraps a handler of any signature as a listener that holds the manager reference and not the
    // ad, so the ad does not own itself through its listeners.
    auto bind = [self](auto fn) {
        return [self, fn](const auto&... args) {
            if (AppOpenAdsManager* m = self.Get()) (m->*fn)(args...);
        };
    };
    // The listeners go on before Show so that no event it raises is missed, and the guard above
    // keeps them from being added twice to one ad.
    ad->OnAdFullScreenContentClosed.AddListener(bind(&AppOpenAdsManager::HandleAdDidDismissFullScreenContent));
    ad->OnAdFullScreenContentFailed.AddListener(bind(&AppOpenAdsManager::HandleAdFailedToPresentFullScreenContent));
    ad->OnAdFullScreenContentOpened.AddListener(bind(&AppOpenAdsManager::HandleAdDidPresentFullScreenContent));
    ad->OnAdImpressionRecorded.AddListener(bind(&AppOpenAdsManager::HandleAdDidRecordImpression));
    ad->OnAdPaid.AddListener(bind(&AppOpenAdsManager::HandlePaidEvent));
    ad->Show();
}

void AppOpenAdsManager::HandleAdDidPresentFullScreenContent() {
    FirebaseManager::LogEvent(FirebaseManager::m_af_AOA);
    engine::Log::Info("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdsManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::Info("Closed app open ad");
    ad = nullptr;
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdsManager::HandleAdFailedToPresentFullScreenContent(const AppOpenAdService::AdError& error) {
    engine::Log::Info("Failed to present the ad (reason: " + error.Message + ")");
    // Were the failed ad kept, showRequested_ would still match it and every later show would be
    // refused.
    ad = nullptr;
    LoadAd();
}

void AppOpenAdsManager::HandleAdDidRecordImpression() { engine::Log::Info("Recorded ad impression"); }

void AppOpenAdsManager::HandlePaidEvent(const AppOpenAdService::AdValue& value) {
    engine::Log::Info("Received paid event. (currency: " + value.CurrencyCode + ", value: " + std::to_string(value.Value));
}
