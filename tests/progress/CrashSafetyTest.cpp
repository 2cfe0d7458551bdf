// A process killed at any moment while it saves leaves every file whole: the skin state file
// and the preference store each hold the last value or the one being written, never a mix.
#include <gtest/gtest.h>

#include "SkinFixtures.h"
#include "crash/KillRounds.h"
#include "progress/SkinStateFile.h"

using namespace engine;

namespace {

// Value v as a skin list: a record per bit, so every value has its own text.
std::vector<SkinCat> RecordsOf(int v) {
    std::vector<SkinCat> out;
    for (int i = 0; i < 12; ++i) out.push_back({i, ((v >> i) & 1) != 0, i == v % 12});
    return out;
}

}  // namespace

TEST(CrashSafety, FilesReadBackWholeAfterKillsAtRandomMoments) {
    TestWorld w;
    PrefStore& prefs = w.engine().prefs();
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", RecordsOf(0)));
    prefs.SetInt("CurrentLevel", 0);
    std::string prefsPath = prefs.path();

    int completed = KillRounds::Run(
        200, 2024, 0,
        [&](int v) {
            SkinStateFile::Write("Skin_Cat", RecordsOf(v));
            prefs.SetInt("CurrentLevel", v);
        },
        [&](const KillRounds::Round& round) -> std::optional<int> {
            std::vector<SkinCat> records;
            if (SkinStateFile::Read("Skin_Cat", records) != SkinStateFile::Status::Read) {
                ADD_FAILURE() << "round " << round.index << ": the skin file is damaged";
                return std::nullopt;
            }
            int value = -1;
            for (int v : {round.base + round.finished, round.base + round.finished + 1}) {
                if (records == RecordsOf(v)) value = v;
            }
            if (value < 0) {
                ADD_FAILURE() << "round " << round.index << ": the skin file holds neither the old nor the new list";
                return std::nullopt;
            }
            Log::Clear();
            PrefStore reread(prefsPath);
            int level = reread.GetInt("CurrentLevel", -1);
            if (Log::Count(LogLevel::Error) != 0 || !round.Holds(level)) {
                ADD_FAILURE() << "round " << round.index << ": the preference file holds " << level;
                return std::nullopt;
            }
            // Start the next child from what is on disk, so every file write is checked.
            value = std::max(value, level);
            EXPECT_TRUE(SkinStateFile::Write("Skin_Cat", RecordsOf(value)));
            prefs.SetInt("CurrentLevel", value);
            return value;
        });
    EXPECT_EQ(completed, 200);
    EXPECT_GE(KillRounds::Leftovers(w.dataDir()), 10);
}
