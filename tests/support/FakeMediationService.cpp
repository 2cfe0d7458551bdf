/*
 * Reads back the recorded calls and plays the SDK's part by raising events. Each Fire helper picks
 * the interstitial or rewarded event set through Of and invokes its listeners at once, inside the
 * call. Only FireLoaded also changes a readiness flag; the others leave both as they are.
 */
#include "support/FakeMediationService.h"

namespace engine {

int FakeMediationService::Count(const std::string& op) const { return static_cast<int>(CallsOf(op).size()); }

std::vector<std::string> FakeMediationService::CallsOf(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        // A call without an argument is stored as the bare name, hence the equality test. The
        // added space keeps "Show" from matching "ShowBanner x".
        if (c == op || c.starts_with(op + " ")) out.push_back(c);
    }
    return out;
}

MediationService::AdInfo FakeMediationService::Info(const std::string& adUnitId, const std::string& format,
                                                    double revenue, const std::string& network) {
    return {network, adUnitId, format, revenue};
}

// The flag is raised before the event, so a listener that asks for readiness while handling it
// already gets true.
void FakeMediationService::FireLoaded(bool rewarded, const std::string& adUnitId) {
    (rewarded ? rewardedReady : interstitialReady) = true;
    Of(rewarded).OnAdLoadedEvent.Invoke(adUnitId, Info(adUnitId, rewarded ? "REWARDED" : "INTER"));
}

void FakeMediationService::FireLoadFailed(bool rewarded, const std::string& adUnitId, int code) {
    Of(rewarded).OnAdLoadFailedEvent.Invoke(adUnitId, {code, "No fill"});
}

void FakeMediationService::FireDisplayed(bool rewarded, const std::string& adUnitId) {
    Of(rewarded).OnAdDisplayedEvent.Invoke(adUnitId, Info(adUnitId, rewarded ? "REWARDED" : "INTER"));
}

void FakeMediationService::FireDisplayFailed(bool rewarded, const std::string& adUnitId) {
    Of(rewarded).OnAdDisplayFailedEvent.Invoke(adUnitId, {-24, "Display failed"},
                                               Info(adUnitId, rewarded ? "REWARDED" : "INTER"));
}

void FakeMediationService::FireHidden(bool rewarded, const std::string& adUnitId) {
    Of(rewarded).OnAdHiddenEvent.Invoke(adUnitId, Info(adUnitId, rewarded ? "REWARDED" : "INTER"));
}

// Touches only the rewarded set, since interstitials pay nothing out.
void FakeMediationService::FireReward(const std::string& adUnitId) {
    Rewarded.OnAdReceivedRewardEvent.Invoke(adUnitId, {"reward", 1}, Info(adUnitId, "REWARDED"));
}

}  // namespace engine
