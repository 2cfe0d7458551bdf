#pragma once
// The Google AdMob app-open ads service: loads a full-screen advertisement for an ad unit
// and hands it over through a completion callback; the advertisement is shown by the game.
// Callbacks and events come on the main thread, never from inside the call that caused them.

#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"
#include "services/AdmobService.h"

namespace engine {

class AppOpenAdService {
public:
    using AdRequest = AdmobService::AdRequest;
    using AdError = AdmobService::AdError;
    using AdValue = AdmobService::AdValue;
    enum class ScreenOrientation { Portrait, Landscape };

    class AppOpenAd {
    public:
        virtual ~AppOpenAd() = default;
        virtual void Show() = 0;
        Event<> OnAdFullScreenContentClosed;
        Event<const AdError&> OnAdFullScreenContentFailed;
        Event<> OnAdFullScreenContentOpened;
        Event<> OnAdImpressionRecorded;
        Event<const AdValue&> OnAdPaid;
    };

    // Exactly one of the two arguments is set.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    virtual ~AppOpenAdService() = default;
    virtual void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                      LoadCallback callback) = 0;
};

}  // namespace engine
