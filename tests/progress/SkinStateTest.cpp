// Whole-file text helpers and the skin state files: the saved form, damaged files, updates.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SkinFixtures.h"
#include "progress/Config.h"
#include "progress/DataController.h"
#include "progress/SkinStateFile.h"

using namespace engine;
using skins::Read;
using skins::SkinFile;

namespace {

// Two cat skins, the first owned and in use: the saved form, byte for byte.
const char* const kTwoCatsText = R"([
  {
    "Index": 0,
    "isUnlocked": true,
    "isUsed": true
  },
  {
    "Index": 1,
    "isUnlocked": false,
    "isUsed": false
  }
])";

}  // namespace

TEST(DataController, WholeFileTextInThePersistentFolder) {
    TestWorld w;
    EXPECT_EQ(DataController::GetFilePath("Skin_Cat"), w.dataDir() + "/Skin_Cat");
    ASSERT_TRUE(DataController::WriteToFile("Level_3", "a much longer first version of the file"));
    ASSERT_TRUE(DataController::WriteToFile("Level_3", "short"));
    EXPECT_EQ(DataController::ReadFromFile("Level_3"), "short") << "no tail of the old text";

    Log::Clear();
    EXPECT_EQ(DataController::ReadFromFile("Skin_Cat"), "");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "File not found!"), 1u);
    EXPECT_EQ(Log::Entries().size(), 1u);

    EXPECT_FALSE(DataController::WriteToFile("no/such/folder/file", "x")) << "a failed write is reported";
}

TEST(SkinStateFile, FirstFetchWritesTheExactSavedForm) {
    TestWorld w;
    skins::UseCats(skins::TwoCats());
    skins::StartGame();
    std::string text = Read(SkinFile("Skin_Cat"));
    EXPECT_EQ(text, kTwoCatsText);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(SkinStateFile::Format(std::vector<SkinCage>{}), "[]") << "an empty catalogue is an empty list";
}

// A damaged file is reported once, kept aside as ".bad" and read as missing, so it is
// written again from the catalogue and the configured values stand.
class DamagedSkinFile : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedSkinFile, IsMovedAsideAndRewrittenFromTheCatalogue) {
    TestWorld w;
    skins::MarkStartedBefore();
    skins::UseCats(skins::TwoCats());
    ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), GetParam()));
    Log::Clear();
    Facade* f = skins::StartGame();
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, SkinFile("Skin_Cat")), 1u) << "the error names the file";
    EXPECT_EQ(Read(SkinFile("Skin_Cat.bad")), GetParam());
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), kTwoCatsText);
    ASSERT_EQ(f->_DataCats.size(), 2u);
    EXPECT_TRUE(f->_DataCats[0]->isUsed);
    EXPECT_FALSE(f->_DataCats[1]->isUnlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSkinFile,
    ::testing::Values("", "  \n", "[\n  {\n    \"Index\": 0,\n    \"isUnl", "not json at all", "{\"Index\": 0}",
                      "[1, 2]", R"([{"Index": "0", "isUnlocked": true, "isUsed": true}])",
                      R"([{"Index": 0, "isUnlocked": true}])", R"([{"Index": 0, "isUnlocked": 1, "isUsed": 0}])",
                      R"([{"Index": 1.5, "isUnlocked": true, "isUsed": true}])",
                      R"([{"Index": 99999999999, "isUnlocked": true, "isUsed": true}])",
                      std::string("\0\0\0\0", 4)));

TEST(SkinStateFile, ReaderAcceptsAnyWhitespaceOrderAndAByteOrderMark) {
    TestWorld w;
    ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cage"),
                                    "\xEF\xBB\xBF[{\"isUsed\":false,\"Index\":4,\"isUnlocked\":true,\"note\":1}]"));
    std::vector<SkinCage> records;
    Log::Clear();
    ASSERT_EQ(SkinStateFile::Read("Skin_Cage", records), SkinStateFile::Status::Read);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (SkinCage{4, true, false}));
    EXPECT_EQ(Log::Entries().size(), 0u);
}

TEST(SkinStateFile, UpdateChangesTheRecordWithThatIndexAndRewritesTheWholeList) {
    TestWorld w;
    // Out of catalogue order on purpose: the update finds the record by "Index".
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cage", std::vector<SkinCage>{{1, false, false}, {0, true, true}}));
    SkinCageConfig::Data changed;
    changed.Index = 1;
    changed.isUnlocked = true;
    changed.isUsed = true;
    std::vector<std::shared_ptr<SkinCageConfig::Data>> catalogue;  // not consulted: the record is there
    Log::Clear();
    ASSERT_TRUE(SkinStateFile::Update<SkinCage>("Skin_Cage", catalogue, changed));
    EXPECT_EQ(Read(SkinFile("Skin_Cage")),
              SkinStateFile::Format(std::vector<SkinCage>{{1, true, true}, {0, true, true}}));
    EXPECT_EQ(Log::Entries().size(), 0u);
}

// The catalogue grew after the file was written: an update of a new entry must not be lost,
// and the file must keep lining up with the catalogue for the merge by position.
TEST(SkinStateFile, UpdateOfAnEntryMissingFromTheFileExtendsItInCatalogueOrder) {
    TestWorld w;
    skins::CatList catalogue{skins::Cat(0, TYPE_CAT::PINK, true, true, 0, 0),
                             skins::Cat(1, TYPE_CAT::PINK_BURGER, false, false, 5, 0),
                             skins::Cat(2, TYPE_CAT::GREY, true, true, 0, 1),
                             skins::Cat(3, TYPE_CAT::GREY_SKIN, false, false, 8, 1)};
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", std::vector<SkinCat>{{0, true, false}, {1, true, true}}));
    catalogue[3]->isUnlocked = true;
    Log::Clear();
    ASSERT_TRUE(SkinStateFile::Update<SkinCat>("Skin_Cat", catalogue, *catalogue[3]));
    EXPECT_EQ(Read(SkinFile("Skin_Cat")),
              SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, true, true}, {2, true, true}, {3, true, false}}));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Index 3"), 1u);

    // With the file gone, an update starts from its last good copy: nothing else changes.
    ASSERT_TRUE(Files::Delete(SkinFile("Skin_Cat")));
    ASSERT_TRUE(SkinStateFile::Update<SkinCat>("Skin_Cat", catalogue, *catalogue[1]));
    EXPECT_EQ(Read(SkinFile("Skin_Cat")),
              SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, false, false}, {2, true, true}, {3, true, false}}));
    EXPECT_EQ(Read(SkinFile("Skin_Cat") + ".last"), Read(SkinFile("Skin_Cat"))) << "the copy holds the newest state";

    // With the copy gone too, an update writes the whole catalogue again.
    ASSERT_TRUE(Files::Delete(SkinFile("Skin_Cat")));
    ASSERT_TRUE(Files::Delete(SkinFile("Skin_Cat") + ".last"));
    ASSERT_TRUE(SkinStateFile::Update<SkinCat>("Skin_Cat", catalogue, *catalogue[1]));
    EXPECT_EQ(Read(SkinFile("Skin_Cat")),
              SkinStateFile::Format(SkinStateFile::FromCatalogue<SkinCat>(catalogue)));
}

// A choice of several records: noted while it is made (a nested choice too), each changed file
// written once, whole, as it returns; a choice that throws writes nothing and leaves no batch
// open behind it.
TEST(SkinStateFile, BatchedWritesEachChangedFileOnceAfterTheChangeAndNothingWhenItThrows) {
    TestWorld w;
    const std::vector<SkinCat> cats{{0, true, true}, {1, true, false}};
    const std::vector<SkinCage> cages{{0, true, true}, {1, true, false}};
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", cats));
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cage", cages));
    const std::string catsBefore = Read(SkinFile("Skin_Cat")), cagesBefore = Read(SkinFile("Skin_Cage"));
    std::vector<std::shared_ptr<SkinCageConfig::Data>> noCages;
    skins::CatList noCats;
    auto cat = [](int index, bool used) { return skins::Cat(index, TYPE_CAT::PINK, true, used, 0, 0); };
    SkinCageConfig::Data cage;
    cage.Index = 1;
    cage.isUnlocked = cage.isUsed = true;

    bool seenUnwritten = false;
    EXPECT_TRUE(SkinStateFile::Batched([&] {
        SkinStateFile::Update<SkinCat>("Skin_Cat", noCats, *cat(0, false));
        SkinStateFile::Batched([&] { SkinStateFile::Update<SkinCat>("Skin_Cat", noCats, *cat(1, true)); });
        SkinStateFile::Update<SkinCage>("Skin_Cage", noCages, cage);
        seenUnwritten = Read(SkinFile("Skin_Cat")) == catsBefore && Read(SkinFile("Skin_Cage")) == cagesBefore;
    }));
    EXPECT_TRUE(seenUnwritten) << "nothing is written while the choice is being made, the nested one's neither";
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, true, true}}));
    EXPECT_EQ(Read(SkinFile("Skin_Cage")), SkinStateFile::Format(std::vector<SkinCage>{{0, true, true}, {1, true, true}}));

    const std::string catsChosen = Read(SkinFile("Skin_Cat"));
    EXPECT_THROW(SkinStateFile::Batched([&] {
        SkinStateFile::Update<SkinCat>("Skin_Cat", noCats, *cat(0, true));
        throw std::runtime_error("half a choice");
    }),
                 std::runtime_error);
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), catsChosen) << "half a choice is never written";
    ASSERT_TRUE(SkinStateFile::Update<SkinCat>("Skin_Cat", noCats, *cat(1, false)));
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, true, false}}))
        << "an update after it is written at once: no batch was left open, and the thrown change was dropped";

    // A file that cannot be written (its folder is a file): the choice says so, and the other
    // file of it is still written.
    ASSERT_TRUE(Files::WriteAllText(SkinFile("not-a-folder"), "x"));
    Log::Clear();
    EXPECT_FALSE(SkinStateFile::Batched([&] {
        SkinStateFile::Update<SkinCage>("not-a-folder/Skin_Cage", noCages, cage);
        SkinStateFile::Update<SkinCat>("Skin_Cat", noCats, *cat(1, true));
    }));
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, true, true}}));
    Log::Clear();
}
