// The desktop analytics and attribution stand-ins: one JSON object per event in
// "analytics.jsonl" in the persistent folder, and a plain log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/FirebaseManager.h"
#include "services/DesktopServices.h"
#include "services/EventLogFile.h"
#include "crash/IoFaults.h"
#include "support/TestWorld.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// A missing file gives an empty list, while a line that is not whole JSON throws and fails the
// test.
std::vector<Json> Lines(const std::string& path) {
    std::vector<Json> out;
    std::istringstream in(Files::ReadAllText(path).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

}  // namespace

TEST(AnalyticsSimulator, AppendsOneObjectPerEventFromBothServicesAcrossRuns) {
    TestWorld::Options options{.version = "2.3.4"};
    {
        // This world only lends its folder name; the suffix makes a separate folder, which both
        // runs below share through the options.
        TestWorld first;
        options.dataDir = first.dataDir() + "-kept";
    }
    Files::CreateDirectories(options.dataDir);
    const std::string path = Files::Join(options.dataDir, "analytics.jsonl");
    for (int run = 0; run < 2; ++run) {
        TestWorld w(options);
        Log::Clear();
        DesktopServices::Install(w.engine(), AdSimSettings{});
        // This step is the source of the "time":1.5 expected in the events below.
        w.Step(1.5f);
        FirebaseManager::LogEvent(FirebaseManager::m_win_level, "level", "level_3");
        Analytics::LogEvent("ad_impression", {{"ad_format", std::string("INTER")}, {"value", 0.0125}});
        Attribution::SendEvent("af_inters");
        EXPECT_EQ(Log::Count(LogLevel::Info, "Analytics: "), 2u);
        EXPECT_EQ(Log::Count(LogLevel::Info, "Attribution: "), 1u);
    }
    auto lines = Lines(path);
    // Two runs of three events each; a file started afresh by the second run would hold only 3.
    ASSERT_EQ(lines.size(), 6u) << "the second run appends";
    // Whole objects are compared, so a missing, extra or differently typed field fails, while the
    // order of the keys does not matter.
    EXPECT_EQ(lines[0], Json::parse(R"({"service":"analytics","name":"win_level","params":{"level":"level_3"},"time":1.5,"app version":"2.3.4"})"));
    EXPECT_EQ(lines[1]["params"], Json::parse(R"({"ad_format":"INTER","value":0.0125})"));
    EXPECT_EQ(lines[2], Json::parse(R"({"service":"attribution","name":"af_inters","params":{},"time":1.5,"app version":"2.3.4"})"));
    EXPECT_EQ(lines[5]["name"], "af_inters");
    std::filesystem::remove_all(options.dataDir);
}

TEST(EventLogFile, KeepsWholeLinesAndDropsTheOldestPastItsLimit) {
    TestWorld w;
    const std::string path = Files::Join(w.dataDir(), "events.jsonl");
    // The 17 bytes here and the 40 events, 10 of 8 bytes and 30 of 9 with their newlines, come to
    // 367 bytes, so the limit of 200 is certain to be passed.
    Files::WriteAllText(path, "{\"hand\":\"edited\"}");  // no final newline
    EventLogFile file(path, 200);
    for (int i = 0; i < 40; ++i) file.Append("{\"n\":" + std::to_string(i) + "}");
    std::string text = Files::ReadAllText(path).value_or("");
    EXPECT_LE(text.size(), 200u);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream in(text);
    std::vector<int> kept;
    // at("n") throws on the hand-edited line, so that line, being the oldest, must be gone by now.
    for (std::string line; std::getline(in, line);) kept.push_back(Json::parse(line).at("n").get<int>());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), 39);
    // Consecutive numbers up to 39 show that lines were dropped from the old end only, with no gap
    // in the middle.
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
}

// An event is one append: the file is not rewritten (its inode stays), nothing is synced, and
// what is written is the line itself; only passing the limit rewrites it, once, to three
// quarters of the limit.
TEST(EventLogFile, AppendsEachLineAndRewritesOnlyAtItsLimit) {
    TestWorld w({.durableWrites = true});
    iofaults::ClearAtEnd clear;
    const std::string path = Files::Join(w.dataDir(), "events.jsonl");
    const std::size_t limit = 64 * 1024;
    const std::string line(99, 'x');  // 100 bytes with its newline
    // The loop stops at 64500 bytes, 1036 below the limit of 65536, so the nine appends that
    // follow reach 65400 and still fit.
    std::string start;
    while (start.size() + 100 <= limit - 1000) start += line + "\n";
    Files::WriteAllText(path, start);
    // Appending keeps a file's inode, while replacing it by a new file changes it, so the inode
    // tells the two apart.
    auto inode = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode();
    EventLogFile file(path, limit);
    // Reset after the setup writes, so the sync count below belongs to the nine appends alone,
    // with durable writes switched on.
    iofaults::Clear();
    for (int i = 0; i < 9; ++i) file.Append(line);
    EXPECT_EQ(inode(), before) << "appended, not rewritten";
    EXPECT_EQ(iofaults::Syncs(), 0);
    EXPECT_EQ(std::filesystem::file_size(path), start.size() + 900);
    // The first of these reaches 65500 and fits; the second would make 65600 and forces the
    // rewrite. The remaining eight add 800 bytes to the shortened file, which the allowance of
    // 1000 below covers.
    for (int i = 0; i < 10; ++i) file.Append(line);  // past the limit once
    EXPECT_NE(inode(), before) << "rewritten at the limit";
    const auto size = std::filesystem::file_size(path);
    EXPECT_LE(size, limit * 3 / 4 + 1000);
    EXPECT_EQ(size % 100, 0u) << "whole lines";
    const auto rotated = inode();
    // Appending must go on in the new file: a handle still open on the replaced one would leave
    // the size at this path unchanged.
    file.Append(line);
    EXPECT_EQ(inode(), rotated);
    EXPECT_EQ(std::filesystem::file_size(path), size + 100);
}

