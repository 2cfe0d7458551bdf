// Object files, the deferred-save queue, PNG image files and JSON configuration files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "SkinFixtures.h"
#include "progress/DataPersistent.h"
#include "progress/DataPersistentSaveSchedule.h"
#include "progress/JSonData.h"

using namespace engine;

namespace {

// Checks that data written to disk reads back intact, and that bad input yields null or false plus
// a logged error. Each test opens its own TestWorld, saves through the public calls, then judges
// the result by the files in the data folder and by the log entries. Immediate saves show their
// result at once, while queued saves need the world to be stepped, paused or quit before a file
// appears. Progress is the payload used throughout, and Other exists only to ask for the wrong
// type.
struct Progress {
    int level = 0;
    std::string name;
    std::vector<int> stars;
};
// The generated to_json and from_json are found through the namespace of their argument, so this
// line must stay in the same namespace as the struct. This variant has no defaults: reading JSON
// that lacks one of the listed keys throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, level, name, stars)

struct Other {
    int level = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Other, level)

}  // namespace

// An explicit specialisation cannot be declared inside the unnamed namespace, which is why that
// namespace is closed before this point and reopened after it.
template <>
struct DataPersistentType<Progress> {
    // The damaged-file test passes this same string to Encode by hand, so change both together or
    // that case would fail on its type instead of its contents.
    static constexpr std::string_view name = "Progress";
};
template <>
struct DataPersistentType<Other> {
    static constexpr std::string_view name = "Other";
};

namespace {

std::string Full(const std::string& name) { return Files::PersistentDataPath() + "/" + name; }

// Counts from the last Log::Clear, so a test that wants the saves of one step clears the log just
// before it.
std::size_t SavesOf(const std::string& name) { return Log::Count(LogLevel::Info, "Saving " + Full(name) + " success!"); }

}  // namespace

TEST(DataPersistent, ObjectFilesReadBackAsTheirOwnTypeOnly) {
    TestWorld w;
    Progress p{7, "cat", {3, 1, 2}};
    Log::Clear();
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("progress.dat", &p, true));
    EXPECT_EQ(SavesOf("progress.dat"), 1u);

    auto back = DataPersistent::ReadDataExist<Progress>("progress.dat", true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->name, "cat");
    EXPECT_EQ(back->stars, (std::vector<int>{3, 1, 2}));

    // The same bytes are read again from memory and from a stream, so the path, byte and stream
    // overloads must agree on one format.
    auto bytes = Files::ReadAllBytes(Full("progress.dat")).value();
    EXPECT_NE(DataPersistent::ReadDataExist<Progress>(bytes), nullptr);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(DataPersistent::ReadDataExist<Progress>(stream), nullptr);

    Log::Clear();
    // The file does hold an integer "level", all that Other needs, so a reader that looked at
    // shape alone would succeed. A type mismatch is also silent, unlike a damaged file.
    EXPECT_EQ(DataPersistent::ReadDataExist<Other>("progress.dat", true), nullptr) << "same shape, other type";
    EXPECT_EQ(Log::Entries().size(), 0u);

    // A full path is used as given.
    EXPECT_NE(DataPersistent::ReadDataExist<Progress>(Full("progress.dat"), false), nullptr);
    ASSERT_TRUE(DataPersistent::ClearData("progress.dat", true));
    EXPECT_FALSE(Files::Exists(Full("progress.dat")));
}

TEST(DataPersistent, MissingOrDamagedFilesGiveNullWithOneError) {
    TestWorld w;
    Progress p{1, "x", {}};
    ASSERT_TRUE(DataPersistent::SaveDataNoWait("good.dat", &p, true));
    auto good = Files::ReadAllBytes(Full("good.dat")).value();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    // The type name is right but "level" is text where an int is expected, so this input decodes
    // properly and fails only when converted to Progress.
    auto wrongShape = DataPersistent::Encode("Progress", nlohmann::json{{"level", "seven"}});
    std::vector<std::uint8_t> notCbor{'h', 'e', 'l', 'l', 'o'};
    for (const auto& bytes : {truncated, wrongShape, notCbor, std::vector<std::uint8_t>{}}) {
        ASSERT_TRUE(Files::WriteAllBytes(Full("bad.dat"), bytes));
        // Cleared on each pass, after bad.dat has been overwritten, so the two counts below cover
        // the read alone: one error naming the file and no other entry.
        Log::Clear();
        EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("bad.dat", true), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error, Full("bad.dat")), 1u);
        EXPECT_EQ(Log::Entries().size(), 1u);
    }
    Log::Clear();
    EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("missing.dat", true), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "missing.dat"), 1u);
}

TEST(DataPersistent, NullObjectWritesAndLogsNothing) {
    TestWorld w;
    Log::Clear();
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    // A null object counts as success, not failure.
    EXPECT_TRUE(DataPersistent::SaveDataNoWait<Progress>("none.dat", nullptr, true));
    EXPECT_TRUE(DataPersistent::SaveDataNoWait("none.dat", std::shared_ptr<Progress>(), true));
    EXPECT_FALSE(Files::Exists(Full("none.dat")));
    EXPECT_EQ(Log::Entries().size(), 0u);
}

TEST(SaveSchedule, OneObjectQueuedTwiceIsWrittenOnceAtTheFirstPathWithItsStateAtFlush) {
    TestWorld w;
    auto p = std::make_shared<Progress>(Progress{1, "a", {}});
    DataPersistent::SaveData("A.dat", p, true);
    // Goes to the same queue as SaveData. Entries are matched by object, not by path, so this
    // second request adds nothing and B.dat is never created.
    DataPersistentSaveSchedule::QueueSave("B.dat", p, true);
    ASSERT_NE(w.Find("DataPersistentSaveSchedule"), nullptr);
    EXPECT_EQ(DataPersistentSaveSchedule::Instance()->queueSave.size(), 1u);
    p->level = 5;  // the queue holds the object, not a copy
    EXPECT_FALSE(Files::Exists(Full("A.dat"))) << "only queued";
    Log::Clear();
    w.Step(0.1f);
    EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("A.dat", true)->level, 5);
    EXPECT_FALSE(Files::Exists(Full("B.dat")));
    EXPECT_EQ(SavesOf("A.dat"), 1u);
    EXPECT_TRUE(DataPersistentSaveSchedule::Instance()->queueSave.empty());
}

TEST(SaveSchedule, TwoObjectsOnOnePathAreWrittenInQueueOrder) {
    TestWorld w;
    auto first = std::make_shared<Progress>(Progress{1, "first", {}});
    auto second = std::make_shared<Progress>(Progress{2, "second", {}});
    // Two different objects make two entries even with equal paths. Both are written, and the
    // later one is what remains in the file.
    DataPersistent::SaveData("same.dat", first, true);
    DataPersistent::SaveData("same.dat", second, true);
    Log::Clear();
    w.Step(0.1f);
    EXPECT_EQ(SavesOf("same.dat"), 2u);
    EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("same.dat", true)->name, "second");
}

TEST(SaveSchedule, BurstsAreWrittenAtMostOnceEveryCooldown) {
    TestWorld w;
    auto p = std::make_shared<Progress>();
    Log::Clear();
    DataPersistent::SaveData("burst.dat", p, true);
    // Steps one frame at a time, up to 20, and stops as soon as the first write is logged. The
    // test then continues right after a flush without depending on which frame that was.
    for (int i = 0; i < 20 && SavesOf("burst.dat") == 0; ++i) w.StepFrames(1);
    ASSERT_EQ(SavesOf("burst.dat"), 1u);
    Log::Clear();
    // Right after a flush the cooldown holds new requests back, however many come.
    DataPersistent::SaveData("burst.dat", p, true);
    w.StepFrames(1);
    DataPersistent::SaveData("burst.dat", p, true);
    w.StepFrames(1);
    EXPECT_EQ(SavesOf("burst.dat"), 0u);
    w.Step(0.05f);
    // Both requests named the same object, so they end in one write once the cooldown has run out.
    EXPECT_EQ(SavesOf("burst.dat"), 1u);
}

TEST(SaveSchedule, AFailedWriteKeepsTheWholeQueueForTheNextFlush) {
    TestWorld w;
    auto good = std::make_shared<Progress>(Progress{1, "good", {}});
    auto blocked = std::make_shared<Progress>(Progress{2, "blocked", {}});
    auto after = std::make_shared<Progress>(Progress{3, "after", {}});
    DataPersistent::SaveData("good.dat", good, true);
    DataPersistent::SaveData("later/blocked.dat", blocked, true);  // its folder does not exist yet
    DataPersistent::SaveData("after.dat", after, true);
    Log::Clear();
    // Kept short so that only one write of good.dat fits in; a longer step could retry and upset
    // the count below.
    w.Step(0.03f);
    EXPECT_EQ(SavesOf("good.dat"), 1u);
    EXPECT_GE(Log::Count(LogLevel::Error, "later/blocked.dat"), 1u);
    EXPECT_FALSE(Files::Exists(Full("after.dat"))) << "the flush stops at the failed entry";
    // Entries leave the queue only after a complete flush, so even good.dat, already written, is
    // still waiting here.
    EXPECT_EQ(DataPersistentSaveSchedule::Instance()->queueSave.size(), 3u);

    ASSERT_TRUE(Files::CreateDirectories(Full("later")));
    w.Step(0.1f);
    // The log was not cleared in between: one save comes from the failed flush and one from the
    // retry.
    EXPECT_EQ(SavesOf("good.dat"), 2u) << "written again from the first entry";
    EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("later/blocked.dat", true)->level, 2);
    EXPECT_EQ(DataPersistent::ReadDataExist<Progress>("after.dat", true)->level, 3);
    EXPECT_TRUE(DataPersistentSaveSchedule::Instance()->queueSave.empty());
}

TEST(SaveSchedule, PendingSavesAreWrittenWhenTheAppPausesOrQuits) {
    TestWorld w;
    // The caller keeps no pointer to this object, so the queue's share alone keeps it alive until
    // it is written.
    DataPersistent::SaveData("paused.dat", std::make_shared<Progress>(), true);
    w.StepFrames(1);
    DataPersistent::SaveData("paused2.dat", std::make_shared<Progress>(), true);
    // No frame runs between queuing paused2.dat and this call, so the pause itself has to write
    // it. Quit is held to the same rule below.
    w.engine().SetPaused(true);
    EXPECT_TRUE(Files::Exists(Full("paused2.dat")));
    w.engine().SetPaused(false);
    DataPersistent::SaveData("quit.dat", std::make_shared<Progress>(), true);
    w.engine().Quit();
    EXPECT_TRUE(Files::Exists(Full("quit.dat")));
}

TEST(DataPersistent, TexturesRoundTripThroughPng) {
    TestWorld w;
    Texture2D t(3, 2);
    // Neighbouring bytes all differ (5, 16, 27, 38 and so on, wrapping at 256), so swapped
    // channels, rows or columns would show in the comparison.
    for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = static_cast<std::uint8_t>(i * 11 + 5);
    // Index 3 is the alpha of the first pixel. Its colour bytes 5, 16 and 27 must survive, which
    // an encoder that premultiplies or drops hidden colour would break.
    t.pixels[3] = 0;  // a transparent pixel keeps its colour
    Log::Clear();
    ASSERT_TRUE(DataPersistent::SaveTexture2D("shot.png", t, true));
    EXPECT_EQ(SavesOf("shot.png"), 1u);
    auto bytes = Files::ReadAllBytes(Full("shot.png")).value();
    ASSERT_GE(bytes.size(), 8u);
    // A PNG signature starts with one non-letter byte, so the letters sit at positions 1 to 3.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");

    // Asks for 2 by 2 on purpose, although the saved picture is 3 by 2.
    auto back = DataPersistent::ReadTexture2D("shot.png", 2, 2, true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, t) << "the picture brings its own size";

    Log::Clear();
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(Files::WriteAllBytes(Full("cut.png"), bytes));
    EXPECT_EQ(DataPersistent::ReadTexture2D("cut.png", 3, 2, true), nullptr);
    EXPECT_EQ(DataPersistent::ReadTexture2D("none.png", 3, 2, true), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2u);

    Texture2D inconsistent(4, 4);
    // Seven bytes cannot fill 4 by 4 pixels, so the save must be refused before any file is
    // created.
    inconsistent.pixels.resize(7);
    Log::Clear();
    EXPECT_FALSE(DataPersistent::SaveTexture2D("odd.png", inconsistent, true));
    EXPECT_FALSE(Files::Exists(Full("odd.png")));
    EXPECT_EQ(Log::Count(LogLevel::Error, "odd.png"), 1u);
}

TEST(JSonData, ConfigFilesLiveInTheDataFolderInCompactJson) {
    std::string assets = (std::filesystem::temp_directory_path() / "cattery-jsondata-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so from here on the string holds the
    // real folder name.
    ASSERT_NE(::mkdtemp(assets.data()), nullptr);
    {
        TestWorld w({.assetsDir = assets});
        Log::Clear();
        ASSERT_TRUE(JSonData::SavingData("Tuning", Progress{4, "t", {1}}));
        // SavingData takes a bare name and adds folder and extension itself, while ReadData
        // expects the full path.
        std::string path = assets + "/ConfigFile/Tuning.json";
        std::string text = Files::ReadAllText(path).value();
        EXPECT_EQ(text, R"({"level":4,"name":"t","stars":[1]})");
        EXPECT_TRUE(Log::Contains(text));
        EXPECT_EQ(Log::Count(LogLevel::Info, "Saving data to " + path + " done!"), 1u);
        auto back = JSonData::ReadData<Progress>(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->stars, (std::vector<int>{1}));

        ASSERT_TRUE(Files::WriteAllText(assets + "/ConfigFile/Bad.json", "{\"level\": \"x\"}"));
        Log::Clear();
        EXPECT_EQ(JSonData::ReadData<Progress>(assets + "/ConfigFile/Bad.json"), nullptr);
        EXPECT_EQ(JSonData::ReadData<Progress>(assets + "/ConfigFile/None.json"), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
    }
    // Runs after the inner scope has ended the world that used this folder.
    std::filesystem::remove_all(assets);
}
