// The level tools as a package installs them: --help prints the usage and exits 0, and a
// cattery-levels in <prefix>/games reads the schedule installed beside the game's assets and
// writes into the current folder, wherever it is run (a build folder's tool keeps the
// checkout's paths).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Parent of the assets folder, which makes it the checkout's root here: levels/schedule.json and
// assets/NewLevels are both looked up under it.
const fs::path kSource = fs::path(CATTERY_SOURCE_ASSETS).parent_path();

// A file that cannot be read counts as empty, so a missing picture fails the search for its text
// further down instead of throwing.
std::string ReadFile(const fs::path& p) { return engine::Files::ReadAllText(p.string()).value_or(""); }

bool Built() { return fs::exists(fs::path(CATTERY_BINARY_DIR) / "cattery-levels"); }

}  // namespace

TEST(LevelToolsProgram, HelpPrintsTheUsageOnItsOutputAndExits0) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    struct Case {
        const char* program;
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"cattery-levels", "--help", "cattery-levels curve DIR"},
        {"cattery-levels", "-h", "cattery-levels tutorial DIR"},
        {"cattery", "--help", "usage: cattery"},
    };
    for (const Case& c : cases) {
        ProgramRun r = RunProgram(c.program, c.args);  // standard output only
        EXPECT_EQ(r.status, 0) << c.program << " " << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // From a build folder the defaults are the checkout's, relative to where it runs.
    ProgramRun r = RunProgram("cattery-levels", "--help");
    EXPECT_NE(r.out.find("--schedule levels/schedule.json, generate --out assets/NewLevels"), std::string::npos) << r.out;
    EXPECT_EQ(RunProgram("cattery-levels", "").status, 2) << "no command is still a wrong use";
}

TEST(LevelToolsProgram, AnInstalledToolFindsItsScheduleAndWritesIntoTheCurrentFolder) {
    if (!Built()) GTEST_SKIP() << "the executables are not built";
    // The process id keeps two test programs running at once apart. The removal that follows
    // clears what a run with the same id left when an ASSERT returned before the clean-up at the
    // end.
    const fs::path root = fs::temp_directory_path() / ("cattery-installed-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The work folder lies beside the prefix, not in it, so files found there show that the tool
    // wrote to where it was run and not to where it is installed.
    const fs::path prefix = root / "usr", work = root / "work";
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share/games/cattery");
    fs::create_directories(work);
    fs::copy_file(fs::path(CATTERY_BINARY_DIR) / "cattery-levels", prefix / "games/cattery-levels");
    fs::copy_file(kSource / "levels/schedule.json", prefix / "share/games/cattery/schedule.json");
    const std::string tool = (prefix / "games/cattery-levels").string();
    // The cd happens in the shell that std::system starts, so the test program's own folder does
    // not change. Both output streams go to out.txt, outside the work folder and overwritten by
    // each run. The status is -1 when the shell did not exit normally.
    auto run = [&](const std::string& args) {
        const std::string out = (root / "out.txt").string();
        const int st = std::system(("cd " + work.string() + " && " + tool + " " + args + " >" + out + " 2>&1").c_str());
        return std::pair{WIFEXITED(st) ? WEXITSTATUS(st) : -1, ReadFile(out)};
    };
    auto [helpStatus, help] = run("--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_NE(help.find("--schedule " + (prefix / "share/games/cattery/schedule.json").string()), std::string::npos)
        << help;
    // Neither --schedule nor --out is given, so both defaults are put to the test. This has to
    // succeed before the rest: the checks below read the levels it writes.
    auto [status, out] = run("generate --from 1 --to 2");
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(ReadFile(work / "NewLevels/Level_1.json"), ReadFile(kSource / "assets/NewLevels/Level_1.json"))
        << "the installed schedule makes the shipped level 1 again";
    EXPECT_TRUE(fs::exists(work / "NewLevels/Level_2.json"));
    // NewLevels is relative to the work folder and holds the two levels just generated. With no
    // --out, the picture is expected under its default name in the same folder.
    auto [curveStatus, curve] = run("curve NewLevels");
    EXPECT_EQ(curveStatus, 0) << curve;
    EXPECT_NE(ReadFile(work / "difficulty-curve.svg").find("<svg"), std::string::npos);
    fs::remove_all(root);
}
