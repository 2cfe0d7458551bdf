// The desktop ad simulators, driven through the ad managers as a player at the desktop
// build would see them: overlays with countdowns, the banner strip, fill and failure modes.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdmobManager.h"
#include "ads/AppOpenAdsManager.h"
#include "ads/RecordingRewardTarget.h"
#include "services/AdSimSettings.h"
#include "services/DesktopServices.h"
#include "services/SimAdOverlay.h"
#include "services/SimBannerStrip.h"
#include "services/SimMediationService.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Full fill and a fixed seed make the default run repeatable. The load delay of 1 s is the 1 that
// kReady adds to the SDK's start-up time, so the two must change together.
AdSimSettings Settings(AdSimSettings::Mode mode = AdSimSettings::Mode::Sim, double fill = 1) {
    AdSimSettings s;
    s.mode = mode;
    s.fillRate = fill;
    s.loadDelay = 1;
    s.seed = 7;
    return s;
}

// Start-up of the mediation SDK plus one load: after this, a filling load has answered.
constexpr float kReady = SimMediationService::kInitSeconds + 1 + 0.1f;

// A world with the simulators installed, an AdManager on its own node and recorders in place of
// the real reporting and reward targets. The world is declared first, so it is destroyed last,
// after the recorders' pointers held here.
struct SimWorld {
    TestWorld world;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    std::shared_ptr<RecordingRewardTarget> target;
    AdManager* ads = nullptr;

    // The order matters: the log is cleared before Install so that counts cover this world alone,
    // the recorders are set after it so that they are the services in use, and the AdManager comes
    // last so that it starts with all of them in place.
    explicit SimWorld(AdSimSettings settings = Settings()) {
        Log::Clear();
        DesktopServices::Install(world.engine(), settings);
        world.engine().services().Set<AnalyticsService>(analytics);
        world.engine().services().Set<AttributionService>(attribution);
        target = RecordingRewardTarget::Install(world.engine());
        ads = Node::Create("AdManager")->AddComponent<AdManager>();
        world.StepFrames(1);
    }
    // Null means no overlay is up, which is how the tests ask whether an ad is on screen.
    Node* Ad() const { return world.Find("SimAd"); }
    Node* Part(const char* name) const { return world.Find(name); }
    // False both for a part that does not exist and for one that exists but is inactive. A test
    // that needs the part to be absent compares Part() with nullptr instead.
    bool Shown(const char* name) const {
        Node* n = Part(name);
        return n && n->activeInHierarchy();
    }
    // The node must exist and carry a Text, so the tests assert the overlay first.
    std::string TextOf(const char* name) const { return Part(name)->GetComponent<Text>()->text; }
};

}  // namespace

// Both ways out of the overlay run in a fresh world each, so the expected counts are the same up
// to the point where the player skips or waits.
TEST(AdSimulator, ARewardedAdCountsDown5SecondsAndPaysOnlyWhenClosedAfterIt) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped early" : "closed after the countdown");
        SimWorld w;
        w.world.Step(kReady);
        ASSERT_TRUE(w.ads->IsRewardReady());
        std::vector<bool> callbacks;
        w.ads->ShowRewardedAd(ADRewardConfig::R_UNDO, [&](bool ok) { callbacks.push_back(ok); });
        w.world.StepFrames(1);
        ASSERT_NE(w.Ad(), nullptr);
        EXPECT_EQ(w.TextOf("SimAdTitle"), "Advertisement");
        EXPECT_TRUE(w.Shown("SimAdSkip"));
        EXPECT_FALSE(w.Shown("SimAdClose"));
        // Read while the ad is still open: the analytics and attribution events mark the showing
        // of the ad, not the payment, and so appear for a skipped ad too.
        EXPECT_EQ(w.analytics->Count("af_reward"), 1);
        EXPECT_EQ(w.analytics->Count("ad_impression"), 2) << "the banner's and this one's";
        EXPECT_EQ(w.attribution->events, (std::vector<std::string>{"af_rewarded"}));

        if (skip) {
            w.world.Step(2);
            w.world.Press(w.Part("SimAdSkip"));
        } else {
            // With about 0.2 s left the text still says 1, so the countdown rounds up, and the
            // close button stays hidden until the full 5 s have passed.
            w.world.Step(4.8f);
            EXPECT_EQ(w.TextOf("SimAdCountdown"), "Reward in 1");
            EXPECT_FALSE(w.Shown("SimAdClose"));
            w.world.Step(0.2f);
            EXPECT_TRUE(w.Shown("SimAdClose"));
            EXPECT_FALSE(w.Shown("SimAdSkip"));
            w.world.Press(w.Part("SimAdClose"));
        }
        EXPECT_EQ(w.Ad(), nullptr);
        // Time passes before the callbacks are read, so a payment that arrived late after a skip
        // would be caught as well.
        w.world.Step(0.25f);
        // The parentheses pick the size-and-value constructor: no entries after a skip, one true
        // after a full view. Braces would make a list of two values. A skipped ad therefore never
        // calls back, not even with false.
        EXPECT_EQ(callbacks, std::vector<bool>(skip ? 0 : 1, true));
        using Calls = std::vector<std::string>;
        // The inner parentheses keep the comma between the two strings from splitting the macro's
        // arguments.
        EXPECT_EQ(w.target->calls, skip ? Calls{} : (Calls{"AddUndo 2", "UpdateUIUndo"}));
        w.world.Step(kReady);
        EXPECT_TRUE(w.ads->IsRewardReady()) << "the next one was loaded";
    }
}

TEST(AdSimulator, TheOverlayTakesEveryPressMeantForTheGameBelow) {
    SimWorld w;
    Node* under = Node::Create("GameButton");
    under->SetSize({1080, 1920});
    under->AddComponent<Image>();
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    w.world.Step(kReady);
    // A control press: the button does react at this point, so a count that stays at 1 later means
    // the overlay took the press, not that it missed the button.
    w.world.PressAt({540, 300});
    ASSERT_EQ(clicks, 1);
    w.ads->ShowRewardedAd(ADRewardConfig::R_SKIP, [](bool) {});
    w.world.StepFrames(1);
    for (Vec2 at : {Vec2{540, 300}, Vec2{100, 1800}, Vec2{540, 960}}) w.world.PressAt(at);
    EXPECT_EQ(clicks, 1);
    // The presses did not close the ad either.
    EXPECT_NE(w.Ad(), nullptr);
}

TEST(AdSimulator, AnInterstitialPassesTheGameThroughTheBackgroundSoNoAppOpenAdFollowsIt) {
    SimWorld w;
    auto* open = Node::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();
    w.world.Step(kReady);
    // Without a loaded app-open ad, its absence after the interstitial would prove nothing.
    ASSERT_TRUE(open->IsAdAvailable());
    w.ads->ShowInterstitial();
    w.world.StepFrames(1);
    ASSERT_NE(w.Ad(), nullptr);
    EXPECT_EQ(w.Part("SimAdSkip"), nullptr) << "an interstitial is sat through";
    EXPECT_TRUE(w.world.engine().paused());
    // The countdown runs on while the engine is paused. It lasts 3 s: at 2.9 s there is no close
    // button, at 3.1 s there is.
    w.world.Step(2.9f);
    EXPECT_FALSE(w.Shown("SimAdClose"));
    w.world.Step(0.2f);
    w.world.Press(w.Part("SimAdClose"));
    // Closing the ad resumes the engine within the press itself. That resume looks like a player
    // coming back, so the one-time block must be used up here, or it would swallow the next real
    // return.
    EXPECT_FALSE(w.world.engine().paused());
    EXPECT_FALSE(AppOpenAdsManager::isBlockGoogleOpenAdsOnce) << "consumed by the return from the ad";
    w.world.Step(1);
    EXPECT_EQ(w.Ad(), nullptr);
    EXPECT_EQ(w.analytics->Count("af_inters"), 1);

    w.world.engine().SetPaused(true);  // the player leaves the window and comes back
    w.world.engine().SetPaused(false);
    w.world.StepFrames(1);
    ASSERT_NE(w.Ad(), nullptr);
    EXPECT_EQ(w.Ad()->GetComponent<SimAdOverlay>()->kind(), SimAdOverlay::Kind::AppOpen);
    EXPECT_TRUE(w.Shown("SimAdClose")) << "an app-open ad can be left at once";
    EXPECT_EQ(w.analytics->Count("af_AOA"), 1);
    w.world.Press(w.Part("SimAdClose"));
    // A shown ad is spent. The SDK is already running, so its replacement needs just the 1 s load
    // delay, which the 1.1 s step covers.
    EXPECT_FALSE(open->IsAdAvailable());
    w.world.Step(1.1f);
    EXPECT_TRUE(open->IsAdAvailable()) << "the next one loaded";
}

TEST(AdSimulator, TheBannerIsAStripAcrossTheBottomAboveTheGame) {
    SimWorld w;
    w.world.Step(kReady);
    Node* banner = w.Part("SimBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    // The position is the strip's centre and y is 0 at the middle of the canvas, so centre minus
    // half the height must land on the bottom edge.
    EXPECT_FLOAT_EQ(banner->position().y - banner->size().y / 2, -kCanvasHeight / 2);
    EXPECT_FLOAT_EQ(banner->size().x, kCanvasWidth);
    EXPECT_EQ(banner->GetComponent<Image>()->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(w.analytics->Count("ad_impression"), 1);
    w.ads->HideBanner();
    // Hiding deactivates the node and keeps it, so the pointer taken earlier is still good to
    // read.
    EXPECT_FALSE(banner->activeInHierarchy());
}

TEST(AdSimulator, FillAndFailureModesDecideWhatLoads) {
    struct Case {
        const char* what;
        AdSimSettings settings;
        bool ready;
        int failures;  // consecutive failed loads after 5 s: at 1.3 s and, 2 s later, at 4.3 s
        bool banner;
    };
    // A load that fails and a load that never answers differ: no fill and fail mode both count
    // retries, while off reports nothing and leaves the counters at 0. The two failures add up as
    // 0.3 s start-up + 1 s load = 1.3 s, then 2 s wait + 1 s load = 4.3 s. A third needs another 1
    // s load, so it cannot fall within the 5 s.
    const Case cases[] = {
        {"sim", Settings(), true, 0, true},
        {"sim, no fill", Settings(AdSimSettings::Mode::Sim, 0), false, 2, false},
        {"fail", Settings(AdSimSettings::Mode::Fail), false, 2, false},
        {"off", Settings(AdSimSettings::Mode::Off), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimWorld w(c.settings);
        w.world.Step(5);
        // The SDK starts in all four modes, so the rows differ through their loads alone.
        EXPECT_TRUE(w.ads->IsSdkInitialized());
        EXPECT_EQ(w.ads->IsRewardReady(), c.ready);
        EXPECT_EQ(w.ads->retryAttemptInter, c.failures);
        EXPECT_EQ(w.ads->retryAttemptReward, c.failures);
        EXPECT_EQ(w.Shown("SimBanner"), c.banner);
        w.ads->ShowRewardedAd(ADRewardConfig::R_SKIP, [](bool) {});
        w.world.StepFrames(1);
        EXPECT_EQ(w.Ad() != nullptr, c.ready);
    }
}

// A build with no ad network (one for players, without the simulator): no banner, no
// interstitial, no app-open ad on a return; every rewarded offer pays at once, as for an
// ad-free player, and asks for nothing.
TEST(AdSimulator, WithNoAdNetworkNothingIsShownAndEveryRewardPaysAtOnce) {
    SimWorld w(Settings(AdSimSettings::Mode::None));
    auto* open = Node::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();
    w.world.Step(5);
    EXPECT_EQ(w.Part("SimBanner"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u) << "no ad network is no fault";
    // The answer comes from the missing network, not from the stored purchase flag, which the next
    // check finds still 0.
    EXPECT_TRUE(AdRewardTarget::IsAdFree());
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 0) << "the player's own flag is left alone";
    w.ads->ShowInterstitial();
    w.world.StepFrames(2);
    EXPECT_EQ(w.Ad(), nullptr);
    w.world.engine().SetPaused(true);
    w.world.engine().SetPaused(false);
    w.world.StepFrames(2);
    EXPECT_EQ(w.Ad(), nullptr) << "no app-open ad";
    EXPECT_FALSE(open->IsAdAvailable());

    // The undo row expects the same calls as the full ad view in the first test, so the payment
    // does not depend on how it was earned. R_UNDOX3 grants three undos and skips the level too.
    const std::pair<ADRewardConfig, std::vector<std::string>> rewards[] = {
        {ADRewardConfig::R_ADD_CAGE, {"AddCage"}},
        {ADRewardConfig::R_UNDO, {"AddUndo 2", "UpdateUIUndo"}},
        {ADRewardConfig::R_SKIP, {"SkipLevel"}},
        {ADRewardConfig::R_SKIN, {"ClaimSkin"}},
        {ADRewardConfig::R_UNDOX3, {"AddUndo 3", "UpdateUIUndo", "SkipLevel"}},
    };
    for (const auto& [type, granted] : rewards) {
        // The target collects calls across offers, so each row starts empty. No frame is stepped
        // between the offer and the checks, so the callback and the grant must both happen before
        // ShowRewardedAd returns.
        w.target->calls.clear();
        bool paid = false;
        w.ads->ShowRewardedAd(type, [&paid](bool earned) { paid = earned; });
        EXPECT_TRUE(paid);
        EXPECT_EQ(w.target->calls, granted) << "at once, without an ad";
        w.world.StepFrames(2);
        EXPECT_EQ(w.Ad(), nullptr);
    }
    EXPECT_EQ(w.analytics->Count("reward_attempt"), 0);
    EXPECT_EQ(w.analytics->Count("ad_impression"), 0);
}

TEST(AdSimulator, AcceptsAnyKeyAndUnitOfTheRightFormAndNothingElse) {
    // A bare world without an AdManager, so the keys and loads are the test's own.
    TestWorld world;
    Log::Clear();
    DesktopServices::Install(world.engine(), Settings());
    auto* sdk = world.engine().services().Get<MediationService>();
    sdk->SetSdkKey("too-short");
    sdk->InitializeSdk();
    world.Step(1);
    // The unchecked cast relies on the Sim mode passed to Install above.
    EXPECT_FALSE(static_cast<SimMediationService*>(sdk)->initialized());
    EXPECT_EQ(Log::Count(LogLevel::Error, "SDK key"), 1u);

    int inits = 0;
    // Added after the refused start, so it counts the second try alone: a bad key does not stop
    // the same service from starting once it has a good one.
    sdk->OnSdkInitializedEvent.AddListener([&] { ++inits; });
    sdk->SetSdkKey(std::string(43, 'Z') + std::string(43, '-'));
    sdk->InitializeSdk();
    world.Step(0.5f);
    EXPECT_EQ(inits, 1);

    std::vector<std::string> failed, loaded;
    sdk->Interstitial.OnAdLoadFailedEvent.AddListener(
        [&](const std::string& id, const MediationService::ErrorInfo& e) { failed.push_back(id + ": " + e.Message); });
    sdk->Interstitial.OnAdLoadedEvent.AddListener(
        [&](const std::string& id, const MediationService::AdInfo&) { loaded.push_back(id); });
    sdk->LoadInterstitial("not-a-unit");
    sdk->LoadInterstitial("ffffeeeeddddcccc");
    world.Step(1.1f);
    EXPECT_EQ(failed, (std::vector<std::string>{"not-a-unit: Invalid ad unit identifier"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"ffffeeeeddddcccc"}));

    auto* appOpen = world.engine().services().Get<AppOpenAdService>();
    std::vector<std::string> answers;
    // The malformed unit is asked for second but answers first, because its refusal does not wait
    // out the load delay. The expected order below depends on that.
    for (const char* unit : {"ca-app-pub-0000000000000000/0000000000", "ca-app-pub-123/456"}) {
        appOpen->Load(unit, AppOpenAdService::ScreenOrientation::Portrait, {},
                      [&](std::shared_ptr<AppOpenAdService::AppOpenAd> ad, const AppOpenAdService::AdError* e) {
                          answers.push_back(ad ? "ad" : e->Message);
                      });
    }
    world.Step(1.1f);
    EXPECT_EQ(answers, (std::vector<std::string>{"Invalid ad unit identifier", "ad"}));
}

// The AdManager of SimWorld is running as well. Both managers pay the same target, so the single
// AddCage and the single af_rewarded show that just the one asked for an ad reported it.
TEST(AdSimulator, TheSecondAdManagerGetsBannerAndRewardedAdsFromTheAdmobSimulator) {
    SimWorld w;
    auto* admob = Node::Create("AdmobManager")->AddComponent<AdmobManager>();
    w.world.Step(kReady);
    ASSERT_TRUE(admob->IsRewardReady());
    EXPECT_NE(admob->bannerView, nullptr);
    admob->ShowRewardAd(ADRewardConfig::R_ADD_CAGE, [](bool) {});
    w.world.StepFrames(1);
    ASSERT_NE(w.Ad(), nullptr);
    w.world.Step(5.1f);
    w.world.Press(w.Part("SimAdClose"));
    EXPECT_EQ(w.target->calls, (std::vector<std::string>{"AddCage"}));
    EXPECT_EQ(w.attribution->events, (std::vector<std::string>{"af_rewarded"}));
}

TEST(AdSimSettings, ReadsModeFillAndDelayFromTheCommandLineAndKeepsDefaultsForBadValues) {
    using M = AdSimSettings::Mode;
    struct Case {
        std::vector<std::string> args;
        M mode;
        double fill;
        float delay;
        std::size_t warnings;
        M fallback = M::Sim;  // the build's own default
    };
    // Defaults are read from a fresh object, so the table stays right when they change.
    const AdSimSettings d;
    // A bad value is refused with one warning and the earlier value stays: a fill of 2 is not
    // clamped to 1, and a delay of 1s is not read as 1, so the row of five bad arguments gives
    // five warnings. A delay of 0 is valid, an unrelated argument such as --level=3 passes
    // silently, and of two valid modes the later wins.
    const Case cases[] = {
        {{}, M::Sim, d.fillRate, d.loadDelay, 0},
        {{"--ads=off"}, M::Off, d.fillRate, d.loadDelay, 0},
        {{"--level=3", "--ads=fail", "--ad-delay=2.5"}, M::Fail, d.fillRate, 2.5f, 0},
        {{"--ads=sim", "--ad-fill=0.25", "--ad-delay=0"}, M::Sim, 0.25, 0, 0},
        {{"--ads=maybe", "--ad-fill=2", "--ad-fill=x", "--ad-delay=-1", "--ad-delay=1s"}, M::Sim, d.fillRate, d.loadDelay, 5},
        {{"--ads=none"}, M::None, d.fillRate, d.loadDelay, 0},
        // A build for players: no ad network unless the simulator is asked for.
        {{}, M::None, d.fillRate, d.loadDelay, 0, M::None},
        {{"--ads=sim"}, M::Sim, d.fillRate, d.loadDelay, 0, M::None},
        {{"--ads=none", "--ads=off"}, M::Off, d.fillRate, d.loadDelay, 0, M::None},
        {{"--ads=maybe"}, M::None, d.fillRate, d.loadDelay, 1, M::None},
    };
    for (const Case& c : cases) {
        Log::Clear();
        // The fallback holds until a valid --ads replaces it, so with None as fallback --ads=maybe
        // still ends in None.
        AdSimSettings s = AdSimSettings::FromArgs(c.args, c.fallback);
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_DOUBLE_EQ(s.fillRate, c.fill);
        EXPECT_FLOAT_EQ(s.loadDelay, c.delay);
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
    }
}
