// A real player's data folder (levels 1 to 12 won, undos and settings changed, two cat skins,
// a background and its cage claimed), with each of its five data files absent, damaged,
// unreadable, a directory, a link, a FIFO or huge, started on through the real start-up:
// what the player keeps (all of it: each file and its last good copy hold the newest state),
// how many lines say so, and that whatever was in the file's place is kept aside, never
// followed, never read without end. Then the store's copy damaged while the store is gone
// (no trace of a new installation, so no skin is cleared), stored values that read wrong, and
// saves that fail.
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

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "crash/IoFaults.h"
#include "services/EventLogFile.h"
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
    Player player;  // after the last save, which changed the undo count
    Player fresh;   // a new installation
};

const Reference& Folder() {
    // Never destroyed: the folder is removed at exit, after the statics are gone.
    static const Reference& ref = *new Reference([] {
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
        Claim(shop, shop->CatTileOf(Facade::Instance()->_DataCats[13]->TYPE_CAT));
        // Background 2 changes its file once; its cage is only offered, and then claimed: the
        // cage file changes once too.
        for (ItemSkin_Background* t : shop->BackgroundZone->ListItemSkinBackgrounds) {
            if (t->_Data->Index == 2) Claim(shop, t);
        }
        Claim(shop, shop->CageTileOf(2));
        g.Step(2.5f);  // the gift popups close
        g.player()->NumberUndo(3);  // the last save of the session: the store's last change
        r.player = Observe(g);
        AppendEvent(g.world().dataDir());
        fs::copy(g.world().dataDir(), r.dir, fs::copy_options::recursive);
        std::atexit([] { fs::remove_all(Folder().dir); });  // the forked children leave by _exit
        return r;
    }());
    return ref;
}

enum class Damage { Absent, Damaged, Unreadable, Directory, Link, Fifo, Huge, Empty, DamagedNoLastGood };
const char* Name(Damage d) {
    switch (d) {
        case Damage::Absent: return "absent";
        case Damage::Damaged: return "damaged";
        case Damage::Unreadable: return "unreadable";
        case Damage::Directory: return "a directory";
        case Damage::Link: return "a link";
        case Damage::Fifo: return "a FIFO";
        case Damage::Huge: return "huge";
        case Damage::Empty: return "empty";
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
        case Damage::Empty: Files::WriteAllText(path, ""); break;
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
    ASSERT_NE(ref.player.ownedCats, ref.fresh.ownedCats) << "the player claimed cats";
    ASSERT_EQ(ref.player.cage, 2);
    const std::string outside = ref.dir + "-outside";
    for (const std::string file : {"prefs.json", "Skin_Cat", "Skin_Cage", "Skin_Background", "analytics.jsonl"}) {
        const bool log = file == "analytics.jsonl";
        for (Damage damage : {Damage::Absent, Damage::Damaged, Damage::Unreadable, Damage::Directory, Damage::Link,
                              Damage::Fifo, Damage::Huge, Damage::Empty, Damage::DamagedNoLastGood}) {
            if (log && damage == Damage::DamagedNoLastGood) continue;  // the log has no copy
            SCOPED_TRACE(file + " " + Name(damage));
            const std::string dir = ref.dir + "-case";
            fs::remove_all(dir);
            fs::copy(ref.dir, dir, fs::copy_options::recursive);
            Files::WriteAllText(outside, std::string(kSecret) + "\n");
            const std::string path = dir + "/" + file;
            Apply(damage, path, outside);

            Outcome o = StartOn(dir, file, damage == Damage::Unreadable);
            ASSERT_TRUE(o.problem.empty()) << o.problem;

            // What the player keeps: everything, read from the last good copy, which holds
            // the newest state; only with that copy gone too does a file start anew.
            Player expected = ref.player;
            if (damage == Damage::DamagedNoLastGood) {
                if (file == "prefs.json") {
                    // Settings from their defaults, but the skins stay: this is no new installation.
                    const Player skins = expected;
                    expected = ref.fresh;
                    expected.ownedCats = skins.ownedCats;
                    expected.usedCats = skins.usedCats;
                    expected.ownedCages = skins.ownedCages;
                    expected.cage = skins.cage;
                    expected.background = skins.background;
                } else if (file == "Skin_Cat") {
                    expected.ownedCats = ref.fresh.ownedCats;
                    expected.usedCats = ref.fresh.usedCats;
                } else if (file == "Skin_Cage") {
                    expected.ownedCages = ref.fresh.ownedCages;
                    expected.cage = ref.fresh.cage;
                } else {
                    expected.background = ref.fresh.background;
                }
            }
            EXPECT_EQ(o.player, expected.Text());

            // What is said about it: one warning for a file read from its copy, one error when
            // the copy is gone too; the event log's damage is one error; nothing floods.
            const bool tornLog = log && (damage == Damage::Damaged || damage == Damage::Empty);
            const bool fromCopy = !log && damage != Damage::DamagedNoLastGood;
            const int errors = fromCopy || tornLog || damage == Damage::Absent ? 0 : 1;
            EXPECT_EQ(o.errorsNamingTheFolder, errors);
            if (fromCopy) {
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
            // And the file and its copy hold the same, newest state again.
            if (!log) {
                EXPECT_EQ(Files::ReadAllText(path).value_or("file"), Files::ReadAllText(path + ".last").value_or("copy"));
            }
            EXPECT_FALSE(FolderHolds(dir, "not-ours")) << "nothing was copied through a link";
            EXPECT_EQ(Files::ReadAllText(outside).value_or(""), std::string(kSecret) + "\n");
            fs::remove_all(dir);
        }
    }
    fs::remove(outside);
}

// The store gone and its last good copy unreadable in any way, or gone after an earlier start
// kept a damaged store aside (a start that ended before the boot, a kill right after): a trace
// of a player, so no skin is cleared as for a new installation. With no trace at all, the skin
// files found are moved aside, never deleted.
TEST(DamagedFolder, OnlyAFolderWithNoTraceOfAStoreIsANewInstallationAndItsSkinFilesAreKeptAside) {
    const Reference& ref = Folder();
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> damage;
        bool newInstallation;
    };
    const std::string outside = ref.dir + "-outside";
    auto last = [&](Damage d) { return [d, outside](const std::string& dir) { Apply(d, dir + "/prefs.json.last", outside); }; };
    const Case cases[] = {
        {"copy empty", last(Damage::Empty), false},
        {"copy damaged", last(Damage::Damaged), false},
        {"copy a directory", last(Damage::Directory), false},
        {"copy a FIFO", last(Damage::Fifo), false},
        {"copy a link", last(Damage::Link), false},
        {"copy huge", last(Damage::Huge), false},
        {"store kept aside, no copy",
         [](const std::string& dir) {
             fs::remove(dir + "/prefs.json.last");
             Files::WriteAllText(dir + "/prefs.json.bad", "{\"CurrentLevel\": 1");
         },
         false},
        {"copy kept aside", [](const std::string& dir) { fs::rename(dir + "/prefs.json.last", dir + "/prefs.json.last.bad.2"); },
         false},
        {"no trace", [](const std::string& dir) { fs::remove(dir + "/prefs.json.last"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ref.dir + "-trace";
        fs::remove_all(dir);
        fs::copy(ref.dir, dir, fs::copy_options::recursive);
        const std::string catText = Files::ReadAllText(dir + "/Skin_Cat").value_or("");
        fs::remove(dir + "/prefs.json");
        c.damage(dir);
        Outcome o = StartOn(dir, "prefs.json", false);
        ASSERT_TRUE(o.problem.empty()) << o.problem;
        Player expected = ref.fresh;
        if (!c.newInstallation) {
            expected.ownedCats = ref.player.ownedCats;
            expected.usedCats = ref.player.usedCats;
            expected.ownedCages = ref.player.ownedCages;
            expected.cage = ref.player.cage;
            expected.background = ref.player.background;
            EXPECT_EQ(Files::ReadAllText(dir + "/Skin_Cat").value_or(""), catText) << "the skin file stays as it was";
        } else {
            EXPECT_EQ(Files::ReadAllText(dir + "/Skin_Cat.bad").value_or(""), catText) << "kept aside, not deleted";
            EXPECT_TRUE(fs::exists(dir + "/Skin_Cage.bad") && fs::exists(dir + "/Skin_Background.last.bad"));
        }
        EXPECT_EQ(o.player, expected.Text());
        // One error says that the settings start anew (or, new, the paths line of the clearing).
        EXPECT_EQ(o.errorsNamingTheFolder, 1);
        fs::remove_all(dir);
    }
    fs::remove(outside);
}

// A full disk at the moment a damaged skin file, kept aside, is to be written back from its
// copy, and at a claim after it: the player plays on with what they own, the game says that
// it cannot save, and once the disk has room the next claim saves both claims; the next start
// has everything (the copy was never written over with the catalogue's values).
TEST(DamagedFolder, AFullDiskAfterAKeepAsideCostsNothingAndIsShownInTheGame) {
    const Reference& ref = Folder();
    const std::string dir = ref.dir + "-full";
    fs::remove_all(dir);
    fs::copy(ref.dir, dir, fs::copy_options::recursive);
    Apply(Damage::Damaged, dir + "/Skin_Cat", "");
    std::string during = InChild(false, [&]() -> std::string {
        iofaults::FailRename(ENOSPC, -1, "/Skin_Cat");
        GameWorld g({.shippedLevels = true, .dataDir = dir});
        const std::string player = Observe(g).Text();
        Facade* f = Facade::Instance();
        f->_DataCats[14]->isUnlocked = true;  // a claim whose save fails too
        SkinStateFile::Update<SkinCat>(Config::key_skin_cat, f->_DataCats, *f->_DataCats[14]);
        const std::string full = g.engine().saveStatus().Notice();
        const bool missing = !fs::exists(dir + "/Skin_Cat");
        iofaults::Clear();  // room on the disk again
        f->_DataCats[15]->isUnlocked = true;
        SkinStateFile::Update<SkinCat>(Config::key_skin_cat, f->_DataCats, *f->_DataCats[15]);
        return player + "\n" + full + "\n" + (missing ? "missing" : "written") + "\n" + g.engine().saveStatus().Notice();
    });
    std::istringstream lines(during);
    std::string player, full, file, after;
    std::getline(lines, player);
    std::getline(lines, full);
    std::getline(lines, file);
    std::getline(lines, after);
    EXPECT_EQ(player, ref.player.Text()) << "played on with what was read from the copy";
    EXPECT_EQ(full, "Your progress cannot be saved: the disk is full");
    EXPECT_EQ(file, "missing") << "the full disk took nothing";
    EXPECT_EQ(after, "") << "the save that worked cleared the notice";
    Outcome o = StartOn(dir, "Skin_Cat", false);
    ASSERT_TRUE(o.problem.empty()) << o.problem;
    Player expected = ref.player;
    expected.ownedCats.insert({14, 15});
    EXPECT_EQ(o.player, expected.Text()) << "both claims are saved";
    fs::remove_all(dir);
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
// anything else, for a key that holds progress, is read from the store's last good copy when
// that copy is sound (one warning; the store kept aside, the copy never written over with the
// bad value); with no sound copy, one warning naming the key and the value, and the default.
// Either way the key is written back sound. Levels stay within their bounds however reached.
TEST(DamagedFolder, StoredValuesOfTheWrongTypeOrRangeReadSoundAndAreWrittenBackSound) {
    struct Case {
        const char* stored;
        bool sound;  // reads as level 13
    };
    const Case cases[] = {{"13", true},         {"13.0", true},          {"\"13\"", true},      {"99999999999999", false},
                          {"0", false},         {"-0", false},           {"-5", false},         {"2147483647", false},
                          {"2147483648", false}, {"13.5", false},        {"true", false},       {"\"thirteen\"", false},
                          {"[13]", false},      {"{}", false},           {"null", false}};
    const std::string copy = "{\"BundleVersion\": \"1.0\", \"NumberUndo\": 5, \"CurrentLevel\": 12}\n";
    for (const Case& c : cases) {
        for (bool withCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.stored) + (withCopy ? ", a sound copy" : ", no copy"));
            const std::string dir = (fs::temp_directory_path() / ("cattery-values-" + std::to_string(::getpid()))).string();
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string store =
                std::string("{\"BundleVersion\": \"1.0\", \"NumberUndo\": 4, \"CurrentLevel\": ") + c.stored + "}";
            Files::WriteAllText(dir + "/prefs.json", store);
            if (withCopy) Files::WriteAllText(dir + "/prefs.json.last", copy);
            Log::Clear();
            const int level = c.sound ? 13 : withCopy ? 12 : 1;
            {
                GameWorld g({.shippedLevels = true, .dataDir = dir});
                EXPECT_EQ(g.player()->CurrentLevel(), level);
                EXPECT_EQ(g.player()->NumberUndo(), !c.sound && withCopy ? 5 : 4);
                EXPECT_EQ(Log::Count(LogLevel::Warning, "\"CurrentLevel\""), c.sound ? 0u : 1u);
            }
            EXPECT_EQ(Files::ReadAllText(dir + "/prefs.json.last").value_or("copy"),
                      Files::ReadAllText(dir + "/prefs.json").value_or("store"))
                << "the copy holds the store's newest state";
            PrefStore again(dir + "/prefs.json");
            EXPECT_TRUE(again.HoldsInt("CurrentLevel")) << "written back sound";
            EXPECT_EQ(again.GetInt("CurrentLevel"), level);
            if (!c.sound && withCopy) {
                EXPECT_EQ(Files::ReadAllText(dir + "/prefs.json.bad").value_or(""), store) << "the store is kept aside";
            }
            fs::remove_all(dir);
        }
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
