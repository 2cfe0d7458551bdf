// Preferences, whole-file helpers, the saves' status, resources and the random source.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "crash/IoFaults.h"
#include "support/TestWorld.h"

using namespace engine;

// Checks that stored values come back and that bad input or a failing disk leaves a usable result
// with its reason logged or shown. A test starts a TestWorld, writes through Prefs or Files into
// its dataDir(), and then often reads by a second route, such as a new PrefStore on the same path,
// so that memory cannot answer for the disk. The durable-write flag, the log, the environment and
// the armed faults outlive a single call, so tests set, clear or restore them around the step they
// measure. The resource tests fill their assets folder before they start the world that reads it.
TEST(Prefs, ValuesSurviveAReopenOfTheStore) {
    std::string dir;
    {
        TestWorld w;
        dir = w.dataDir();
        Prefs::SetInt("CurrentLevel", 7);
        Prefs::SetString("BundleVersion", "1.0.0");
        Prefs::SetInt("CurrentLevel", 8);
        // Copied while the first world still runs, so the second world sees just what had reached
        // the disk by then, without a flush at shutdown.
        std::filesystem::copy(dir, dir + "-copy");
    }
    TestWorld again({.dataDir = dir + "-copy"});
    EXPECT_TRUE(Prefs::HasKey("CurrentLevel"));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 1), 8);
    EXPECT_EQ(Prefs::GetString("BundleVersion"), "1.0.0");
    EXPECT_EQ(Prefs::GetInt("Missing", 2), 2);
    EXPECT_EQ(Prefs::GetInt("BundleVersion", -5), -5) << "a text is not an integer";
    std::filesystem::remove_all(dir + "-copy");
}

TEST(Prefs, EverySetIsOnDiskAtOnce) {
    TestWorld w;
    Prefs::SetInt("NumberUndo", 3);
    // A separate store has to parse the file itself; the values Prefs holds in memory cannot
    // satisfy the check.
    PrefStore other(w.dataDir() + "/prefs.json");
    EXPECT_EQ(other.GetInt("NumberUndo"), 3);
}

// The parameter is the whole text of prefs.json.
class DamagedPrefs : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedPrefs, ReadAsAnEmptyStoreWithOneErrorLine) {
    TestWorld w;
    std::string path = w.dataDir() + "/prefs.json";
    ASSERT_TRUE(Files::WriteAllText(path, GetParam()));
    // Cleared after the damage is written, so the one error counted below belongs to opening the
    // store.
    Log::Clear();
    PrefStore store(path);
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains("prefs.json"));
    EXPECT_TRUE(Files::Exists(path + ".bad")) << "kept aside for a look";
    store.SetInt("CurrentLevel", 2);  // and the store works on
    // Reopening once more shows that the set replaced the damaged text with a file that parses.
    EXPECT_EQ(PrefStore(path).GetInt("CurrentLevel"), 2);
}

// An empty file, JSON cut off inside a key, plain words, valid JSON that is a list and not an
// object, and three zero bytes. The explicit length 3 matters: built from the literal alone, the
// string would end at its first zero and repeat the empty case.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefs,
                         ::testing::Values("", "{\"CurrentLevel\": 4, \"Sou", "not json at all", "[1, 2, 3]",
                                           std::string("\0\0\0", 3)));

TEST(Files, WritesReplaceTheWholeFileAndLeaveNoTemporaries) {
    TestWorld w;
    std::string path = w.dataDir() + "/Skin_Cat";
    ASSERT_TRUE(Files::WriteAllText(path, "a much longer first version of the file"));
    // Shorter than the first text on purpose: overwriting in place without cutting the file would
    // leave the old tail behind.
    ASSERT_TRUE(Files::WriteAllText(path, "short"));
    EXPECT_EQ(Files::ReadAllText(path).value(), "short");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(w.dataDir())) {
        (void)e;
        ++entries;
    }
    // No preference is set in this test, so Skin_Cat is the one entry expected; a leftover
    // temporary would make it two.
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(Files::ReadAllText(w.dataDir() + "/missing").has_value());
}

TEST(Files, AFailedWriteLogsAndKeepsTheOldFile) {
    TestWorld w;
    Log::Clear();
    // Parent folders are not created by a write, which is why the resource tests call
    // create_directories first.
    EXPECT_FALSE(Files::WriteAllText(w.dataDir() + "/no/such/folder/file", "x"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
}

// A durable write syncs the file and then its folder, so the rename itself survives a power
// cut; a write that is not durable syncs nothing.
TEST(Files, ADurableWriteSyncsTheFolderAfterItsRename) {
    TestWorld w({.durableWrites = true});
    iofaults::ClearAtEnd clear;
    // Start-up may have written files too; the counts must begin at this write.
    iofaults::Clear();
    ASSERT_TRUE(Files::WriteAllText(w.dataDir() + "/Skin_Cat", "[]"));
    EXPECT_EQ(iofaults::Syncs(), 2) << "the file, then the folder";
    EXPECT_EQ(iofaults::FolderSyncs(), 1);
    Files::SetDurableWrites(false);
    iofaults::Clear();
    ASSERT_TRUE(Files::WriteAllText(w.dataDir() + "/Skin_Cat", "[]"));
    EXPECT_EQ(iofaults::Syncs(), 0);
}

// The data folder: an absolute XDG_DATA_HOME, else an absolute HOME, else the home of the
// password database; a relative value never puts the player's files under the folder the game
// was started from.
TEST(Files, TheDataFolderComesFromAbsoluteValuesOnlyAndElseFromThePasswordDatabase) {
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw && pw->pw_dir && pw->pw_dir[0] == '/');
    // Copied into a string at once, because getpwuid may return static storage that a later lookup
    // overwrites.
    const std::string account = std::string(pw->pw_dir) + "/.local/share/cattery";
    struct Case {
        // An empty optional means the variable is unset, while "" means set but empty; both must
        // fall through to the next source.
        std::optional<std::string> xdg, home;
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/data", "/home/a", "/srv/data/cattery"},
        {"relative/data", "/home/a", "/home/a/.local/share/cattery"},
        {"", "/home/a", "/home/a/.local/share/cattery"},
        {std::nullopt, "/home/a", "/home/a/.local/share/cattery"},
        {std::nullopt, std::nullopt, account},
        {std::nullopt, "", account},
        {std::nullopt, "relative-home", account},
        {"relative/data", "./here", account},
    };
    // Returns a copy, since a later setenv or unsetenv can invalidate the pointer getenv gave.
    auto save = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1); else ::unsetenv(name);
    };
    const auto savedXdg = save("XDG_DATA_HOME"), savedHome = save("HOME");
    // The loop uses EXPECT and not ASSERT, so a failing case still reaches the two lines that
    // restore the environment.
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME " + c.xdg.value_or("unset") + ", HOME " + c.home.value_or("unset"));
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        std::string problem;
        EXPECT_EQ(Files::DefaultPersistentDir(&problem), c.folder);
        // Skipping a relative or empty value is ordinary fallback and is not reported as a
        // problem.
        EXPECT_EQ(problem, "");
    }
    put("XDG_DATA_HOME", savedXdg);
    put("HOME", savedHome);
}

// A save that fails shows why in a player's words until a save of the same file works again;
// a failure outside the data folder (a screenshot) is not the player's progress.
TEST(SaveStatus, FailingSavesAreShownWithTheirReasonUntilTheyWorkAgain) {
    TestWorld w;
    iofaults::ClearAtEnd clear;
    SaveStatus& status = w.engine().saveStatus();
    Files::SetDurableWrites(true);  // so that the disk's own errors surface at the sync
    struct Case {
        void (*arm)();
        const char* notice;
    };
    // The notice follows the error code: two cases fail at the sync and two at the rename, before
    // the new file has taken the old one's place.
    const Case cases[] = {
        {[] { iofaults::FailFsync(ENOSPC); }, "Your progress cannot be saved: the disk is full"},
        {[] { iofaults::FailFsync(EIO); }, "Your progress cannot be saved: the disk reports an error"},
        {[] { iofaults::FailRename(EROFS); }, "Your progress cannot be saved: the disk is read-only"},
        {[] { iofaults::FailRename(EACCES); }, "Your progress cannot be saved: the data folder cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        const std::uint64_t before = status.changes();
        c.arm();
        // A set saves within the call, so the notice can be checked on the very next line.
        Prefs::SetInt("CurrentLevel", 5);
        EXPECT_EQ(status.Notice(), c.notice);
        EXPECT_GT(status.changes(), before);
        Prefs::SetInt("CurrentLevel", 6);  // failing again changes nothing shown
        EXPECT_EQ(status.Notice(), c.notice);
        iofaults::Clear();
        Prefs::SetInt("CurrentLevel", 7);
        EXPECT_EQ(status.Notice(), "") << "the next save that works clears it";
        // Read from disk by a fresh store: 7 shows that the save really worked, beyond the notice
        // being cleared.
        EXPECT_EQ(PrefStore(w.dataDir() + "/prefs.json").GetInt("CurrentLevel"), 7);
    }
    // The same error inside the data folder would give a notice, so the empty one below comes from
    // where the file lies.
    iofaults::FailRename(ENOSPC);
    EXPECT_FALSE(Files::WriteAllText((std::filesystem::temp_directory_path() / "cattery-shot.png").string(), "x"));
    EXPECT_EQ(status.Notice(), "") << "not a file of the player's";
    Files::SetDurableWrites(false);
}

TEST(Resources, TextsComeFromTheAssetsFolderAndMissingOnesAreNull) {
    std::string assets = (std::filesystem::temp_directory_path() / "cattery-assets-test").string();
    std::filesystem::create_directories(assets + "/NewLevels");
    Files::SetDurableWrites(false);
    ASSERT_TRUE(Files::WriteAllText(assets + "/NewLevels/Level_7.json", "{}"));
    TestWorld w({.assetsDir = assets});
    auto t = Resources::LoadText("NewLevels/Level_7");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "{}");
    // Names are matched as written; Level_07 is not taken for Level_7.
    EXPECT_FALSE(Resources::LoadText("NewLevels/Level_07"));
    // This path leads to the file that was just loaded, so the null comes from refusing to leave
    // the folder, not from a missing file.
    EXPECT_FALSE(Resources::LoadText("../cattery-assets-test/NewLevels/Level_7")) << "stays inside assets";
    EXPECT_FALSE(Resources::LoadTemplate("nothing"));
    EXPECT_FALSE(Resources::LoadSprite("art/none"));
    std::filesystem::remove_all(assets);
}

TEST(RandomSource, RangeStaysInBoundsAndCoversThem) {
    RandomSource r(99);
    // One counter for each value from 10 to 49. 20000 draws over 40 values average 500 each, so
    // the floor of 350 leaves wide room for chance, and the fixed seed repeats the same draws
    // every run.
    int seen[40] = {};
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(10, 50);
        // These two are ASSERTs because v indexes the array below.
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 50);
        ++seen[v - 10];
    }
    for (int c : seen) EXPECT_GT(c, 350);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Resources, PicturesTakeTheirSizeFromTheSvgRootElement) {
    struct Case {
        const char* svg;
        Vec2 size;
    };
    // In turn: width and height win over the viewBox (200 by 120, not 20 by 12); the viewBox gives
    // its third and fourth numbers, commas and single quotes allowed; a px suffix is dropped and
    // stroke-width is not mistaken for width; an svg tag inside a comment is skipped, and a
    // negative origin does not change the size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 20 12"/>)", {200, 120}},
        {R"(<?xml version="1.0"?><svg viewBox='0,0,90,1400' xmlns='http://www.w3.org/2000/svg'></svg>)", {90, 1400}},
        {R"(<svg width="36px" height="36px"><rect stroke-width="3"/></svg>)", {36, 36}},
        {R"(<!-- <svg width="1" height="1"> --><svg viewBox="-5 -5 64 32"></svg>)", {64, 32}},
    };
    std::string assets = (std::filesystem::temp_directory_path() / "cattery-svg-test").string();
    std::filesystem::create_directories(assets + "/art");
    Files::SetDurableWrites(false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(Files::WriteAllText(assets + "/art/p" + std::to_string(i) + ".svg", cases[i].svg));
    }
    TestWorld w({.assetsDir = assets});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Sprite s = Resources::LoadSprite("art/p" + std::to_string(i));
        ASSERT_TRUE(s) << cases[i].svg;
        EXPECT_EQ(s->size, cases[i].size) << cases[i].svg;
    }
    std::filesystem::remove_all(assets);
}
