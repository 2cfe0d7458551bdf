// The ad services' configuration file: its value forms, and what a missing or damaged file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "ads/AdsConfig.h"
#include "ads/AppOpenAdsManager.h"
#include "services/AdIdFormat.h"
#include "support/TestAdServices.h"
#include "support/TestWorld.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// A file that cannot be read gives a null Json, which the caller has to rule out with is_object();
// malformed text makes Json::parse throw instead.
Json ShippedConfig() {
    auto text = Files::ReadAllText(std::string(CATTERY_SOURCE_ASSETS) + "/AdsConfig.json");
    return text ? Json::parse(*text) : Json();
}

}  // namespace

TEST(AdIdFormat, AcceptsExactlyTheServicesForms) {
    std::string key(86, 'a');
    EXPECT_TRUE(AdIdFormat::IsSdkKey(key));
    // Index 85 is the last character, so the accepted '_', '-' and digit are tried near the start,
    // in the middle and at the very end while the length stays 86.
    key[3] = '_', key[40] = '-', key[85] = '9';
    EXPECT_TRUE(AdIdFormat::IsSdkKey(key));
    // The length is exact on both sides: this key has 85 characters and the next one 87.
    EXPECT_FALSE(AdIdFormat::IsSdkKey(key.substr(1)));
    EXPECT_FALSE(AdIdFormat::IsSdkKey(key + "a"));
    // The length is still 86, so only the character itself can cause the rejection.
    key[10] = '+';
    EXPECT_FALSE(AdIdFormat::IsSdkKey(key));

    // Sixteen hex digits of either case pass; below, a 'g' in the last place fails, and so do
    // fifteen digits.
    EXPECT_TRUE(AdIdFormat::IsMediationUnit("0123456789abcDEF"));
    EXPECT_FALSE(AdIdFormat::IsMediationUnit("0123456789abcdeg"));
    EXPECT_FALSE(AdIdFormat::IsMediationUnit("0123456789abcde"));

    EXPECT_TRUE(AdIdFormat::IsAdmobUnit("ca-app-pub-1234567890123456/1234567890"));
    // Each string breaks one rule: 15 digits before the slash, 9 after it, '-' in place of the
    // slash, a letter among the digits, 'X' in place of the last hyphen of the prefix, and no text
    // at all.
    for (const char* bad : {"ca-app-pub-123456789012345/1234567890", "ca-app-pub-1234567890123456/123456789",
                            "ca-app-pub-1234567890123456-1234567890", "ca-app-pub-12345678901234x6/1234567890",
                            "ca-app-pubX1234567890123456/1234567890", ""}) {
        EXPECT_FALSE(AdIdFormat::IsAdmobUnit(bad)) << bad;
    }
}

TEST(AdsConfig, TheShippedFileHoldsValuesOfTheRightForm) {
    TestWorld w;
    const AdsConfig* c = AdsConfig::Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->appOpenIds.size(), 4u);
    // Both ids could have the right form and still be the same unit, which a check of the form
    // alone would let through.
    EXPECT_NE(c->interstitialAdUnitId, c->rewardedAdUnitId);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST(AdsConfig, ADamagedValueNamesItselfAndRejectsTheWholeFile) {
    Json good = ShippedConfig();
    ASSERT_TRUE(good.is_object());
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* error;
    };
    // Each error is a fragment to be found in the message, so the rest of the wording may change.
    // A key of the wrong JSON type is reported as missing, just like an absent one, and a bad list
    // entry is named by its index from 0.
    const Case cases[] = {
        {"short key", [](Json& j) { j["sdkKey"] = std::string(85, 'k'); }, "sdkKey is not"},
        {"no key", [](Json& j) { j.erase("sdkKey"); }, "sdkKey is missing"},
        {"key not text", [](Json& j) { j["sdkKey"] = 5; }, "sdkKey is missing"},
        {"mediation unit", [](Json& j) { j["mediation"]["rewarded"] = "xyz"; }, "mediation.rewarded is not"},
        {"no mediation", [](Json& j) { j.erase("mediation"); }, "mediation is missing"},
        {"admob unit", [](Json& j) { j["admob"]["banner"] = "ca-app-pub-1/2"; }, "admob.banner is not"},
        {"empty app-open list", [](Json& j) { j["appOpen"] = Json::array(); }, "appOpen is not a list"},
        {"bad app-open unit", [](Json& j) { j["appOpen"][2] = 7; }, "appOpen[2] is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case damages a fresh copy, so one case's damage never reaches the next.
        Json j = good;
        c.damage(j);
        std::string error;
        EXPECT_FALSE(AdsConfig::Parse(j.dump(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AdsConfig::Parse("{\"sdkKey\": ", error));
    EXPECT_FALSE(AdsConfig::Parse("[1, 2]", error));
    // The undamaged file passes the same dump and parse, so the rejections above come from the
    // damage and not from the round trip.
    EXPECT_TRUE(AdsConfig::Parse(good.dump(), error));
}

TEST(AdsConfig, AMissingOrDamagedFileGivesOneErrorLineAndTheAdsNeverFill) {
    // The cast lets the list deduce const char* for all three entries; the null one stands for no
    // file being written.
    for (const char* content : {static_cast<const char*>(nullptr), "{ not json", "{\"sdkKey\": \"short\"}"}) {
        SCOPED_TRACE(content ? content : "missing");
        // mkdtemp replaces the X's in place, so from the next line on dir holds the name of the
        // real folder.
        std::string dir = (std::filesystem::temp_directory_path() / "cattery-ads-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the world looks for it.
        if (content) std::ofstream(dir + "/AdsConfig.json") << content;
        TestWorld::Options options;
        options.assetsDir = dir;
        {
            TestWorld w(options);
            // Cleared after the world is up, so the counts below cover only what the ad managers
            // log.
            Log::Clear();
            auto ads = TestAdServices::Install(w.engine());
            auto* ad = Node::Create("AdManager")->AddComponent<AdManager>();
            auto* open = Node::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();
            w.StepFrames(2);
            // Two managers run on the same bad file, yet the total is one error; together with the
            // next line this shows that the single error is the AdsConfig one.
            EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
            EXPECT_EQ(Log::Count(LogLevel::Error, "AdsConfig"), 1u);
            EXPECT_TRUE(ads.mediation->calls.empty()) << "the SDK is never started";
            EXPECT_TRUE(ads.appOpen->requests.empty());
            EXPECT_TRUE(open->ListID.empty());
            // The fake network now claims to have ads, so a refusal below must come from the
            // manager and not from an empty network.
            ads.mediation->rewardedReady = ads.mediation->interstitialReady = true;
            EXPECT_FALSE(ad->IsRewardReady());
            ad->ShowInterstitial();
            ad->ShowRewardedAd(ADRewardConfig::R_UNDO, [](bool) {});
            EXPECT_TRUE(ads.mediation->calls.empty());
            // The attempt is still recorded in analytics even though no call reached the network.
            EXPECT_EQ(w.analytics().Count("inter_attempt"), 1);
        }
        std::filesystem::remove_all(dir);
    }
}
