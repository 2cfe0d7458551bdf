// The real executables on data folders and inputs that are not what they seem, and on bad
// command lines: one copy of the game per data folder (whatever stands in the folder; a killed
// run never blocks the next), data files linked to /dev/zero, level tool inputs and outputs
// that are devices, FIFOs, links or folders, an autoplay on a player's folder, and options
// that are empty, of another mode or out of range.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Keeps the program's error stream too, since the tests look for its refusals and usage text in
// `out`.
ProgramRun Exec(const std::string& program, const std::string& args) {
    return RunProgram(program, args, ProgramStderr::Keep);
}

// The tests run both the game and the level tools, so each one calls this first and skips, rather
// than fails, when either executable is absent.
bool Built() {
    return fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery") &&
           fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery-levels");
}

// A scratch folder that lives as long as the object. Its name holds the process id, so test
// processes running side by side do not share one. Within a process the name is fixed, so only one
// Folder may exist at a time: a second would empty the first.
struct Folder {
    std::string path = (fs::temp_directory_path() / ("cattery-program-" + std::to_string(::getpid()))).string();
    Folder() {
        // An earlier process with the same id may have been killed before its destructor ran; its
        // files would otherwise pass for this test's.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

}  // namespace

// Starts the game on `dir` for good and waits until it holds the folder; the pid, or -1.
pid_t StartHolding(const std::string& dir, const ProgramFolders& own) {
    const pid_t child = ::fork();
    if (child == 0) {
        own.Enter();
        const std::string bin = std::string(CATTERY_BINARY_DIR) + "/cattery";
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--frames", "100000000", "--ads=off", "--data-dir", dir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 600; ++i) {
        if (!engine::FolderLock::Take(dir)) return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(DataFolderProgram, ASecondCopyOnALockedFolderDoesNotStartAndAKilledRunNeverBlocks) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    const std::string args = "--headless --frames 2 --ads=off --data-dir " + dir.path;
    {
        auto lock = engine::FolderLock::Take(dir.path);
        ASSERT_TRUE(lock) << "the test takes the lock as a running copy would";
        ProgramRun second = Exec("cattery", args);
        EXPECT_NE(second.status, 0);
        EXPECT_NE(second.out.find("Another copy of Cattery is already running on the data folder " + dir.path),
                  std::string::npos)
            << second.out;
        EXPECT_FALSE(fs::exists(dir.path + "/prefs.json")) << "it wrote nothing";
        // The level tools do not take it (a folder of the first level is enough to show it).
        const std::string levels = dir.path + "-levels";
        fs::create_directories(levels);
        fs::copy_file(std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels/Level_1.json", levels + "/Level_1.json",
                      fs::copy_options::overwrite_existing);
        EXPECT_EQ(Exec("cattery-levels", "verify " + levels + " >/dev/null").status, 0);
        fs::remove_all(levels);
    }
    EXPECT_EQ(Exec("cattery", args).status, 0) << "free again";

    // A copy killed while it runs: the OS releases its lock.
    const ProgramFolders own;
    const pid_t child = StartHolding(dir.path, own);
    ASSERT_GT(child, 0) << "the running copy never took the lock";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(Exec("cattery", args).status, 0) << "a killed run left the folder locked";
}

// Nothing in the folder, where a lock file of an older version would stand, lets a second copy
// past: the folder itself is locked, opened read-only.
TEST(DataFolderProgram, NothingInTheFolderLetsASecondCopyPastTheLock) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    struct Case {
        const char* name;
        void (*setUp)(const std::string& dir);
    };
    const Case cases[] = {
        {"a directory named cattery.lock", [](const std::string& d) { fs::create_directories(d + "/cattery.lock"); }},
        {"a link named cattery.lock", [](const std::string& d) { fs::create_symlink("/nowhere", d + "/cattery.lock"); }},
        {"a read-only cattery.lock",
         [](const std::string& d) {
             engine::Files::WriteAllText(d + "/cattery.lock", "");
             ::chmod((d + "/cattery.lock").c_str(), 0444);
         }},
        {"a read-only folder", [](const std::string& d) { ::chmod(d.c_str(), 0555); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        c.setUp(dir.path);
        const ProgramFolders own;
        const pid_t first = StartHolding(dir.path, own);
        ASSERT_GT(first, 0) << "the first copy does not hold the folder";
        ProgramRun second = Exec("cattery", "--headless --frames 2 --ads=off --data-dir " + dir.path);
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        ::chmod(dir.path.c_str(), 0755);
        EXPECT_NE(second.status, 0);
        EXPECT_NE(second.out.find("Another copy of Cattery is already running"), std::string::npos) << second.out;
    }
}

// Reading /dev/zero never reaches an end, so a game that opened these files as text would hang or
// run out of memory. Finishing with status 0 shows that it looked at their kind first.
TEST(DataFolderProgram, DataFilesLinkedToDevZeroStartTheGameWithoutReadingThem) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    fs::create_symlink("/dev/zero", dir.path + "/prefs.json");
    fs::create_symlink("/dev/zero", dir.path + "/analytics.jsonl");
    ProgramRun r = Exec("cattery", "--headless --frames 3 --data-dir " + dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    // The link itself was renamed to ".bad", not its target, and a regular file was written in its
    // place.
    EXPECT_EQ(engine::Files::KindOf(dir.path + "/prefs.json"), engine::Files::Kind::Regular);
    EXPECT_EQ(engine::Files::KindOf(dir.path + "/prefs.json.bad"), engine::Files::Kind::Link) << "kept aside";
    EXPECT_EQ(engine::Files::KindOf(dir.path + "/analytics.jsonl.bad"), engine::Files::Kind::Link);
}

TEST(DataFolderProgram, LevelToolInputsThatAreDevicesFifosOrMissingAreRefusedWithTheirReason) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    const std::string fifo = dir.path + "/Level_1.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"solve /dev/zero", "not a regular file"},
        {"solve " + fifo, "a FIFO"},
        {"verify " + dir.path, "Level_1.json cannot be read: a FIFO"},  // a level, but not one that reads
        {"generate --schedule /dev/zero --out " + dir.path + "/out", "not a regular file"},
        {"verify " + dir.path + "/no-such-folder", "there is no folder " + dir.path + "/no-such-folder"},
        {"generate --schedule " + (fs::path(CATTERY_SOURCE_ASSETS).parent_path() / "levels/schedule.json").string() +
             " --from 5 --to 2 --out " + dir.path + "/out",
         "--from 5 comes after --to 2"},
    };
    for (const Case& c : cases) {
        ProgramRun r = Exec("cattery-levels", c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ":\n" << r.out;
    }
    // A level whose kinds are not in fours is no level for the tools either.
    engine::Files::WriteAllText(dir.path + "/odd.json",
                                R"({"LEFT_WALL": {"listCages": [{"listCats": [{"_type": 1}, {"_type": 1}, {"_type": 1}]}]},)"
                                R"( "RIGHT_WALL": {"listCages": [{"listCats": []}]}})");
    ProgramRun odd = Exec("cattery-levels", "solve " + dir.path + "/odd.json");
    EXPECT_NE(odd.status, 0);
    EXPECT_NE(odd.out.find("not a multiple of four, so it cannot be won"), std::string::npos) << odd.out;
}

TEST(DataFolderProgram, EmptyForeignOrOutOfRangeOptionsGiveTheUsageAndStatus2) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    // The quotes are taken off by the shell, so '' reaches the program as an empty argument. The
    // other cases give an option without the mode it belongs to, or a number outside its range.
    for (const char* args : {"--headless --data-dir ''", "--autoplay ''", "--headless --screenshot ''", "--cages 7",
                             "--headless --kinds 3", "--editor --kinds -3", "--editor --steps -1", "--editor --cages -5",
                             "--editor --cages 100000"}) {
        ProgramRun r = Exec("cattery", args);
        // Exactly 2, so a crash or a failure later in the run is not taken for a refused command
        // line.
        EXPECT_EQ(r.status, 2) << args << ":\n" << r.out;
        EXPECT_NE(r.out.find("usage: cattery"), std::string::npos) << args;
    }
}

// A data folder that cannot be locked (a file in its place) is refused with one message: the
// game does not play on unlocked, where a second copy could undo its progress.
TEST(DataFolderProgram, AFolderThatCannotBeLockedIsRefusedWithOneMessage) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    const std::string file = dir.path + "/a-file";
    engine::Files::WriteAllText(file, "not a folder");
    ProgramRun r = Exec("cattery", "--headless --frames 120 --ads=off --data-dir " + file);
    EXPECT_EQ(r.status, 1) << r.out;
    std::size_t lines = 0;
    for (std::size_t at = r.out.find("cattery: "); at != std::string::npos; at = r.out.find("cattery: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << r.out;
    EXPECT_NE(r.out.find("cannot lock its data folder"), std::string::npos) << r.out;
    EXPECT_EQ(engine::Files::ReadAllText(file).value_or(""), "not a folder");
}

// An autoplay of a range on a player's folder says that it moves the player's level; without
// --data-dir it plays in a folder of its own, never the player's.
TEST(DataFolderProgram, AnAutoplayOnAPlayersFolderSaysSoAndWithoutOneLeavesThePlayersAlone) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    engine::Files::WriteAllText(dir.path + "/prefs.json", R"({"BundleVersion": "1.0.0", "CurrentLevel": 13})");
    ProgramRun r = Exec("cattery", "--autoplay 3-3 --ads=off --data-dir " + dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(dir.path + " was on level 13; the run starts it at level 3"), std::string::npos) << r.out;

    // Without --data-dir: the player's folder (in the run's own home) is never made.
    const ProgramFolders own;
    ASSERT_TRUE(own.made());
    FILE* p = ::popen((own.ShellPrefix() + CATTERY_BINARY_DIR + "/cattery --autoplay 1 --ads=off >/dev/null 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_FALSE(fs::exists(own.root() + "/data/cattery")) << "the player's own folder was touched";
    EXPECT_FALSE(fs::exists(own.root() + "/home/.local/share/cattery"));
}

// Outputs the user names are written through when they are no regular file, refused when
// they are a folder, and through a link the file it leads to is replaced, the link kept. Our
// own device node and FIFO stand in for /dev/null and a pipe, so a fault never harms the
// machine's own.
TEST(DataFolderProgram, OutputsTheUserNamesAreWrittenThroughOrRefusedNeverReplacedWhenSpecial) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    const std::string levels = std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels";
    const std::string device = dir.path + "/null";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    engine::Files::WriteAllText(dir.path + "/real.json", "old");
    fs::create_symlink(dir.path + "/real.json", dir.path + "/link.json");
    fs::create_directories(dir.path + "/folder");

    ProgramRun link = Exec("cattery-levels", "tutorial " + levels + " --levels 1 --out " + dir.path + "/link.json");
    EXPECT_EQ(link.status, 0) << link.out;
    EXPECT_EQ(engine::Files::KindOf(dir.path + "/link.json"), engine::Files::Kind::Link) << "the link stays";
    EXPECT_NE(engine::Files::ReadAllText(dir.path + "/real.json").value_or("").find("\"Steps\""), std::string::npos)
        << "the file it leads to holds the output";
    ProgramRun folder = Exec("cattery-levels", "tutorial " + levels + " --levels 1 --out " + dir.path + "/folder");
    EXPECT_NE(folder.status, 0);
    EXPECT_NE(folder.out.find("is a directory"), std::string::npos) << folder.out;
    EXPECT_TRUE(fs::is_directory(dir.path + "/folder"));

    ProgramRun piped = RunProgram("cattery", "--headless --frames 1 --ads=off --data-dir " + dir.path +
                                                 "/data --screenshot /dev/stdout | head -c 8 | od -An -c");
    EXPECT_NE(piped.out.find("P   N   G"), std::string::npos) << "the picture went down the pipe: " << piped.out;
    if (!haveDevice) GTEST_SKIP() << "no device node can be made here";
    // The curve of the first three levels: both its pictures go to the device.
    fs::create_directories(dir.path + "/levels");
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "/Level_" + std::to_string(n) + ".json";
        fs::copy_file(levels + name, dir.path + "/levels" + name);
    }
    for (const std::string args : {"tutorial " + levels + " --levels 1 --out " + device,
                                   "curve " + dir.path + "/levels --out " + device + " --shapes " + device + " --schedule " +
                                       (fs::path(CATTERY_SOURCE_ASSETS).parent_path() / "levels/schedule.json").string()}) {
        ProgramRun r = Exec("cattery-levels", args);
        EXPECT_EQ(r.status, 0) << args << ":\n" << r.out;
        EXPECT_TRUE(fs::is_character_file(device)) << args << ": the device node was replaced";
    }
    ProgramRun shot = Exec("cattery", "--headless --frames 1 --ads=off --data-dir " + dir.path + "/data --screenshot " + device);
    EXPECT_EQ(shot.status, 0) << shot.out;
    EXPECT_TRUE(fs::is_character_file(device)) << "the screenshot replaced the device node";
}

// verify walks the level files present: a lone high number costs one report, and a level
// that is a link to itself, a device or a FIFO is a failure with its reason, never an abort.
TEST(DataFolderProgram, VerifyWalksTheFilesPresentAndFailsEveryUnreadableLevelWithItsReason) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    fs::copy_file(std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels/Level_1.json", dir.path + "/Level_1.json");
    fs::create_symlink("Level_2.json", dir.path + "/Level_2.json");
    fs::create_symlink("/dev/urandom", dir.path + "/Level_3.json");
    ASSERT_EQ(::mkfifo((dir.path + "/Level_4.json").c_str(), 0644), 0);
    fs::copy_file(std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels/Level_2.json", dir.path + "/Level_2147483647.json");
    ProgramRun r = Exec("cattery-levels", "verify " + dir.path);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string says : {"Level_2.json cannot be read: Too many levels of symbolic links",
                                   "Level_3.json cannot be read: not a regular file", "Level_4.json cannot be read: a FIFO",
                                   "Level_5.json is missing, and so are levels 6 to 2147483646",
                                   "6 level(s), 4 failed"}) {
        EXPECT_NE(r.out.find(says), std::string::npos) << says << " in:\n" << r.out;
    }
}
