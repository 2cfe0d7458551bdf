/*
 * Simulates app-open ads: a load answers its callback with either a new ad object or an error, and
 * that object can be shown once. The ad's events are posted to the shared network simulator and
 * are dropped if the caller has let go of the ad by then, so the caller must keep it while it is
 * on screen.
 */
#include "services/SimAppOpenAdService.h"

#include "services/AdIdFormat.h"
#include "services/SimAdOverlay.h"

namespace engine {
namespace {

// 1500 micros are 0.0015 of the currency unit sent with them.
constexpr long long kPaidMicros = 1500;  // what one simulated impression earns, in micros

class SimAppOpenAd : public AppOpenAdService::AppOpenAd, public std::enable_shared_from_this<SimAppOpenAd> {
public:
    explicit SimAppOpenAd(std::shared_ptr<SimAdNetwork> n) : network(std::move(n)) {}

    void Show() override {
        std::weak_ptr<SimAppOpenAd> weak = weak_from_this();
        if (used) {
            network->Post([weak] {
                if (auto a = weak.lock()) a->OnAdFullScreenContentFailed.Invoke({4, "The ad has already been shown"});
            });
            return;
        }
        // Set before the post, so a second Show() in the same frame already gets the failure
        // event.
        used = true;
        network->Post([weak] {
            auto a = weak.lock();
            if (!a) return;
            // The completed flag is ignored, since leaving this kind of ad early still counts as a
            // normal close.
            SimAdOverlay::Open(SimAdOverlay::Kind::AppOpen, [weak](bool) {
                if (auto a = weak.lock()) a->OnAdFullScreenContentClosed.Invoke();
            });
            a->OnAdFullScreenContentOpened.Invoke();
            a->OnAdImpressionRecorded.Invoke();
            a->OnAdPaid.Invoke({"USD", kPaidMicros});
        });
    }

    std::shared_ptr<SimAdNetwork> network;
    bool used = false;
};

}  // namespace

SimAppOpenAdService::SimAppOpenAdService(std::shared_ptr<SimAdNetwork> network) : network_(std::move(network)) {}

void SimAppOpenAdService::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&,
                               LoadCallback callback) {
    // The callback is the only way to receive the ad, so a load without one is not started.
    if (!callback) return;
    if (!AdIdFormat::IsAdmobUnit(adUnitId)) {
        network_->Post([callback] {
            // The error lives on the stack of this lambda; the callback must copy it if it wants
            // to keep it after returning.
            AdError e{1, "Invalid ad unit identifier"};
            callback(nullptr, &e);
        });
        return;
    }
    std::shared_ptr<SimAdNetwork> net = network_;
    network_->Load([callback, net](const std::string* error) {
        if (error) {
            AdError e{3, *error};
            callback(nullptr, &e);
        } else {
            callback(std::make_shared<SimAppOpenAd>(net), nullptr);
        }
    });
}

}  // namespace engine
