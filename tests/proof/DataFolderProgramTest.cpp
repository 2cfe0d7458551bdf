// The real executables on data folders and inputs that are not what they seem, and on bad
// command lines: one copy of the game per data folder (a killed run never blocks the next),
// data files linked to /dev/zero, level tool inputs that are devices or FIFOs, and options
// that are empty, of another mode or out of range.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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

ProgramRun Exec(const std::string& program, const std::string& args) {
    return RunProgram(program, args, ProgramStderr::Keep);
}

bool Built() {
    return fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery") &&
           fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery-levels");
}

struct Folder {
    std::string path = (fs::temp_directory_path() / ("cattery-program-" + std::to_string(::getpid()))).string();
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

}  // namespace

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
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string bin = std::string(CATTERY_BINARY_DIR) + "/cattery";
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--frames", "100000000", "--ads=off", "--data-dir",
                dir.path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool held = false;
    for (int i = 0; i < 600 && !held; ++i) {  // until the running copy holds the folder
        held = !engine::FolderLock::Take(dir.path).has_value();
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(held) << "the running copy never took the lock";
    EXPECT_EQ(Exec("cattery", args).status, 0) << "a killed run left the folder locked";
}

TEST(DataFolderProgram, DataFilesLinkedToDevZeroStartTheGameWithoutReadingThem) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    fs::create_symlink("/dev/zero", dir.path + "/prefs.json");
    fs::create_symlink("/dev/zero", dir.path + "/analytics.jsonl");
    ProgramRun r = Exec("cattery", "--headless --frames 3 --data-dir " + dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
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
        {"verify " + dir.path, "holds no level files"},  // a FIFO is no level file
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
    for (const char* args : {"--headless --data-dir ''", "--autoplay ''", "--headless --screenshot ''", "--cages 7",
                             "--headless --kinds 3", "--editor --kinds -3", "--editor --steps -1", "--editor --cages -5",
                             "--editor --cages 100000"}) {
        ProgramRun r = Exec("cattery", args);
        EXPECT_EQ(r.status, 2) << args << ":\n" << r.out;
        EXPECT_NE(r.out.find("usage: cattery"), std::string::npos) << args;
    }
}

TEST(DataFolderProgram, AFileGivenAsTheDataFolderGivesOneLineForTheFolderAndThePlayGoesOn) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    Folder dir;
    const std::string file = dir.path + "/a-file";
    engine::Files::WriteAllText(file, "not a folder");
    ProgramRun r = Exec("cattery", "--headless --frames 120 --ads=off --data-dir " + file);
    EXPECT_EQ(r.status, 0) << r.out;
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.out.find(text); at != std::string::npos; at = r.out.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Cannot save in the folder " + file), 1u) << r.out;
    EXPECT_EQ(count("Could not write " + file + "/prefs.json"), 0u) << "within the minute, said once for the folder";
}
