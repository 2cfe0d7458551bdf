// No test writes into the player's folders. For the whole run of the test program HOME and the
// XDG folders point into a temporary folder (so even a test that forgets cannot touch the real
// ~/.cache/cattery or ~/.local/share/cattery), and whatever the game leaves there fails the
// run: a test that starts the game gives it folders of its own (support/RunProgram.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolderVariables[] = {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};

// Everything named "cattery" under `root`: the game's folder in any of the homes.
std::vector<std::string> GameFoldersUnder(const fs::path& root) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == "cattery") found.push_back(it->path().string());
    }
    return found;
}

class StandInHome : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cattery-tests-home-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
        ::unsetenv("CATTERY_CACHE_DIR");
    }
    void TearDown() override {
        for (const std::string& left : GameFoldersUnder(root_)) {
            ADD_FAILURE() << "a test left " << left << ": it would have written into the player's own folder";
        }
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static const fs::path& Root() { return root_; }

private:
    static inline fs::path root_;
};

[[maybe_unused]] ::testing::Environment* const g_home = ::testing::AddGlobalTestEnvironment(new StandInHome);

}  // namespace

TEST(OwnFolders, TheTestsRunInAStandInHome) {
    ASSERT_FALSE(StandInHome::Root().empty());
    for (const char* name : kFolderVariables) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(fs::path(value).parent_path(), StandInHome::Root()) << name << "=" << value;
    }
}

// The game run with no data folder and no cache named writes both into the run's own folders;
// named, the cache is the one it fills.
TEST(OwnFolders, EachRunOfTheGameKeepsItsFilesInFoldersOfItsOwn) {
    if (!fs::exists(fs::path(CATTERY_BINARY_DIR) / "cattery")) GTEST_SKIP() << "the game executable is not built";
    const ProgramFolders named;
    ASSERT_TRUE(named.made());
    const fs::path cache = fs::path(named.root()) / "pictures";
    ProgramRun warmed = RunProgram("cattery", "--headless --frames 2 --seed 3 --ads=off", ProgramStderr::Keep, cache.string());
    ASSERT_EQ(warmed.status, 0) << warmed.out;
    EXPECT_TRUE(fs::is_directory(cache) && !fs::is_empty(cache)) << "the named cache holds the run's pictures";

    ProgramRun own = RunProgram("cattery", "--headless --frames 2 --seed 3 --ads=off", ProgramStderr::Keep);
    ASSERT_EQ(own.status, 0) << own.out;
    EXPECT_EQ(GameFoldersUnder(StandInHome::Root()), std::vector<std::string>{}) << "nothing in the test program's home";
}
