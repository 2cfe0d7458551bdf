// The game played end to end by the autoplayer, through pointer presses only, with the
// desktop ad simulator: its overlays are closed after their countdowns like a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "autoplay/AutoPlayer.h"
#include "content/GameBoot.h"
#include "services/DesktopServices.h"
#include "progress/Facade.h"
#include "progress/SkinBackground.h"
#include "progress/SkinCage.h"
#include "progress/SkinCat.h"
#include "progress/SkinStateFile.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Event {
    std::string name;
    std::string level;  // the "level" parameter, or ""
};

std::vector<Event> ReadAnalytics(const std::string& dir) {
    std::vector<Event> out;
    std::ifstream in(dir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.value("service", "") != "analytics") continue;
        Event e{j.at("name").get<std::string>(), ""};
        if (j.contains("params") && j["params"].contains("level")) e.level = j["params"]["level"].get<std::string>();
        out.push_back(e);
    }
    return out;
}

std::map<std::string, int> Count(const std::vector<Event>& events, const std::string& name) {
    std::map<std::string, int> out;
    for (const auto& e : events) {
        if (e.name == name) ++out[e.level];
    }
    return out;
}

// A fresh player's game, booted as the executable boots it, on the virtual clock.
struct Game {
    explicit Game(AdSimSettings ads, int startLevel = 0) {
        if (startLevel > 0) world.engine().prefs().SetInt("CurrentLevel", startLevel);
        ads.seed = 99;
        DesktopServices::Install(world.engine(), ads);
        GameBoot::Boot(world.engine());
    }
    AutoPlayer::Stats Play(int levels) {
        AutoPlayer player(world.engine(), {.levels = levels});
        AutoPlayer::PlayHeadless(world.engine(), player);
        EXPECT_TRUE(player.done()) << player.error();
        return player.stats();
    }
    TestWorld world;
};

// Each skin state file parses, and exactly one cage skin, one background and one cat of each
// SkinID are in use.
void ExpectSkinFilesSound(std::vector<SkinCat>& cats) {
    std::vector<SkinCage> cages;
    std::vector<SkinBackground> backgrounds;
    ASSERT_EQ(SkinStateFile::Read("Skin_Cat", cats), SkinStateFile::Status::Read);
    ASSERT_EQ(SkinStateFile::Read("Skin_Cage", cages), SkinStateFile::Status::Read);
    ASSERT_EQ(SkinStateFile::Read("Skin_Background", backgrounds), SkinStateFile::Status::Read);
    auto inUse = [](const auto& records) {
        int n = 0;
        for (const auto& r : records) n += r.isUsed;
        return n;
    };
    EXPECT_EQ(inUse(cages), 1);
    EXPECT_EQ(inUse(backgrounds), 1);
    const auto& catalogue = Facade::Instance()->_DataCats;
    ASSERT_EQ(cats.size(), catalogue.size());
    std::map<int, int> usedPerSkin;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        usedPerSkin[catalogue[i]->SkinID] += cats[i].isUsed;
        if (cats[i].isUsed) {
            EXPECT_TRUE(cats[i].isUnlocked) << i;
        }
    }
    for (const auto& [skin, used] : usedPerSkin) EXPECT_EQ(used, 1) << "SkinID " << skin;
}

}  // namespace

TEST(Autoplay, WinsTheFirstThirtyLevelsAndLeavesTheProgressTheGameOwes) {
    Log::SetEcho(false);
    Game g(AdSimSettings{});
    const AutoPlayer::Stats s = g.Play(30);
    Log::SetEcho(true);

    ASSERT_EQ(s.won.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(s.won[static_cast<std::size_t>(i)].level, i + 1);
    // Level 5's skin is free; the skins of levels 9, 14, 18, 23 and 27 each take a rewarded ad.
    EXPECT_EQ(s.freeClaims, 1);
    EXPECT_EQ(s.claims, 5);
    EXPECT_EQ(s.rewardedAds, 5);
    EXPECT_EQ(s.gifts, 6);
    EXPECT_EQ(s.lateSkips, 0);

    PrefStore prefs(g.world.dataDir() + "/prefs.json");
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 31);

    const auto events = ReadAnalytics(g.world.dataDir());
    const auto wins = Count(events, "win_level");
    const auto plays = Count(events, "play_level");
    EXPECT_EQ(wins.size(), 30u);
    EXPECT_EQ(plays.size(), 31u);
    for (int n = 1; n <= 31; ++n) {
        const std::string level = "level_" + std::to_string(n);
        EXPECT_EQ(plays.count(level) ? plays.at(level) : 0, 1) << level;
        if (n <= 30) {
            EXPECT_EQ(wins.count(level) ? wins.at(level) : 0, 1) << level;
        }
    }
    // Each claim is logged on the level the gift popup has moved on to.
    const std::map<std::string, std::string> claimed = {{"reward_skin_12", "level_6"},  {"reward_skin_13", "level_10"},
                                                        {"reward_skin_14", "level_15"}, {"reward_skin_15", "level_19"},
                                                        {"reward_skin_16", "level_24"}, {"reward_skin_17", "level_28"}};
    for (const auto& [name, level] : claimed) {
        auto c = Count(events, name);
        EXPECT_EQ(c.size(), 1u) << name;
        EXPECT_EQ(c[level], 1) << name;
    }
    for (const char* m : {"pass_level_5", "pass_level_10", "pass_level_20", "pass_level_30"}) {
        EXPECT_EQ(Count(events, m)[""], 1) << m;
    }
    EXPECT_EQ(Count(events, "reward_attempt")[""], 5);
    EXPECT_EQ(Count(events, "af_reward")[""], 5);
    // Every next-level press onto level 4 or later asks; the claims go on without asking.
    EXPECT_EQ(Count(events, "inter_attempt")[""], 22);
    EXPECT_EQ(Count(events, "af_inters")[""], s.interstitials);
    EXPECT_GT(s.interstitials, 0);

    std::vector<SkinCat> cats;
    ExpectSkinFilesSound(cats);
    for (std::size_t i = 0; i < cats.size(); ++i) {
        const bool claimedHere = i >= 12 && i <= 17;
        EXPECT_EQ(cats[i].isUnlocked, i < 12 || claimedHere) << i;
        if (claimedHere) {
            EXPECT_TRUE(cats[i].isUsed) << i;
        }
    }
}

// With no ad ever ready the claim shows its notice, so the player takes the late skip; the
// skin stays locked and the game still goes on.
TEST(Autoplay, TakesTheLateSkipWhenNoAdIsReady) {
    Log::SetEcho(false);
    AdSimSettings off;
    off.mode = AdSimSettings::Mode::Off;
    Game g(off, 9);
    const AutoPlayer::Stats s = g.Play(1);
    Log::SetEcho(true);

    ASSERT_EQ(s.won.size(), 1u);
    EXPECT_EQ(s.won[0].level, 9);
    EXPECT_EQ(s.lateSkips, 1);
    EXPECT_EQ(s.claims, 0);
    EXPECT_EQ(s.rewardedAds, 0);
    EXPECT_EQ(PrefStore(g.world.dataDir() + "/prefs.json").GetInt("CurrentLevel"), 10);
    const auto events = ReadAnalytics(g.world.dataDir());
    EXPECT_TRUE(Count(events, "reward_skin_13").empty());
    std::vector<SkinCat> cats;
    ExpectSkinFilesSound(cats);
    EXPECT_FALSE(cats.at(13).isUnlocked);
}

// The time cap of a headless run is per level: a run of many levels, each well within the
// cap, never meets it however long the whole run takes.
TEST(Autoplay, TheTimeCapIsCountedPerLevelNotForTheWholeRun) {
    Log::SetEcho(false);
    double whole = 0;
    {
        Game g(AdSimSettings{});
        g.Play(4);
        whole = g.world.engine().clock().time;
    }
    Game g(AdSimSettings{});
    AutoPlayer player(g.world.engine(), {.levels = 4});
    const double cap = whole / 2;  // longer than any one of the four levels, shorter than the run
    EXPECT_TRUE(AutoPlayer::PlayHeadless(g.world.engine(), player, 1.f / 60.f, cap)) << player.error();
    EXPECT_GT(g.world.engine().clock().time, cap) << "the run as a whole went past the cap";
    Log::SetEcho(true);
}
