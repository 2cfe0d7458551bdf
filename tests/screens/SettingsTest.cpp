// The settings screen through real presses: each switch stores 1 or -1 and applies it to
// the sound manager, cross-fades its two pictures (a quick second tap wins), vibrates when
// vibration comes on; the ban-ads button only clicks; each opening re-reads the switches.
#include <gtest/gtest.h>

#include "progress/Facade.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Settings.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// A hand-made level 1 stands in for the shipped levels, so these tests do not change when the
// game's boards do. The prefs go in with the options because GameWorld takes them at construction:
// a test that needs a switch already set at the start must pass it here.
GameWorld::Options Small(std::map<std::string, int> prefs = {}) {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level({"AB..", "BA.."}, {"BA..", "AB.."});
    o.prefs = std::move(prefs);
    return o;
}

// The 0.6 s outlasts the pop-open, which the reopening test below sees unfinished at 0.25 s and at
// full scale by 0.55 s.
pfb_Settings* Open(GameWorld& g) {
    g.Press(g.game()->btnSettings);
    g.Step(0.6f);
    return g.ui()->pfb_Settings;
}

// The on picture is the button's own Image, while the off picture is a separate field of the
// screen. A cross-fade is therefore read from two alphas that end at opposite values, 1 and 0.
float OnAlpha(const Button* b) { return b->GetComponent<Image>()->color.a; }

}  // namespace

TEST(Settings, EachSwitchStoresOneOrMinusOneAndAppliesIt) {
    // The buttons are held as pointers to members because each case boots its own world with its
    // own settings screen, so there is no object to point at when the table is made.
    struct Case {
        const char* key;
        Button* pfb_Settings::*button;
        Image* pfb_Settings::*off;
    };
    const Case cases[] = {
        {"MusicState", &pfb_Settings::btnMusic, &pfb_Settings::MusicOff},
        {"SoundState", &pfb_Settings::btnSound, &pfb_Settings::SoundOff},
        {"VibrateState", &pfb_Settings::btnVibrate, &pfb_Settings::VibrateOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameWorld g(Small({{c.key, 0}}));  // any value but 1 is off
        pfb_Settings* s = Open(g);
        Button* b = s->*c.button;
        Image* off = s->*c.off;
        EXPECT_FLOAT_EQ(OnAlpha(b), 0);
        EXPECT_FLOAT_EQ(off->color.a, 1);
        SoundManager* sm = SoundManager::Instance();
        // Reads the source afresh at each call. A key other than MusicState gets the effects
        // source, so the vibration case must not ask, and both uses are guarded by the key.
        auto muted = [&] {
            std::string k = c.key;
            return k == "MusicState" ? sm->BackgroundProcessor->mute() : sm->SoundProcessor->mute();
        };
        if (std::string(c.key) != "VibrateState") {
            EXPECT_TRUE(muted());
        }

        // From the stored 0 the first press gives 1, the second -1 and the third 1, so a switch
        // never goes back to 0.
        for (int expected : {1, -1, 1}) {
            const int vibrations = g.world().Vibrations();
            const int clicks = g.Played("CLICK");
            g.Press(b);
            g.Step(1.05f);  // the cross-fade ends
            EXPECT_EQ(Prefs::GetInt(c.key), expected);
            EXPECT_FLOAT_EQ(OnAlpha(b), expected == 1 ? 1.f : 0.f);
            EXPECT_FLOAT_EQ(off->color.a, expected == 1 ? 0.f : 1.f);
            if (std::string(c.key) == "VibrateState") {
                // The counters run on through the loop, hence the difference: 1 for the first and
                // third presses, 0 for the second.
                EXPECT_EQ(g.world().Vibrations() - vibrations, expected == 1 ? 1 : 0);
            } else {
                EXPECT_EQ(muted(), expected != 1);
            }
            EXPECT_EQ(g.Played("CLICK"), clicks + 1) << "heard or muted";
        }
    }
}

// No MusicState is stored, and two taps end on 1, so the music starts switched on. The first tap
// fades the on picture out and the second, 0.3 s later, turns it back. The last check comes 1.5 s
// after the first tap, so a first fade left running would have ended by then and spoilt the
// alphas.
TEST(Settings, TwoQuickTapsEndOnWithTheOnPictureFullyShown) {
    GameWorld g(Small());
    pfb_Settings* s = Open(g);
    g.Press(s->btnMusic);
    g.Step(0.3f);
    g.Press(s->btnMusic);
    g.Step(0.2f);
    EXPECT_GT(OnAlpha(s->btnMusic), 0.f);
    EXPECT_LT(OnAlpha(s->btnMusic), 1.f) << "fading back";
    g.Step(1.0f);
    EXPECT_EQ(Prefs::GetInt("MusicState"), 1);
    EXPECT_FALSE(SoundManager::Instance()->BackgroundProcessor->mute());
    EXPECT_FLOAT_EQ(OnAlpha(s->btnMusic), 1);
    EXPECT_FLOAT_EQ(s->MusicOff->color.a, 0);
}

TEST(Settings, TheBanAdsButtonOnlyClicks) {
    GameWorld g(Small());
    pfb_Settings* s = Open(g);
    const int clicks = g.Played("CLICK");
    const auto events = g.world().analytics().events.size();
    const auto calls = g.sdk().calls.size();
    g.Press(s->btnBanAds);
    EXPECT_EQ(g.Played("CLICK"), clicks + 1);
    EXPECT_EQ(g.world().analytics().events.size(), events);
    EXPECT_EQ(g.sdk().calls.size(), calls);
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 0);
    EXPECT_TRUE(s->IsShown());
}

TEST(Settings, EachOpeningClicksPopsOpenAndReappliesTheStoredSwitches) {
    GameWorld g(Small());
    pfb_Settings* s = Open(g);
    g.Press(s->btnClose);
    SoundManager* sm = SoundManager::Instance();
    // Switches changed behind the screen's back are applied at its next opening.
    Facade::Instance()->PlayerData->SoundState(-1);
    Facade::Instance()->PlayerData->MusicState(-1);
    // Storing -1 through PlayerData does not touch the sources by itself; this check makes sure
    // that the muting seen below comes from the opening.
    ASSERT_FALSE(sm->SoundProcessor->mute());
    const int clicks = g.Played("CLICK");
    g.Press(g.game()->btnSettings);
    EXPECT_EQ(g.Played("CLICK"), clicks + 2) << "the game screen's button and the opening";
    EXPECT_TRUE(sm->SoundProcessor->mute());
    EXPECT_TRUE(sm->BackgroundProcessor->mute());
    EXPECT_FLOAT_EQ(OnAlpha(s->btnSound), 0);
    g.Step(0.25f);
    EXPECT_GT(s->Container->localScale().x, 0.f);
    EXPECT_LT(s->Container->localScale().x, 1.f);
    g.Step(0.3f);
    EXPECT_FLOAT_EQ(s->Container->localScale().x, 1);
}

TEST(Settings, TheCornerShowsTheBuildsVersionWithoutTakingPresses) {
    GameWorld g(Small());
    pfb_Settings* s = Open(g);
    Node* corner = g.world().Find("Version");
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->activeInHierarchy());
    EXPECT_EQ(corner->GetComponent<Text>()->text, std::string("v") + CATTERY_VERSION);
    const int clicks = g.Played("CLICK");
    g.Press(corner);
    EXPECT_EQ(g.Played("CLICK"), clicks);
    EXPECT_TRUE(s->IsShown());
}
