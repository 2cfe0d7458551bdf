// Player data: defaults, keys and the start-up load.
#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "progress/SkinStateFile.h"

using namespace engine;
using skins::StartGame;

// Checks how saved player settings behave across game starts, using the real start-up path. A test
// creates a TestWorld, puts any stored keys or cat catalogue in place, then calls StartGame, which
// loads them into the PlayerData the test reads. Restarts are played by ending one TestWorld and
// opening another over the same KeptFolder, so what the second run sees must have come through
// that folder. Other tests look in the preference store itself, because a getter's answer alone
// cannot tell a stored value from a default.
TEST(PlayerData, FirstStartGivesDefaultsAndWritesOnlyTheVersionAndTheAdFlag) {
    TestWorld w;
    Facade* f = StartGame();
    PlayerData* pd = f->PlayerData;
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->node()->name(), "PlayerData");
    EXPECT_EQ(pd->CurrentLevel(), 1);
    EXPECT_EQ(pd->NumberUndo(), 2);
    EXPECT_EQ(pd->SoundState(), 1);
    EXPECT_EQ(pd->MusicState(), 1);
    EXPECT_EQ(pd->VibrateState(), 1);
    EXPECT_EQ(pd->RemoveAds(), 0);
    EXPECT_EQ(pd->Coin(), 0);
    EXPECT_EQ(pd->LosingVirginity(), 1);
    EXPECT_EQ(pd->IdSkinCat(), 0);

    PrefStore& store = w.engine().prefs();
    // Reading the defaults above must not store them: a getter that saved its default would raise
    // this count past two.
    EXPECT_EQ(store.KeyCount(), 2u);
    EXPECT_EQ(store.GetString("BundleVersion"), Application::version());
    EXPECT_FALSE(Application::version().empty());
    ASSERT_TRUE(store.HasKey("RemoveAds"));
    EXPECT_EQ(store.GetInt("RemoveAds", -1), 0);
}

TEST(PlayerData, LaterStartReadsEveryKeyAndKeepsTheFirstVersion) {
    skins::KeptFolder dir;
    {
        TestWorld w({.dataDir = dir.path});
        // Set before StartGame so the start finds a version already stored and has to leave it
        // alone.
        Prefs::SetString("BundleVersion", "0.1.0");
        PlayerData* pd = StartGame()->PlayerData;
        pd->CurrentLevel(14);
        pd->NumberUndo(0);
        pd->SoundState(-1);
        pd->MusicState(-1);
        pd->RemoveAds(1);
    }
    TestWorld again({.dataDir = dir.path});
    PlayerData* pd = StartGame()->PlayerData;
    EXPECT_EQ(pd->CurrentLevel(), 14);
    EXPECT_EQ(pd->NumberUndo(), 0);
    EXPECT_EQ(pd->SoundState(), -1);
    EXPECT_EQ(pd->MusicState(), -1);
    // The first run never set this one, so the default has to survive beside the stored keys.
    EXPECT_EQ(pd->VibrateState(), 1);
    EXPECT_EQ(pd->RemoveAds(), 1);
    EXPECT_EQ(Prefs::GetString("BundleVersion"), "0.1.0") << "an update never replaces the first version";
}

// A level won and not left when the game closed: the next start goes on from it, once.
TEST(PlayerData, AStoredWinOfTheCurrentLevelMovesTheStartOnToTheNextOneOnce) {
    struct Case {
        const char* name;
        // Pasted unquoted into the JSON below, so a case can store a wrong type: "\"x\"" puts a
        // string where a number belongs.
        std::string levelWon;  // as stored
        int startsOn;
    };
    // CurrentLevel is stored as 7 in every case. Only an equal LevelWon moves the start, giving 8;
    // 5, 0, a string and -3 leave it at 7.
    for (const Case& c : {Case{"the level won", "7", 8}, Case{"an older level", "5", 7}, Case{"none", "0", 7},
                          Case{"damaged", "\"x\"", 7}, Case{"out of range", "-3", 7}}) {
        SCOPED_TRACE(c.name);
        skins::KeptFolder dir;
        ASSERT_TRUE(Files::WriteAllText(dir.path + "/prefs.json", R"({"BundleVersion": "0.1.0", "CurrentLevel": 7, "LevelWon": )" +
                                                                        c.levelWon + "}"));
        {
            TestWorld w({.dataDir = dir.path});
            PlayerData* pd = StartGame()->PlayerData;
            EXPECT_EQ(pd->CurrentLevel(), c.startsOn);
            EXPECT_EQ(pd->LevelWon(), 0);
        }
        TestWorld again({.dataDir = dir.path});
        EXPECT_EQ(StartGame()->PlayerData->CurrentLevel(), c.startsOn) << "moved on once only";
    }
}

// A package upgrade is a new version over the same data folder: the first start is told by
// the store's "BundleVersion", never by the version, so nothing saved is cleared.
TEST(PlayerData, AnUpgradeToANewVersionKeepsTheProgressTheSkinsAndTheFirstVersion) {
    skins::KeptFolder dir;
    // The reverse of TwoCats, where cat 0 is in use and cat 1 locked, so the final check can pass
    // only if the file's values override the catalogue's.
    const std::vector<SkinCat> owned{{0, true, false}, {1, true, true}};
    {
        TestWorld w({.dataDir = dir.path, .version = "1.0.0"});
        skins::UseCats(skins::TwoCats());
        StartGame()->PlayerData->CurrentLevel(14);
        // Written after StartGame, since a first start writes this file from the catalogue.
        ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", owned));
    }
    TestWorld upgraded({.dataDir = dir.path, .version = "1.1.0"});
    skins::UseCats(skins::TwoCats());
    Facade* f = StartGame();
    EXPECT_EQ(f->PlayerData->CurrentLevel(), 14);
    EXPECT_EQ(Prefs::GetString("BundleVersion"), "1.0.0");
    EXPECT_EQ(skins::Read(skins::SkinFile("Skin_Cat")), SkinStateFile::Format(owned));
    ASSERT_EQ(f->_DataCats.size(), 2u);
    EXPECT_TRUE(f->_DataCats[1]->isUnlocked && f->_DataCats[1]->isUsed) << "the skin bought before the upgrade";
}

TEST(PlayerData, SettersWriteAtOnceEvenWhenTheValueIsUnchanged) {
    TestWorld w;
    PlayerData* pd = StartGame()->PlayerData;
    // Proves the key is absent beforehand, so setting 1, already the default, must create it.
    ASSERT_FALSE(Prefs::HasKey("CurrentLevel"));
    pd->CurrentLevel(1);
    // A separate store opened on the file shows that the value reached the disk, not just memory.
    PrefStore onDisk(w.dataDir() + "/prefs.json");
    EXPECT_TRUE(onDisk.HasKey("CurrentLevel"));
    EXPECT_EQ(onDisk.GetInt("CurrentLevel"), 1);
    pd->NumberUndo(-3);  // no clamping: the callers keep it in range
    EXPECT_EQ(pd->NumberUndo(), -3);
    EXPECT_EQ(PrefStore(w.dataDir() + "/prefs.json").GetInt("NumberUndo"), -3);
}

// Only 1 counts as on; vibration follows the switch exactly.
struct SwitchCase {
    int stored;
    // Expected count for vibrations and for light impacts alike, after one Vibrate and one
    // VibrateCat together.
    int vibrations;
};
class VibrateSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(VibrateSwitch, OnlyTheValueOneVibrates) {
    TestWorld w;
    skins::MarkStartedBefore();
    Prefs::SetInt("VibrateState", GetParam().stored);
    Facade* f = StartGame();
    EXPECT_EQ(f->PlayerData->VibrateState(), GetParam().stored);
    f->Vibrate();
    f->VibrateCat();
    EXPECT_EQ(w.Vibrations(), GetParam().vibrations);
    EXPECT_EQ(w.LightImpacts(), GetParam().vibrations);
    f->PlayerData->VibrateState(1);  // switched on again
    EXPECT_EQ(Prefs::GetInt("VibrateState"), 1);
    f->Vibrate();
    // No restart is needed for the switch to take effect: stored 2 goes from 0 to 1, stored 1 from
    // 1 to 2.
    EXPECT_EQ(w.Vibrations(), GetParam().vibrations + 1);
}

// The 2 catches a test for "not zero" or "positive" in place of "equals 1".
INSTANTIATE_TEST_SUITE_P(Values, VibrateSwitch,
                         ::testing::Values(SwitchCase{1, 1}, SwitchCase{-1, 0}, SwitchCase{0, 0}, SwitchCase{2, 0}));
