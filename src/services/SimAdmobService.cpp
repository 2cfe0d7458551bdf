/*
 * Simulates AdMob banners, interstitials and rewarded ads with objects that the caller owns. The
 * service hands its one shared network simulator to the ads it creates; loads and delayed events
 * go through that simulator and come back as callbacks holding only weak pointers. A full-screen
 * ad must be loaded before it is shown, and it needs a new load after each show. Banners instead
 * keep a strip that follows their flags.
 */
#include "services/SimAdmobService.h"

#include "platform/Log.h"
#include "platform/Object.h"
#include "services/AdIdFormat.h"
#include "services/SimAdOverlay.h"
#include "services/SimBannerStrip.h"

namespace engine {
namespace {

// The error code for a load that the network answers with an error; it is also sent when a
// rewarded ad is shown before it is ready.
constexpr int kNoFill = 3;
constexpr int kInvalidRequest = 1;
const AdmobService::AdError kInvalidUnit{kInvalidRequest, "Invalid ad unit identifier"};

// Answers a load of `ad` on a later frame; the answer is dropped once the ad object is gone.
template <class Ad, class OnFilled>
void SimLoad(SimAdNetwork& network, const std::string& adUnitId, const std::shared_ptr<Ad>& ad, OnFilled onFilled) {
    // Weak, so a pending load does not keep a released ad alive. The destroyed flag is tested as
    // well, because the game may still hold an ad after calling Destroy() on it.
    std::weak_ptr<Ad> weak = ad;
    if (!AdIdFormat::IsAdmobUnit(adUnitId)) {
        network.Post([weak] {
            if (auto a = weak.lock(); a && !a->destroyed) a->OnAdFailedToLoad.Invoke(kInvalidUnit);
        });
        return;
    }
    network.Load([weak, onFilled](const std::string* error) {
        auto a = weak.lock();
        if (!a || a->destroyed) return;
        // Cleared before the events, so that a handler of OnAdFailedToLoad can call LoadAd again
        // at once instead of being turned away as still loading.
        a->loading = false;
        if (error) {
            a->OnAdFailedToLoad.Invoke({kNoFill, *error});
        } else {
            // Runs before OnAdLoaded, so a handler of that event already finds the ad loaded and
            // can show it straight away.
            onFilled(*a);
            a->OnAdLoaded.Invoke();
        }
    });
}

// A banner whose strip exists only once it has something to show. It must be owned by a
// shared_ptr, since LoadAd calls shared_from_this().
class SimBannerView : public AdmobService::BannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::shared_ptr<SimAdNetwork> n, std::string unit, bool top)
        : network(std::move(n)), adUnitId(std::move(unit)), atTop(top) {}
    ~SimBannerView() override { RemoveStrip(); }

    void LoadAd(const AdmobService::AdRequest&) override {
        // Only a pending load blocks a new one; a banner that is already loaded may load again,
        // and it keeps its strip meanwhile.
        if (destroyed || loading) return;
        loading = true;
        SimLoad(*network, adUnitId, shared_from_this(), [](SimBannerView& b) {
            b.loaded = true;
            b.Refresh();
        });
    }
    void Hide() override {
        hidden = true;
        Refresh();
    }
    void Show() override {
        hidden = false;
        Refresh();
    }
    void Destroy() override {
        destroyed = true;
        RemoveStrip();
    }

    // Brings the strip in line with the flags; whatever changes loaded or hidden calls it
    // afterwards. The strip is made on the first visible refresh and then only switched on and
    // off. For example, Hide() before the load ends leaves no strip at all, and a later Show()
    // creates it.
    void Refresh() {
        bool visible = loaded && !hidden && !destroyed;
        if (visible && !strip) {
            std::weak_ptr<SimBannerView> weak = weak_from_this();
            std::shared_ptr<SimAdNetwork> net = network;
            strip = SimBannerStrip::Create("Advertisement", atTop, [weak, net] {
                // A press reports the opening at once and the closing through a later post, as if
                // the player had left for the ad and come back. The lambda holds the network
                // itself and the banner only weakly, so the strip does not keep its banner alive.
                auto b = weak.lock();
                if (!b || b->destroyed) return;
                b->OnAdOpening.Invoke();
                net->Post([weak] {
                    if (auto b = weak.lock(); b && !b->destroyed) b->OnAdClosed.Invoke();
                });
            });
        }
        if (SimBannerStrip* s = strip.Get(); s && s->node()->activeSelf() != visible) s->node()->SetActive(visible);
    }
    // Called by both Destroy() and the destructor, so it has to stand being run twice: the
    // reference is emptied after the first removal.
    void RemoveStrip() {
        if (SimBannerStrip* s = strip.Get()) s->node()->Destroy();
        strip = {};
    }

    std::shared_ptr<SimAdNetwork> network;
    std::string adUnitId;
    bool atTop = false;
    bool loading = false, loaded = false, hidden = false, destroyed = false;
    Ref<SimBannerStrip> strip;
};

// One implementation for both full-screen kinds. kRewarded picks the overlay kind, whether a
// reward event exists, and how a show without a loaded ad is answered.
template <class Base, bool kRewarded>
class SimFullscreenAd : public Base, public std::enable_shared_from_this<SimFullscreenAd<Base, kRewarded>> {
public:
    SimFullscreenAd(std::shared_ptr<SimAdNetwork> n, std::string unit) : network(std::move(n)), adUnitId(std::move(unit)) {}

    void LoadAd(const AdmobService::AdRequest&) override {
        if (destroyed || loading || loaded) return;
        loading = true;
        SimLoad(*network, adUnitId, this->shared_from_this(), [](SimFullscreenAd& a) { a.loaded = true; });
    }
    bool IsLoaded() const override { return loaded && !destroyed; }
    // Checks and claims the ad now, but opens the overlay in a posted callback, so the caller
    // returns from Show() before the events of the show arrive.
    void Show() override {
        std::weak_ptr<SimFullscreenAd> weak = this->weak_from_this();
        if (!IsLoaded() || showing) {
            // A rewarded ad reports the failure through OnAdFailedToShow, while an interstitial
            // only leaves a warning in the log.
            if constexpr (kRewarded) {
                network->Post([weak] {
                    if (auto a = weak.lock(); a && !a->destroyed) a->OnAdFailedToShow.Invoke({kNoFill, "The ad is not ready"});
                });
            } else {
                Log::Warning("AdMob: an interstitial that is not loaded cannot be shown");
            }
            return;
        }
        loaded = false;  // an ad object shows once
        // Both flags change before the post, so a second Show() in the same frame is refused
        // rather than opening two overlays.
        showing = true;
        network->Post([weak] {
            auto a = weak.lock();
            if (!a || a->destroyed) return;
            auto kind = kRewarded ? SimAdOverlay::Kind::Rewarded : SimAdOverlay::Kind::Interstitial;
            SimAdOverlay::Open(kind, [weak](bool completed) {
                auto a = weak.lock();
                if (!a) return;
                // Done before the destroyed test: an ad destroyed while on screen still leaves
                // full-screen mode when its overlay closes, and only its events are dropped.
                a->showing = false;
                a->network->ExitFullscreen();
                if (a->destroyed) return;
                if constexpr (kRewarded) {
                    // The reward comes before OnAdClosed and only after a full countdown. Skipping
                    // the 5-second ad after 2 seconds gives completed = false, so just OnAdClosed
                    // is sent.
                    if (completed) a->OnUserEarnedReward.Invoke({"reward", 1});
                }
                a->OnAdClosed.Invoke();
            });
            a->network->EnterFullscreen();
            a->OnAdOpening.Invoke();
        });
    }
    void Destroy() {
        destroyed = true;
        loaded = false;
    }

    std::shared_ptr<SimAdNetwork> network;
    std::string adUnitId;
    bool loading = false, loaded = false, showing = false, destroyed = false;
};

using SimInterstitialAd = SimFullscreenAd<AdmobService::InterstitialAd, false>;  // its Destroy() overrides
using SimRewardedAd = SimFullscreenAd<AdmobService::RewardedAd, true>;

}  // namespace

SimAdmobService::SimAdmobService(std::shared_ptr<SimAdNetwork> network) : network_(std::move(network)) {}

void SimAdmobService::Initialize(std::function<void()> onComplete) {
    // Only the callback is delayed; creating and loading ads here does not wait for it. Without a
    // callback there is nothing to do.
    if (onComplete) network_->Post(std::move(onComplete), kInitSeconds);
}

std::shared_ptr<AdmobService::BannerView> SimAdmobService::CreateBannerView(const std::string& adUnitId, AdSize,
                                                                           AdPosition position) {
    // The size is ignored, and any position other than Top puts the strip at the bottom.
    return std::make_shared<SimBannerView>(network_, adUnitId, position == AdPosition::Top);
}

std::shared_ptr<AdmobService::InterstitialAd> SimAdmobService::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<SimInterstitialAd>(network_, adUnitId);
}

std::shared_ptr<AdmobService::RewardedAd> SimAdmobService::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<SimRewardedAd>(network_, adUnitId);
}

}  // namespace engine
