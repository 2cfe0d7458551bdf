/*
 * Simulates the mediation service, which addresses ads by unit identifier instead of by object.
 * Interstitials and rewarded ads share one load and one show routine, told apart by the slot map
 * and event set passed in; banners have their own state and reload themselves on a timer.
 * Initialisation must finish before loads and banner creation are accepted. Results arrive through
 * the network simulator in callbacks that first check that the service still exists.
 */
#include "services/SimMediationService.h"

#include "platform/Log.h"
#include "services/AdIdFormat.h"
#include "services/SimAdOverlay.h"
#include "services/SimBannerStrip.h"

namespace engine {
namespace {

constexpr const char* kNetwork = "Desktop Simulator";
constexpr int kNoFill = 204;
constexpr int kInvalidUnit = -5001;
constexpr int kNotReady = -24;

// Compares the text of the format, not the pointer; whatever is neither rewarded nor interstitial
// gets the banner amount.
double RevenueOf(std::string_view format) {
    if (format == "REWARDED") return 0.021;
    if (format == "INTER") return 0.0125;
    return 0.0008;
}

}  // namespace

SimMediationService::SimMediationService(std::shared_ptr<SimAdNetwork> network) : network_(std::move(network)) {}

void SimMediationService::SetSdkKey(const std::string& sdkKey) { sdkKey_ = sdkKey; }
void SimMediationService::SetUserId(const std::string& userId) {}

void SimMediationService::InitializeSdk() {
    // A repeated call is ignored while the start is pending or done. A rejected key sets neither
    // flag, so the game can set a proper key and call again.
    if (initializing_ || initialized_) return;
    if (!AdIdFormat::IsSdkKey(sdkKey_)) {
        Log::Error("Ad mediation: the SDK key is not 86 letters, digits, '_' or '-'; the SDK stays uninitialised");
        return;
    }
    initializing_ = true;
    std::weak_ptr<SimMediationService> self = weak_from_this();
    network_->Post([self] {
        auto s = self.lock();
        if (!s) return;
        s->initializing_ = false;
        // Set before the event, so its handlers can start loading ads at once.
        s->initialized_ = true;
        s->OnSdkInitializedEvent.Invoke();
    }, kInitSeconds);
}

// Tests only that the SDK is initialised; the form of the identifier is tested by the callers,
// which answer a bad one with an event instead of a warning.
bool SimMediationService::CheckUnit(const std::string& adUnitId, const char* what) const {
    if (!initialized_) {
        Log::Warning(std::string("Ad mediation: ") + what + " before the SDK was initialised is ignored");
        return false;
    }
    return true;
}

MediationService::AdInfo SimMediationService::Info(const std::string& adUnitId, const char* format) const {
    return {kNetwork, adUnitId, format, RevenueOf(format)};
}

// ---- interstitial and rewarded

void SimMediationService::Load(std::map<std::string, Fullscreen>& slots, InterstitialEvents& events,
                               const std::string& adUnitId, const char* format) {
    // The slots and events taken by reference must be members of this service: the callbacks below
    // keep those references and use them only after locking the weak pointer, which proves the
    // owner is still there.
    if (!CheckUnit(adUnitId, "a load")) return;
    std::weak_ptr<SimMediationService> self = weak_from_this();
    if (!AdIdFormat::IsMediationUnit(adUnitId)) {
        network_->Post([self, &events, adUnitId] {
            if (self.lock()) events.OnAdLoadFailedEvent.Invoke(adUnitId, {kInvalidUnit, "Invalid ad unit identifier"});
        });
        return;
    }
    // Creates an empty slot on the first load of a unit. The showing flag does not block a load,
    // so the next ad can be fetched while the current one is still on screen.
    Fullscreen& slot = slots[adUnitId];
    if (slot.loading || slot.ready) return;  // one load at a time, as the service does
    slot.loading = true;
    network_->Load([self, &slots, &events, adUnitId, format](const std::string* error) {
        auto s = self.lock();
        if (!s) return;
        Fullscreen& slot = slots[adUnitId];
        // Cleared before the events, so a handler of the failure can ask for the same unit again.
        slot.loading = false;
        if (error) {
            events.OnAdLoadFailedEvent.Invoke(adUnitId, {kNoFill, *error});
        } else {
            slot.ready = true;
            events.OnAdLoadedEvent.Invoke(adUnitId, s->Info(adUnitId, format));
        }
    });
}

// Takes the ready ad out of its slot now and opens the overlay in a later callback. The rewarded
// flag must match the event set, because the close handler casts on the strength of it.
void SimMediationService::Show(std::map<std::string, Fullscreen>& slots, InterstitialEvents& events,
                               const std::string& adUnitId, bool rewarded) {
    const char* format = rewarded ? "REWARDED" : "INTER";
    std::weak_ptr<SimMediationService> self = weak_from_this();
    auto it = slots.find(adUnitId);
    // Also refuses a ready ad while another of the same unit is on screen; that ad stays ready and
    // can be shown after the close.
    if (it == slots.end() || !it->second.ready || it->second.showing) {
        network_->Post([self, &events, adUnitId, format] {
            if (auto s = self.lock())
                events.OnAdDisplayFailedEvent.Invoke(adUnitId, {kNotReady, "Ad not ready"}, s->Info(adUnitId, format));
        });
        return;
    }
    // Changed before the post, so a second show in the same frame fails as not ready and one load
    // cannot be shown twice.
    it->second.ready = false;
    it->second.showing = true;
    network_->Post([self, &slots, &events, adUnitId, format, rewarded] {
        auto s = self.lock();
        if (!s) return;
        AdInfo info = s->Info(adUnitId, format);
        auto onClose = [self, &slots, &events, adUnitId, info, rewarded](bool completed) {
            auto s = self.lock();
            if (!s) return;
            // Cleared before the reward and hidden events, so a handler can show the next ad of
            // this unit if one is ready.
            slots[adUnitId].showing = false;
            s->network_->ExitFullscreen();
            if (rewarded && completed) {
                // The parameter has the base event type; only ShowRewardedAd passes rewarded =
                // true, and it passes the Rewarded events, which makes the cast valid. The reward
                // is sent before the hidden event.
                static_cast<RewardedEvents&>(events).OnAdReceivedRewardEvent.Invoke(adUnitId, {"reward", 1}, info);
            }
            events.OnAdHiddenEvent.Invoke(adUnitId, info);
        };
        auto onClick = [self, &events, adUnitId, info] {
            if (self.lock()) events.OnAdClickedEvent.Invoke(adUnitId, info);
        };
        SimAdOverlay::Open(rewarded ? SimAdOverlay::Kind::Rewarded : SimAdOverlay::Kind::Interstitial, onClose, onClick);
        s->network_->EnterFullscreen();
        events.OnAdDisplayedEvent.Invoke(adUnitId, info);
        // Revenue is reported on display, so an ad that is skipped early still pays.
        events.OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

void SimMediationService::LoadInterstitial(const std::string& adUnitId) {
    Load(interstitials_, Interstitial, adUnitId, "INTER");
}
bool SimMediationService::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find because operator[] would add a slot and is not available in a const method; an
    // unknown unit is simply not ready.
    auto it = interstitials_.find(adUnitId);
    return it != interstitials_.end() && it->second.ready;
}
void SimMediationService::ShowInterstitial(const std::string& adUnitId) {
    Show(interstitials_, Interstitial, adUnitId, false);
}

void SimMediationService::LoadRewardedAd(const std::string& adUnitId) {
    Load(rewarded_, Rewarded, adUnitId, "REWARDED");
}
bool SimMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewarded_.find(adUnitId);
    return it != rewarded_.end() && it->second.ready;
}
void SimMediationService::ShowRewardedAd(const std::string& adUnitId) { Show(rewarded_, Rewarded, adUnitId, true); }

// ---- banner

void SimMediationService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (!CheckUnit(adUnitId, "a banner")) return;
    if (!AdIdFormat::IsMediationUnit(adUnitId)) {
        std::weak_ptr<SimMediationService> self = weak_from_this();
        network_->Post([self, adUnitId] {
            if (auto s = self.lock()) s->Banner.OnAdLoadFailedEvent.Invoke(adUnitId, {kInvalidUnit, "Invalid ad unit identifier"});
        });
        return;
    }
    // A second call for the same unit changes nothing, not even the position.
    if (banners_.count(adUnitId)) return;
    // The entry must exist before the load starts; the show, hide and colour calls ignore units
    // that have none.
    banners_[adUnitId].position = position;
    LoadBanner(adUnitId);
}

// Loads a banner and then keeps itself going: each answer posts the next load. The wait counts
// from the answer, so if a load takes 1 second, loads start about 31 seconds apart. The loading
// flag keeps a second request from overlapping the first.
void SimMediationService::LoadBanner(const std::string& adUnitId) {
    BannerState& b = banners_[adUnitId];
    if (b.loading) return;
    b.loading = true;
    std::weak_ptr<SimMediationService> self = weak_from_this();
    network_->Load([self, adUnitId](const std::string* error) {
        auto s = self.lock();
        if (!s) return;
        BannerState& b = s->banners_[adUnitId];
        b.loading = false;
        if (error) {
            s->Banner.OnAdLoadFailedEvent.Invoke(adUnitId, {kNoFill, *error});
        } else {
            b.loaded = true;
            // A new fill is a new impression, so revenue may be reported once more. A failed
            // reload leaves loaded and paid alone, and the banner already on screen stays.
            b.paid = false;
            s->Banner.OnAdLoadedEvent.Invoke(adUnitId, s->Info(adUnitId, "BANNER"));
        }
        s->RefreshBanner(adUnitId);
        // The service refreshes a banner on its own, also after a failed load.
        s->network_->Post([self, adUnitId] {
            if (auto s = self.lock()) s->LoadBanner(adUnitId);
        }, kBannerRefreshSeconds);
    });
}

// Applies the stored state to the strip and reports revenue when due; called after any change of
// the state. The strip is created on the first visible refresh and reused afterwards.
void SimMediationService::RefreshBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    BannerState& b = it->second;
    bool visible = b.shown && b.loaded;
    if (visible && !b.strip) {
        std::weak_ptr<SimMediationService> self = weak_from_this();
        b.strip = SimBannerStrip::Create("Advertisement", b.position == BannerPosition::TopCenter, [self, adUnitId] {
            if (auto s = self.lock()) s->Banner.OnAdClickedEvent.Invoke(adUnitId, s->Info(adUnitId, "BANNER"));
        });
    }
    if (SimBannerStrip* strip = b.strip.Get()) {
        // Applied on every refresh, since the strip starts out black and the colour may have been
        // set before it existed.
        strip->SetBackground(b.color);
        if (strip->node()->activeSelf() != visible) strip->node()->SetActive(visible);
    }
    // Pays once per filled load, and only when visible. A banner filled while hidden pays at its
    // first ShowBanner; hiding and showing it again pays nothing until the next fill.
    if (visible && !b.paid) {
        b.paid = true;
        std::weak_ptr<SimMediationService> self = weak_from_this();
        network_->Post([self, adUnitId] {
            if (auto s = self.lock()) s->Banner.OnAdRevenuePaidEvent.Invoke(adUnitId, s->Info(adUnitId, "BANNER"));
        });
    }
}

void SimMediationService::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    it->second.color = color;
    RefreshBanner(adUnitId);
}

void SimMediationService::ShowBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    // May come before the load ends: the flag is kept, and the refresh after the load puts the
    // strip on screen.
    it->second.shown = true;
    RefreshBanner(adUnitId);
}

void SimMediationService::HideBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    // Only hides the strip; the timed reloads go on, so the banner can come back at once.
    it->second.shown = false;
    RefreshBanner(adUnitId);
}

}  // namespace engine
