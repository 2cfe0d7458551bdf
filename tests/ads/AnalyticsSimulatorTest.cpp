// The desktop analytics and attribution stand-ins: one JSON object per event in
// "analytics.jsonl" in the persistent folder, and a plain log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/FirebaseManager.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/EventLogFile.h"
#include "support/TestWorld.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Runs the desktop event services and their log file for real and reads the result back from disk.
// Every line is parsed on its own, so a broken or glued line throws and fails the test. The first
// test covers the content of the events and appending across runs, the second the size limit.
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
        TestWorld first;
        // The short-lived world only supplies a path; with the suffix added it is not that world's
        // own folder, and both runs below share it.
        options.dataDir = first.dataDir() + "-kept";
    }
    Files::CreateDirectories(options.dataDir);
    const std::string path = Files::Join(options.dataDir, "analytics.jsonl");
    for (int run = 0; run < 2; ++run) {
        TestWorld w(options);
        Log::Clear();
        DesktopServices::Install(w.engine(), AdSimSettings{});
        // This step sets the clock that the events carry, hence the time of 1.5 in the expected
        // lines.
        w.Step(1.5f);
        FirebaseManager::LogEvent(FirebaseManager::m_win_level, "level", "level_3");
        Analytics::LogEvent("ad_impression", {{"ad_format", std::string("INTER")}, {"value", 0.0125}});
        Attribution::SendEvent("af_inters");
        EXPECT_EQ(Log::Count(LogLevel::Info, "Analytics: "), 2u);
        EXPECT_EQ(Log::Count(LogLevel::Info, "Attribution: "), 1u);
    }
    auto lines = Lines(path);
    // Three events in each of two runs make six lines, so lines[5] is the last event of the second
    // run.
    ASSERT_EQ(lines.size(), 6u) << "the second run appends";
    EXPECT_EQ(lines[0], Json::parse(R"({"service":"analytics","name":"win_level","params":{"level":"level_3"},"time":1.5,"app version":"2.3.4"})"));
    EXPECT_EQ(lines[1]["params"], Json::parse(R"({"ad_format":"INTER","value":0.0125})"));
    EXPECT_EQ(lines[2], Json::parse(R"({"service":"attribution","name":"af_inters","params":{},"time":1.5,"app version":"2.3.4"})"));
    EXPECT_EQ(lines[5]["name"], "af_inters");
    std::filesystem::remove_all(options.dataDir);
}

TEST(EventLogFile, KeepsWholeLinesAndDropsTheOldestPastItsLimit) {
    TestWorld w;
    const std::string path = Files::Join(w.dataDir(), "events.jsonl");
    // Without a newline of its own, this line would run into the first appended event and make
    // both unreadable.
    Files::WriteAllText(path, "{\"hand\":\"edited\"}");  // no final newline
    EventLogFile file(path, 200);
    // Ten lines of 8 bytes and thirty of 9, newlines included, make 350 bytes, so a limit of 200
    // forces old lines out.
    for (int i = 0; i < 40; ++i) file.Append("{\"n\":" + std::to_string(i) + "}");
    std::string text = Files::ReadAllText(path).value_or("");
    EXPECT_LE(text.size(), 200u);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream in(text);
    std::vector<int> kept;
    // at() throws on a line without n, so the hand-edited line must be among those dropped.
    for (std::string line; std::getline(in, line);) kept.push_back(Json::parse(line).at("n").get<int>());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), 39);
    // Numbers that rise by one up to 39 show that lines were dropped only from the front, with no
    // gap in the middle.
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
}
