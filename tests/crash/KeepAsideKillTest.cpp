// The paths that mend a damaged folder, killed at random moments: each round damages the
// preference store and a skin file (torn in place, as a bad disk or a crash leaves them), opens
// them again (the damaged file kept aside, its last good copy read and written back in its
// place) and then saves the next value. After every kill the next start finds the value from
// before the save under way or after it, never a default and never a new installation, however
// far the mending had come.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "crash/KillRounds.h"
#include "progress/SkinCat.h"
#include "progress/SkinStateFile.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The skin file for value v: record 0 owned and used, record 1 holding v as its Index.
std::vector<SkinCat> RecordsOf(int v) { return {{0, true, true}, {v, v % 2 == 0, v % 3 == 0}}; }

// Cut in place, not replaced: what a torn write of some other program leaves.
void TearInPlace(const std::string& path) {
    auto text = Files::ReadAllText(path).value_or("");
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) return;
    (void)!::write(fd, text.data(), text.size() / 2);
    ::close(fd);
}

}  // namespace

TEST(CrashSafety, MendingADamagedFolderSurvivesKillsAtRandomMoments) {
    TestWorld w;
    const std::string prefs = w.dataDir() + "/prefs.json";
    const std::string skins = w.dataDir() + "/Skin_Cat";
    {
        PrefStore store(prefs);
        store.SetString("BundleVersion", "1.0.0");
        store.SetInt("CurrentLevel", 0);
    }
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", RecordsOf(0)));

    int caughtMending = 0;  // kills that left a file torn, missing or kept aside but not yet written back
    const int rounds = KillRounds::Count("CATTERY_KILL_ROUNDS", 300);
    int completed = KillRounds::Run(
        rounds, 11, 0,
        [&](int v) {
            TearInPlace(prefs);
            TearInPlace(skins);
            PrefStore store(prefs);  // kept aside, read from the copy, written back
            std::vector<SkinCat> records;
            SkinStateFile::Read("Skin_Cat", records);
            store.SetInt("CurrentLevel", v);
            SkinStateFile::Write("Skin_Cat", RecordsOf(v));
        },
        [&](const KillRounds::Round& round) -> std::optional<int> {
            const Files::ReadResult store = Files::Read(prefs), skin = Files::Read(skins);
            if (!store.ok() || !skin.ok() || store.text.find('}') == std::string::npos ||
                skin.text.find(']') == std::string::npos) {
                ++caughtMending;
            }
            Log::Clear();
            PrefStore reread(prefs);
            const int level = reread.GetInt("CurrentLevel", -1);
            if (reread.found() == PrefStore::Found::Absent || reread.found() == PrefStore::Found::Damaged ||
                !round.Holds(level) || reread.GetString("BundleVersion") != "1.0.0") {
                ADD_FAILURE() << "round " << round.index << ": the store reads level " << level << " after the kill";
                return std::nullopt;
            }
            std::vector<SkinCat> records;
            if (SkinStateFile::Read("Skin_Cat", records) != SkinStateFile::Status::Read || records.size() != 2 ||
                !round.Holds(records[1].Index) || records != RecordsOf(records[1].Index) || records[1].Index > level) {
                ADD_FAILURE() << "round " << round.index << ": the skin file lost its state (" << records.size()
                              << " records)";
                return std::nullopt;
            }
            return records[1].Index;  // the older of the two, so both can move on from it
        });
    EXPECT_EQ(completed, rounds);
    EXPECT_GE(caughtMending, rounds / 10) << "the kills landed in the mending, not only in the saves";
}
