// The shop's saves of the three skin files and the preference store's sets, killed at
// random moments: after every kill each file parses and holds the value from before the
// write under way or after it, never a third one, and the files written earlier in a save
// are never older than those written after them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "crash/KillRounds.h"
#include "progress/SkinBackground.h"
#include "progress/SkinBackgroundConfig.h"
#include "progress/SkinCage.h"
#include "progress/SkinCageConfig.h"
#include "progress/SkinCat.h"
#include "progress/SkinCatConfig.h"
#include "progress/SkinStateFile.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr int kRecords = 12;

// Value v changes record v % 12 only, to a state that differs from the one the record had
// before, so every value has its own file text.
struct Change {
    int index;
    bool isUnlocked, isUsed;
};
Change ChangeOf(int v) {
    int turn = v / kRecords + 1;
    return {v % kRecords, (turn & 1) != 0, (turn & 2) != 0};
}

// The list after the changes 1 to v, over a list of records that start not owned, not used.
template <class Record>
std::vector<Record> ListAfter(int v) {
    std::vector<Record> out;
    for (int r = 0; r < kRecords; ++r) {
        int last = v - ((v - r) % kRecords + kRecords) % kRecords;  // the latest value up to v that changed r
        Change c = last >= 1 ? ChangeOf(last) : Change{r, false, false};
        out.push_back(Record{r, c.isUnlocked, c.isUsed});
    }
    return out;
}

// One skin file with its catalogue, saved the way the shop saves a tile's change.
template <class Record, class Entry>
struct SkinFile {
    std::string name;
    std::vector<std::shared_ptr<Entry>> catalogue;

    explicit SkinFile(std::string fileName) : name(std::move(fileName)) {
        for (int i = 0; i < kRecords; ++i) {
            catalogue.push_back(std::make_shared<Entry>());
            catalogue.back()->Index = i;
        }
    }
    void Save(int v) {
        Change c = ChangeOf(v);
        Entry& e = *catalogue[static_cast<std::size_t>(c.index)];
        e.isUnlocked = c.isUnlocked;
        e.isUsed = c.isUsed;
        SkinStateFile::Update<Record>(name, catalogue, e);
    }
    void Reset() { ASSERT_TRUE(SkinStateFile::Write(name, ListAfter<Record>(0))); }
    // The value the file holds of the two the round allows, or -1 (with a failure).
    int ValueOnDisk(const KillRounds::Round& round) const {
        std::vector<Record> records;
        if (SkinStateFile::Read(name, records) != SkinStateFile::Status::Read) {
            ADD_FAILURE() << "round " << round.index << ": " << name << " is damaged";
            return -1;
        }
        for (int v : {round.base + round.finished, round.base + round.finished + 1}) {
            if (records == ListAfter<Record>(v)) return v;
        }
        ADD_FAILURE() << "round " << round.index << ": " << name << " holds neither the old nor the new list";
        return -1;
    }
};

}  // namespace

TEST(CrashSafety, ShopSavesAndPreferencesSurviveKillsAtRandomMoments) {
    TestWorld w;
    PrefStore& prefs = w.engine().prefs();
    SkinFile<SkinCat, SkinCatConfig::Data> cats("Skin_Cat");
    SkinFile<SkinCage, SkinCageConfig::Data> cages("Skin_Cage");
    SkinFile<SkinBackground, SkinBackgroundConfig::Data> backgrounds("Skin_Background");
    cats.Reset();
    cages.Reset();
    backgrounds.Reset();
    prefs.SetString("BundleVersion", "1.0.0");
    prefs.SetInt("CurrentLevel", 0);

    // A fork of this process costs milliseconds, so the suite kills 300 times (a few seconds)
    // and `make crash-soak` (part of `make soak`) 1,000 times.
    const int rounds = KillRounds::Count("CATTERY_KILL_ROUNDS", 300);
    int completed = KillRounds::Run(
        rounds, 7, 0,
        [&](int v) {
            cats.Save(v);
            cages.Save(v);
            backgrounds.Save(v);
            prefs.SetInt("CurrentLevel", v);
        },
        [&](const KillRounds::Round& round) -> std::optional<int> {
            // In the order of the save: a later file never holds a newer value.
            int held[4] = {cats.ValueOnDisk(round), cages.ValueOnDisk(round), backgrounds.ValueOnDisk(round), -1};
            Log::Clear();
            PrefStore reread(prefs.path());
            if (Log::Count(LogLevel::Error) != 0) {
                ADD_FAILURE() << "round " << round.index << ": the preference file is damaged";
                return std::nullopt;
            }
            held[3] = reread.GetInt("CurrentLevel", -1);
            if (!round.Holds(held[3]) || reread.GetString("BundleVersion") != "1.0.0") {
                ADD_FAILURE() << "round " << round.index << ": the preference file holds level " << held[3];
                return std::nullopt;
            }
            for (int i = 0; i < 4; ++i) {
                if (held[i] < 0) return std::nullopt;
                if (i > 0 && held[i] > held[i - 1]) {
                    ADD_FAILURE() << "round " << round.index << ": file " << i << " is newer than file " << i - 1;
                    return std::nullopt;
                }
            }
            // The next child starts from the oldest: saving a value again over a file that
            // already holds it changes nothing.
            return held[3];
        });
    EXPECT_EQ(completed, rounds);
    EXPECT_GE(KillRounds::Leftovers(w.dataDir()), 10);
}
