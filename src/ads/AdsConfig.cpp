/*
 * Turns the JSON settings text into a checked set of ad ids, all or nothing: the first missing or
 * malformed value ends the parse with a message and no configuration. Get does this on its first
 * call and keeps the outcome, failure included, for later calls. A reset registered with
 * SingletonStatics puts the cache back to unread.
 */
#include "ads/AdsConfig.h"

#include <nlohmann/json.hpp>

#include "common/SingletonStatics.h"
#include "platform/Platform.h"
#include "services/AdIdFormat.h"

namespace {

using engine::AdIdFormat;
using Json = nlohmann::json;

bool Read(const Json& obj, const char* key, bool (*valid)(std::string_view), const char* form, std::string& out,
          std::string& error, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        error = where + key + " is missing";
        return false;
    }
    const auto& s = it->get_ref<const std::string&>();
    if (!valid(s)) {
        error = where + key + " is not " + form;
        return false;
    }
    out = s;
    return true;
}

constexpr const char* kMediationForm = "16 hexadecimal digits";
constexpr const char* kAdmobForm = "of the form ca-app-pub-<16 digits>/<10 digits>";

struct Cache {
    bool read = false;
    std::optional<AdsConfig> config;
};

Cache& TheCache() {
    static Cache cache = [] {
        // Registered once, while the static is being initialised. The reset must run later: called
        // at this point, it would re-enter TheCache before its static exists.
        SingletonStatics::Register([] { TheCache() = Cache{}; });
        return Cache{};
    }();
    return cache;
}

}  // namespace

std::optional<AdsConfig> AdsConfig::Parse(const std::string& text, std::string& error) {
    // The false turns exceptions off, so malformed text comes back as a discarded value instead of
    // a throw.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdsConfig c;
    if (!Read(j, "sdkKey", &AdIdFormat::IsSdkKey, "86 letters, digits, '_' or '-'", c.sdkKey, error, "")) return std::nullopt;
    // The returned pointer looks into j, so it is good only while j lives.
    auto section = [&](const char* name) -> const Json* {
        auto it = j.find(name);
        if (it == j.end() || !it->is_object()) {
            error = std::string(name) + " is missing";
            return nullptr;
        }
        return &*it;
    };
    const Json* m = section("mediation");
    // The chain stops at the first failure, so `error` keeps the message for that value, and the
    // null test guards *m.
    if (!m || !Read(*m, "banner", &AdIdFormat::IsMediationUnit, kMediationForm, c.bannerAdUnitId, error, "mediation.") ||
        !Read(*m, "interstitial", &AdIdFormat::IsMediationUnit, kMediationForm, c.interstitialAdUnitId, error,
              "mediation.") ||
        !Read(*m, "rewarded", &AdIdFormat::IsMediationUnit, kMediationForm, c.rewardedAdUnitId, error, "mediation.")) {
        return std::nullopt;
    }
    const Json* a = section("admob");
    if (!a || !Read(*a, "banner", &AdIdFormat::IsAdmobUnit, kAdmobForm, c.admobBannerId, error, "admob.") ||
        !Read(*a, "interstitial", &AdIdFormat::IsAdmobUnit, kAdmobForm, c.admobInterstitialId, error, "admob.") ||
        !Read(*a, "rewarded", &AdIdFormat::IsAdmobUnit, kAdmobForm, c.admobRewardedId, error, "admob.")) {
        return std::nullopt;
    }
    auto list = j.find("appOpen");
    if (list == j.end() || !list->is_array() || list->empty()) {
        error = "appOpen is not a list of ad units";
        return std::nullopt;
    }
    // List order is kept in appOpenIds. One bad entry rejects the whole configuration, named by
    // its zero-based index: the second entry is "appOpen[1]".
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& u = (*list)[i];
        if (!u.is_string() || !AdIdFormat::IsAdmobUnit(u.get_ref<const std::string&>())) {
            error = "appOpen[" + std::to_string(i) + "] is not " + kAdmobForm;
            return std::nullopt;
        }
        c.appOpenIds.push_back(u.get<std::string>());
    }
    return c;
}

const AdsConfig* AdsConfig::Get() {
    Cache& cache = TheCache();
    if (!cache.read) {
        // Set before loading, so a failure is remembered too and its error is logged once rather
        // than at every call.
        cache.read = true;
        auto text = engine::Resources::LoadText(kResource);
        std::string error;
        if (!text) {
            engine::Log::Error(std::string(kResource) + ": the file is missing; ads are off");
        } else if (!(cache.config = Parse(text->text, error))) {
            engine::Log::Error(std::string(kResource) + ": " + error + "; ads are off");
        }
    }
    // Points into the static cache; the registered reset destroys the configuration, so callers
    // must not hold the pointer across it.
    return cache.config ? &*cache.config : nullptr;
}
