// A real player's data folder (levels 1 to 12 won, undos and settings changed, two cat skins,
// a background and its cage claimed), with each of its five data files absent, damaged,
// unreadable, a directory, a link, a FIFO or huge, started on through the real start-up:
// what the player keeps, how many lines say so, and that whatever was in the file's place is
// kept aside, never followed, never read without end.
//
// Each start runs in a forked child with an alarm, so a start-up that hangs on a FIFO fails
// the row instead of the suite. "Unreadable" is a file with no read permission; the tests run
// as root here, and root reads anything, so the child first gives up the two capabilities
// that let root pass file permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH): the open then
// fails with EACCES exactly as it does for a player's own account.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/services/EventLogFile.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSecret = "root:x:0:0:not-ours";

// What a player sees of their progress after a start.
struct Player {
    int level = 0, undos = 0, sound = 0, music = 0, vibrate = 0;
    std::set<int> ownedCats, usedCats, ownedCages;
    int cage = -1, background = -1;

    std::string Text() const {
        std::ostringstream s;
        auto list = [&](const std::set<int>& v) {
            std::string out;
            for (int i : v) out += std::to_string(i) + ",";
            return out;
        };
        s << "level " << level << ", undos " << undos << ", sound " << sound << ", music " << music << ", vibrate "
          << vibrate << ", cats owned {" << list(ownedCats) << "} used {" << list(usedCats) << "}, cages owned {"
          << list(ownedCages) << "}, cage " << cage << ", background " << background;
        return s.str();
    }
};

Player Observe(GameWorld& g) {
    Player p;
    PlayerData* d = g.player();
    p.level = d->CurrentLevel();
    p.undos = d->NumberUndo();
    p.sound = d->SoundState();
    p.music = d->MusicState();
    p.vibrate = d->VibrateState();
    Facade* f = Facade::Instance();
    for (const auto& c : f->_DataCats) {
        if (c->isUnlocked) p.ownedCats.insert(c->Index);
        if (c->isUsed) p.usedCats.insert(c->Index);
    }
    for (const auto& c : f->_DataCages) {
        if (c->isUnlocked) p.ownedCages.insert(c->Index);
    }
    if (auto c = f->UsedSkinCage()) p.cage = c->Index;
    if (auto b = f->UsedSkinBackground()) p.background = b->Index;
    return p;
}

void Claim(pfb_Shop* shop, ItemSkin* tile) {
    shop->Choose(tile);
    shop->ClaimSkin();
}

void AppendEvent(const std::string& dir) {
    EventLogFile(dir + "/analytics.jsonl").Append(R"({"service":"analytics","name":"open_app","params":{},"time":0})");
}

// The player's folder, made once by playing, with what the player has in it and what a new
// player has.
struct Reference {
    std::string dir;
    Player player;       // after the last save
    Player oneSaveBack;  // the last good copy of the store: the undo count before its last change
    Player fresh;        // a new installation
    // Of each skin file, its last good copy: the state before the file's last change.
    Player oneClaimBack;
};

const Reference& Folder() {
    static Reference ref = [] {
        Reference r;
        r.dir = (fs::temp_directory_path() / ("cattery-player-" + std::to_string(::getpid()))).string();
        fs::remove_all(r.dir);
        {
            GameWorld fresh({.shippedLevels = true});
            r.fresh = Observe(fresh);
        }
        GameWorld g({.level = 13, .prefs = {{"SoundState", -1}, {"VibrateState", -1}}, .shippedLevels = true});
        pfb_Shop* shop = g.ui()->pfb_Shop;
        shop->ActiveNormalPopup(true);  // claimed in the shop: the level stays
        Claim(shop, shop->CatTileOf(Facade::Instance()->_DataCats[12]->TYPE_CAT));
        r.oneClaimBack = Observe(g);  // the cat file's last good copy holds this
        Claim(shop, shop->CatTileOf(Facade::Instance()->_DataCats[13]->TYPE_CAT));
        // Background 2 changes its file once; its cage is only offered, and then claimed: the
        // cage file changes once too.
        for (ItemSkin_Background* t : shop->BackgroundZone->ListItemSkinBackgrounds) {
            if (t->_Data->Index == 2) Claim(shop, t);
        }
        const Player afterBackground = Observe(g);
        Claim(shop, shop->CageTileOf(2));
        g.Step(2.5f);  // the gift popups close
        r.oneSaveBack = Observe(g);
        r.oneClaimBack.ownedCages = afterBackground.ownedCages;  // before the cage claim
        r.oneClaimBack.cage = afterBackground.cage;
        r.oneClaimBack.background = r.fresh.background;  // before the background claim
        g.player()->NumberUndo(3);  // the last save of the session
        r.player = Observe(g);
        AppendEvent(g.world().dataDir());
        fs::copy(g.world().dataDir(), r.dir, fs::copy_options::recursive);
        return r;
    }();
    return ref;
}

enum class Damage { Absent, Damaged, Unreadable, Directory, Link, Fifo, Huge, DamagedNoLastGood };
const char* Name(Damage d) {
    switch (d) {
        case Damage::Absent: return "absent";
        case Damage::Damaged: return "damaged";
        case Damage::Unreadable: return "unreadable";
        case Damage::Directory: return "a directory";
        case Damage::Link: return "a link";
        case Damage::Fifo: return "a FIFO";
        case Damage::Huge: return "huge";
        case Damage::DamagedNoLastGood: return "damaged, no last good copy";
    }
    return "?";
}

void Apply(Damage d, const std::string& path, const std::string& outside) {
    std::string text;
    if (auto t = Files::ReadAllText(path)) text = *t;
    fs::remove(path);
    switch (d) {
        case Damage::Absent: break;
        case Damage::Damaged:
        case Damage::DamagedNoLastGood:
            // Cut in the middle, as a full disk or a bad copy leaves it, with a stray byte.
            Files::WriteAllText(path, text.substr(0, text.size() / 2) + "\x01");
            if (d == Damage::DamagedNoLastGood) fs::remove(path + ".last");
            break;
        case Damage::Unreadable:
            Files::WriteAllText(path, text);
            ::chmod(path.c_str(), 0);
            break;
        case Damage::Directory:
            fs::create_directories(path + "/inside");
            break;
        case Damage::Link:
            fs::create_symlink(outside, path);
            break;
        case Damage::Fifo: ::mkfifo(path.c_str(), 0644); break;
        case Damage::Huge: {
            // Valid in form but far larger than any real one: never read whole.
            std::ofstream out(path, std::ios::binary);
            out << text;
            out << std::string(3u << 20, ' ');
            break;
        }
    }
}

// Root passes file permissions through two capabilities; without them a file with no read
// permission cannot be opened, as for anyone else.
bool GiveUpPermissionOverride() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

struct Outcome {
    std::string player;
    int errorsNamingTheFolder = 0;
    int warningsNamingTheFile = 0;
    std::string problem;  // the child could not run the row as asked
};

// Runs `body` in a forked child (with an alarm: a hang fails instead of stalling the suite),
// without root's permission override when asked, and gives back what it returned, or
// "problem: ..." when the child did not end well.
std::string InChild(bool withoutOverride, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "problem: no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(60);
        std::string report = withoutOverride && !GiveUpPermissionOverride() ? "problem: capabilities kept" : body();
        (void)!::write(fds[1], report.data(), report.size());
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "problem: the child did not end (status " + std::to_string(status) + ")";
    }
    return text;
}

// Starts the game on `dir` in a child and reports what the player has.
Outcome StartOn(const std::string& dir, const std::string& file, bool unreadable) {
    std::string text = InChild(unreadable, [&]() -> std::string {
        if (unreadable && ::access((dir + "/" + file).c_str(), R_OK) == 0) return "problem: the file stays readable";
        Log::Clear();
        GameWorld g({.shippedLevels = true, .dataDir = dir});
        AppendEvent(dir);  // the game's first analytics event, as the desktop analytics writes it
        return Observe(g).Text() + "\n" + std::to_string(Log::Count(LogLevel::Error, dir)) + "\n" +
               std::to_string(Log::Count(LogLevel::Warning, file)) + "\n";
    });
    if (text.starts_with("problem: ")) return {.problem = text};
    std::istringstream in(text);
    Outcome o;
    std::string errors, warnings;
    std::getline(in, o.player);
    std::getline(in, errors);
    std::getline(in, warnings);
    o.errorsNamingTheFolder = std::atoi(errors.c_str());
    o.warningsNamingTheFile = std::atoi(warnings.c_str());
    return o;
}

// True when some regular file under `dir` holds `text`.
bool FolderHolds(const std::string& dir, const std::string& text) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_symlink() && e.is_regular_file()) {
            if (Files::ReadAllText(e.path().string()).value_or("").find(text) != std::string::npos) return true;
        }
    }
    return false;
}

}  // namespace

TEST(DamagedFolder, EachDataFileAbsentDamagedOrSpecialLeavesThePlayerTheirProgress) {
    const Reference& ref = Folder();
    ASSERT_EQ(ref.player.level, 13);
    ASSERT_EQ(ref.player.undos, 3);
    ASSERT_EQ(ref.oneSaveBack.undos, 2);
    ASSERT_NE(ref.player.ownedCats, ref.fresh.ownedCats) << "the player claimed cats";
    ASSERT_EQ(ref.player.cage, 2);
    const std::string outside = ref.dir + "-outside";
    for (const char* file : {"prefs.json", "Skin_Cat", "Skin_Cage", "Skin_Background", "analytics.jsonl"}) {
        const bool prefs = std::string(file) == "prefs.json";
        std::vector<Damage> damages = {Damage::Absent, Damage::Damaged, Damage::Unreadable, Damage::Directory,
                                       Damage::Link,   Damage::Fifo,    Damage::Huge};
        if (prefs) damages.push_back(Damage::DamagedNoLastGood);
        for (Damage damage : damages) {
            SCOPED_TRACE(std::string(file) + " " + Name(damage));
            const std::string dir = ref.dir + "-case";
            fs::remove_all(dir);
            fs::copy(ref.dir, dir, fs::copy_options::recursive);
            Files::WriteAllText(outside, std::string(kSecret) + "\n");
            const std::string path = dir + "/" + file;
            Apply(damage, path, outside);

            Outcome o = StartOn(dir, file, damage == Damage::Unreadable);
            ASSERT_TRUE(o.problem.empty()) << o.problem;

            // What the player keeps.
            Player expected = ref.player;
            if (prefs) expected = damage == Damage::DamagedNoLastGood ? ref.fresh : ref.oneSaveBack;
            if (damage == Damage::DamagedNoLastGood) {
                // Settings from their defaults, but the skins stay: this is no new installation.
                expected.ownedCats = ref.player.ownedCats;
                expected.usedCats = ref.player.usedCats;
                expected.ownedCages = ref.player.ownedCages;
                expected.cage = ref.player.cage;
                expected.background = ref.player.background;
            }
            // A skin file damaged in any way is read from its last good copy: a player who
            // claimed a background and then its cage has the background file one claim back.
            // A missing one is written from the catalogue.
            if (damage == Damage::Absent && std::string(file) == "Skin_Cat") {
                expected.ownedCats = ref.fresh.ownedCats;
                expected.usedCats = ref.fresh.usedCats;
            }
            if (damage == Damage::Absent && std::string(file) == "Skin_Cage") {
                expected.ownedCages = ref.fresh.ownedCages;
                expected.cage = ref.fresh.cage;
            }
            if (damage == Damage::Absent && std::string(file) == "Skin_Background") expected.background = ref.fresh.background;
            if (damage != Damage::Absent && std::string(file) == "Skin_Cat") {
                expected.ownedCats = ref.oneClaimBack.ownedCats;
                expected.usedCats = ref.oneClaimBack.usedCats;
            }
            if (damage != Damage::Absent && std::string(file) == "Skin_Cage") {
                expected.ownedCages = ref.oneClaimBack.ownedCages;
                expected.cage = ref.oneClaimBack.cage;
            }
            if (damage != Damage::Absent && std::string(file) == "Skin_Background") {
                expected.background = ref.oneClaimBack.background;
            }
            EXPECT_EQ(o.player, expected.Text());

            // What is said about it: the store and the skin files fall back on their last good
            // copies with one warning; anything else that is wrong gives one error, and
            // nothing floods.
            const bool lastGood = std::string(file) != "analytics.jsonl" && damage != Damage::DamagedNoLastGood &&
                                  (prefs || damage != Damage::Absent);
            // A torn line in the event log is only a torn line: the log is kept and grows on.
            const bool tornLog = std::string(file) == "analytics.jsonl" && damage == Damage::Damaged;
            const int errors = lastGood || tornLog || damage == Damage::Absent ? 0 : 1;
            EXPECT_EQ(o.errorsNamingTheFolder, errors);
            if (lastGood) {
                EXPECT_EQ(o.warningsNamingTheFile, 1);
            }

            // What stood in the file's place is kept aside, as it was; a link is not followed.
            if (tornLog) {
                EXPECT_FALSE(fs::exists(path + ".bad"));
                EXPECT_NE(Files::ReadAllText(path).value_or("").find("open_app"), std::string::npos);
            } else if (damage != Damage::Absent) {
                EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad"))) << "kept aside";
                EXPECT_EQ(Files::KindOf(path), Files::Kind::Regular) << "written anew in its place";
            }
            EXPECT_FALSE(FolderHolds(dir, "not-ours")) << "nothing was copied through a link";
            EXPECT_EQ(Files::ReadAllText(outside).value_or(""), std::string(kSecret) + "\n");
            fs::remove_all(dir);
        }
    }
    fs::remove(outside);
    fs::remove_all(ref.dir);
}

// Each damage of the store keeps its own copy, newest as ".bad", a bounded few in all.
TEST(DamagedFolder, KeptAsideCopiesAreNumberedAndBoundedNewestFirst) {
    const std::string dir = (fs::temp_directory_path() / ("cattery-kept-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int damage = 0; damage < Files::kKeptAside + 2; ++damage) {
        Files::WriteAllText(dir + "/prefs.json", "damage " + std::to_string(damage));
        GameWorld g({.shippedLevels = true, .dataDir = dir});
    }
    const int last = Files::kKeptAside + 1;
    EXPECT_EQ(Files::ReadAllText(dir + "/prefs.json.bad").value_or(""), "damage " + std::to_string(last));
    for (int i = 1; i < Files::kKeptAside; ++i) {
        EXPECT_EQ(Files::ReadAllText(dir + "/prefs.json.bad." + std::to_string(i)).value_or(""),
                  "damage " + std::to_string(last - i));
    }
    EXPECT_FALSE(fs::exists(dir + "/prefs.json.bad." + std::to_string(Files::kKeptAside))) << "the oldest are dropped";
    fs::remove_all(dir);
}

// A folder that cannot be written: keeping a damaged store aside fails, so the log says so,
// and the store is never written over; the failed saves say so once for the folder, then at
// most once a minute for each file, and the game plays on.
TEST(DamagedFolder, AFolderThatCannotBeWrittenKeepsTheDamagedStoreAndSaysSoOnce) {
    const std::string dir = (fs::temp_directory_path() / ("cattery-readonly-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Files::WriteAllText(dir + "/prefs.json", "{\"CurrentLevel\": 40, \"Bund");
    Files::WriteAllText(dir + "/Skin_Cat", "[{\"Index\": 0, \"isUnl");
    ::chmod(dir.c_str(), 0555);
    std::string report = InChild(true, [&]() -> std::string {
        Log::Clear();
        GameWorld g({.shippedLevels = true, .dataDir = dir});
        const std::size_t keptLines = Log::Count(LogLevel::Error, "could not be moved aside");
        const std::size_t atStart = Log::Count(LogLevel::Error, dir);
        const std::size_t folderLines = Log::Count(LogLevel::Error, "Cannot save in the folder " + dir);
        // The store is not written at all (it could not be kept aside); the skin files try.
        const std::vector<SkinCage> records{{1, true, true}};
        for (int i = 0; i < 50; ++i) {
            g.player()->NumberUndo(i);
            SkinStateFile::Write(Config::key_skin_cage, records);
        }
        const std::size_t afterSaves = Log::Count(LogLevel::Error, dir);
        g.Step(61);
        SkinStateFile::Write(Config::key_skin_cage, records);
        g.player()->NumberUndo(7);
        const std::size_t aMinuteLater = Log::Count(LogLevel::Error, dir);
        return std::to_string(keptLines) + " " + std::to_string(folderLines) + " " +
               std::to_string(afterSaves - atStart) + " " + std::to_string(aMinuteLater - afterSaves) + " " +
               std::to_string(g.player()->NumberUndo());
    });
    ::chmod(dir.c_str(), 0755);
    ASSERT_FALSE(report.starts_with("problem")) << report;
    EXPECT_EQ(report, "2 1 0 1 7") << "kept-aside failures said, one folder line, no line per save, one a minute later";
    EXPECT_EQ(Files::ReadAllText(dir + "/prefs.json").value_or(""), "{\"CurrentLevel\": 40, \"Bund") << "not written over";
    EXPECT_EQ(Files::ReadAllText(dir + "/Skin_Cat").value_or(""), "[{\"Index\": 0, \"isUnl") << "not written over";
    fs::remove_all(dir);
}

// Temporary files of writes killed midway are removed at the next start: ours only, and only
// those whose writer is gone.
TEST(DamagedFolder, TheStartRemovesOnlyOurOwnLeftoverTemporaries) {
    const std::string dir = (fs::temp_directory_path() / ("cattery-leftovers-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    const std::vector<std::string> removed = {"prefs.json.tmp-" + dead + "-0", "Skin_Cat.tmp-" + dead + "-17"};
    const std::vector<std::string> kept = {"Skin_Cage.tmp-" + alive + "-3", "notes.tmp-" + dead, "my.tmp-" + dead + "-x",
                                           "photo.tmp-12-3.png"};
    for (const auto& f : removed) Files::WriteAllText(dir + "/" + f, std::string(1000, 'x'));
    for (const auto& f : kept) Files::WriteAllText(dir + "/" + f, "mine");
    {
        GameWorld g({.shippedLevels = true, .dataDir = dir});
    }
    for (const auto& f : removed) EXPECT_FALSE(fs::exists(dir + "/" + f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(dir + "/" + f)) << f;
    fs::remove_all(dir);
}

// Stored values of the wrong type or range: a whole number written another way reads as it;
// anything else gives one warning naming the key and the value, and the default; the key is
// written back sound. Levels stay within their bounds however they are reached.
TEST(DamagedFolder, StoredValuesOfTheWrongTypeOrRangeReadSoundAndAreWrittenBackSound) {
    struct Case {
        const char* stored;
        int level;
        bool warned;
    };
    const Case cases[] = {{"13", 13, false},        {"13.0", 13, false}, {"\"13\"", 13, false},
                          {"99999999999999", 1, true}, {"0", 1, true},     {"-5", 1, true},
                          {"2147483647", 1, true},  {"13.5", 1, true},   {"true", 1, true},
                          {"\"thirteen\"", 1, true}, {"[13]", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string dir = (fs::temp_directory_path() / ("cattery-values-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        Files::WriteAllText(dir + "/prefs.json",
                            std::string("{\"BundleVersion\": \"1.0\", \"NumberUndo\": 4, \"CurrentLevel\": ") + c.stored + "}");
        Log::Clear();
        {
            GameWorld g({.shippedLevels = true, .dataDir = dir});
            EXPECT_EQ(g.player()->CurrentLevel(), c.level);
            EXPECT_EQ(g.player()->NumberUndo(), 4);
            EXPECT_EQ(Log::Count(LogLevel::Warning, "\"CurrentLevel\""), c.warned ? 1u : 0u);
        }
        PrefStore again(dir + "/prefs.json");
        EXPECT_TRUE(again.HoldsInt("CurrentLevel")) << "written back sound";
        EXPECT_EQ(again.GetInt("CurrentLevel"), c.level);
        fs::remove_all(dir);
    }

    // At the highest level, next level and skip stay there; the debug panel's field too.
    GameWorld g({.level = PlayerData::kMaxLevel, .shippedLevels = true});
    g.game()->SkipLevel();
    EXPECT_EQ(g.player()->CurrentLevel(), PlayerData::kMaxLevel);
    g.player()->CurrentLevel(INT_MAX);
    EXPECT_EQ(g.player()->CurrentLevel(), PlayerData::kMaxLevel);
    g.player()->CurrentLevel(-3);
    EXPECT_EQ(g.player()->CurrentLevel(), 1);
    EXPECT_EQ(PrefStore(g.world().dataDir() + "/prefs.json").GetInt("CurrentLevel"), 1);
}
