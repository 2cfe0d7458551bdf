#pragma once
// The ad services' configuration of this build, from the settings file "AdsConfig" under
// assets/: the mediation SDK key and ad units, the AdMob ad units and the app-open units in
// order of preference. A missing or damaged file gives one error line per run, and the ads
// simply never fill.

#include <optional>
#include <string>
#include <vector>

class AdsConfig {
public:
    static constexpr const char* kResource = "AdsConfig";

    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string admobBannerId;
    std::string admobInterstitialId;
    std::string admobRewardedId;
    std::vector<std::string> appOpenIds;

    // This run's configuration (read once), or null when it is missing or damaged.
    static const AdsConfig* Get();
    // Reads a configuration text; on failure `error` says which value is wrong.
    static std::optional<AdsConfig> Parse(const std::string& json, std::string& error);
};
