// The skin catalogues and the start-up: loading, the merge of saved state, first-start
// clearing, the shop order and lookups.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinFixtures.h"
#include "ads/FirebaseManager.h"
#include "progress/Config.h"
#include "progress/SkinStateFile.h"

using namespace engine;
using skins::Cat;
using skins::Read;
using skins::SkinFile;
using skins::StartGame;

// Starts the game's Facade over chosen skin catalogues and saved state files, then checks the
// merged records, the files and the log. Catalogues, state files and preferences must be in place
// before StartGame, because start-up reads, merges or clears them there and then. A start without
// the "BundleVersion" key counts as the first and deletes saved skin files, so a test that wants
// its state merged calls MarkStartedBefore or reuses the folder of an earlier start. Each
// TestWorld is one run of the game; a second one on the same folder plays a restart.
TEST(Facade, StartUpRunsInOrderAndOnlyOnce) {
    TestWorld w;
    Log::Clear();
    Facade* f = StartGame();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Facade::Instance(), f);
    EXPECT_NE(w.Find("PlayerData"), nullptr);
    EXPECT_EQ(w.analytics().Count(FirebaseManager::m_open_app), 1);
    // The first start has no "BundleVersion" when the files are cleared: the path line is
    // there, so ClearData ran before PlayerData wrote the key.
    EXPECT_EQ(Log::Count(LogLevel::Error, "paths: " + SkinFile("Skin_Cat")), 1u);
    EXPECT_TRUE(Prefs::HasKey("BundleVersion"));
    // The clearing came first, so files found here were written afresh by the same start-up.
    for (const auto& name : {Config::key_skin_cat, Config::key_skin_cage, Config::key_skin_background}) {
        EXPECT_TRUE(Files::Exists(SkinFile(name))) << name;
    }

    StartGame();  // a second Facade removes itself before doing anything
    // A frame passes before the counts, leaving time for a removal that waits for the frame to
    // end.
    w.StepFrames(1);
    EXPECT_EQ(Facade::Instance(), f);
    EXPECT_EQ(w.analytics().Count(FirebaseManager::m_open_app), 1);
    EXPECT_EQ(w.engine().FindObjectsOfType<PlayerData>().size(), 1u);
}

// No catalogue is swapped in here, so the ones the world loads by default are under test: an edit
// to them that breaks a skin rule fails this test.
TEST(Facade, StarterCataloguesKeepTheSkinRules) {
    TestWorld w;
    skins::MarkStartedBefore();
    Log::Clear();
    Facade* f = StartGame();
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    // Counted by prefix, so warnings on other matters do not fail the check.
    for (const char* rule : {"SkinCat:", "SkinCage:", "SkinBackground:"}) EXPECT_EQ(Log::Count(LogLevel::Warning, rule), 0u);
    EXPECT_GE(f->_DataCats.size(), 4u);
    EXPECT_GE(f->_DataCages.size(), 2u);
    EXPECT_GE(f->_DataBackgrounds.size(), 2u);
    ASSERT_NE(f->UsedSkinCage(), nullptr);
    ASSERT_NE(f->UsedSkinBackground(), nullptr);
    // The cage and the background in use belong together and must carry the same Index.
    EXPECT_EQ(f->UsedSkinCage()->Index, f->UsedSkinBackground()->Index);
    // The in-memory catalogue shares the loaded records: a change is seen everywhere.
    EXPECT_EQ(f->_DataCats[0].get(), SkinCatConfig::Load()->dataList[0].get());
}

TEST(Facade, RuleWarningsNameWhatIsWrong) {
    TestWorld w;
    skins::MarkStartedBefore();
    // The last argument is the SkinID and the fourth the in-use flag. SkinID 0 has PINK twice,
    // SkinID 1 has two different kinds but both in use, and SkinID 2 has a single cat, so each
    // breaks one rule and gives one warning.
    skins::UseCats({Cat(0, TYPE_CAT::PINK, true, true, 0, 0), Cat(1, TYPE_CAT::PINK, false, false, 5, 0),
                    Cat(2, TYPE_CAT::GREY, true, true, 0, 1), Cat(3, TYPE_CAT::GREY_SKIN, true, true, 0, 1),
                    Cat(4, TYPE_CAT::BLACK, true, true, 0, 2)});
    Log::Clear();
    StartGame();
    EXPECT_EQ(Log::Count(LogLevel::Warning, "SkinCat: SkinID 0"), 1u) << "same kind twice";
    EXPECT_EQ(Log::Count(LogLevel::Warning, "SkinCat: SkinID 1"), 1u) << "two in use";
    EXPECT_EQ(Log::Count(LogLevel::Warning, "SkinCat: SkinID 2"), 1u) << "no partner";
}

TEST(Facade, FirstStartAfterInstallDeletesLeftoversAndALaterStartKeepsTheFiles) {
    // Declared before both worlds, so the folder outlives them and carries the first run's
    // preferences into the second.
    skins::KeptFolder dir;
    // The reverse of the TwoCats settings, where cat 0 is in use and cat 1 locked, so a merge of
    // this text would show at once in either run.
    std::string leftover = SkinStateFile::Format(std::vector<SkinCat>{{0, false, false}, {1, true, true}});
    {
        TestWorld w({.dataDir = dir.path});
        skins::UseCats(skins::TwoCats());
        ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), leftover));
        // An empty list stands in for a leftover cage file; if start-up kept it, the check below
        // would read "[]" again.
        ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cage"), "[]"));
        Facade* f = StartGame();
        EXPECT_TRUE(f->_DataCats[0]->isUsed) << "the leftover state is not merged";
        EXPECT_EQ(Read(SkinFile("Skin_Cat")),
                  SkinStateFile::Format(std::vector<SkinCat>{{0, true, true}, {1, false, false}}));
        EXPECT_NE(Read(SkinFile("Skin_Cage")), "[]");
    }
    // The first start wrote "BundleVersion" into this folder, so this one counts as a later start
    // without MarkStartedBefore.
    TestWorld again({.dataDir = dir.path});
    skins::UseCats(skins::TwoCats());
    ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), leftover));  // the player's saved state
    Log::Clear();
    Facade* f = StartGame();
    EXPECT_EQ(Log::Count(LogLevel::Error, "paths: "), 0u);
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), leftover) << "read, not deleted or rewritten";
    EXPECT_FALSE(f->_DataCats[0]->isUsed);
    EXPECT_TRUE(f->_DataCats[1]->isUsed);
}

// Saved records go to the entry of their Index, whatever the catalogue became: reordered,
// shrunk or grown; entries the file does not name keep their configured values, records of
// entries no longer there stay in the file. A file without distinct Indexes merges by
// position, as files always did.
TEST(Facade, SavedStateMergesByIndexWhenTheIndexesAreDistinct) {
    // Neither the order nor the set matches a catalogue below: merging by position would give cat
    // 0 the record of Index 3, and Index 7 has no entry at all.
    const std::string saved = SkinStateFile::Format(std::vector<SkinCat>{{3, true, false}, {0, true, true}, {7, true, true}});
    struct Case {
        const char* what;
        std::vector<int> catalogue;  // the Indexes, in catalogue order
    };
    // In the last case the catalogue is 9, 0, 1, 2, 3. Index 9 is not in the file and stays
    // locked, 0 becomes unlocked and used, 3 becomes unlocked, and 1 and 2 stay as configured.
    for (const Case& c : {Case{"unchanged", {0, 1, 2, 3}}, Case{"reordered", {3, 2, 1, 0}}, Case{"one removed", {0, 2, 3}},
                          Case{"one added in front", {9, 0, 1, 2, 3}}}) {
        TestWorld w;
        skins::MarkStartedBefore();
        skins::CatList list;
        // Every entry starts locked and unused, so a flag found set after the start can only have
        // come from the file.
        for (int index : c.catalogue) list.push_back(Cat(index, TYPE_CAT::PINK, false, false, 0, index));
        skins::UseCats(list);
        ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), saved));
        Facade* f = StartGame();
        for (const auto& e : f->_DataCats) {
            EXPECT_EQ(e->isUnlocked, e->Index == 0 || e->Index == 3) << c.what << ": Index " << e->Index;
            EXPECT_EQ(e->isUsed, e->Index == 0) << c.what << ": Index " << e->Index;
        }
        EXPECT_EQ(Read(SkinFile("Skin_Cat")), saved) << c.what << ": the file is kept whole, Index 7 included";
    }
}

TEST(Facade, SavedStateWithoutDistinctIndexesMergesByPosition) {
    TestWorld w;
    skins::MarkStartedBefore();
    skins::UseCats({Cat(0, TYPE_CAT::PINK, true, true, 0, 0), Cat(1, TYPE_CAT::PINK_BURGER, false, false, 5, 0),
                    Cat(2, TYPE_CAT::GREY, true, true, 0, 1), Cat(3, TYPE_CAT::GREY_SKIN, false, false, 8, 1)});
    // Both records say Index 0, so position decides: the first goes to cat 0, unlocked but not
    // used, and the second to cat 1, unlocked and used. Cats 2 and 3 have no record and keep their
    // configured values.
    std::string saved = SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {0, true, true}});
    ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), saved));
    Facade* f = StartGame();
    ASSERT_EQ(f->_DataCats.size(), 4u);
    EXPECT_TRUE(f->_DataCats[0]->isUnlocked);
    EXPECT_FALSE(f->_DataCats[0]->isUsed);
    EXPECT_TRUE(f->_DataCats[1]->isUnlocked);
    EXPECT_TRUE(f->_DataCats[1]->isUsed);
    EXPECT_TRUE(f->_DataCats[2]->isUsed);
    EXPECT_FALSE(f->_DataCats[3]->isUnlocked);
    // The file has two records for four cats, yet loading does not fill it up or rewrite it.
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), saved);
}

TEST(Facade, SavedFileLongerThanTheCatalogueIsReadSafely) {
    TestWorld w;
    skins::MarkStartedBefore();
    skins::UseCats(skins::TwoCats());
    // Three records for a catalogue of two: the first two are merged, the third is reported in a
    // warning and stays in the file.
    std::string saved =
        SkinStateFile::Format(std::vector<SkinCat>{{0, true, false}, {1, true, true}, {2, true, true}});
    ASSERT_TRUE(Files::WriteAllText(SkinFile("Skin_Cat"), saved));
    Log::Clear();
    Facade* f = StartGame();
    EXPECT_TRUE(f->_DataCats[1]->isUsed);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Skin_Cat holds 3 records"), 1u);
    EXPECT_EQ(Read(SkinFile("Skin_Cat")), saved);
}

TEST(Facade, SortDataCatListsClaimableUsedOwnedThenUnreached) {
    TestWorld w;
    skins::MarkStartedBefore();
    // Level 10 lies between the unlock levels 6 and 20 of the two locked cats, so one can be
    // claimed and the other cannot.
    Prefs::SetInt("CurrentLevel", 10);
    skins::UseCats({Cat(0, TYPE_CAT::BLACK, false, false, 20, 0),   // not yet reached
                    Cat(1, TYPE_CAT::GREY, true, false, 3, 1),      // owned
                    Cat(2, TYPE_CAT::PINK, true, true, 0, 2),       // in use
                    Cat(3, TYPE_CAT::SIAMESE, false, false, 6, 3),  // claimable
                    Cat(4, TYPE_CAT::BOOM, true, true, 30, 4)});    // in use and not reached: once
    Facade* f = StartGame();
    std::vector<int> order;
    for (const auto& e : f->SortDataCat()) order.push_back(e->Index);
    // Cat 3 is claimable and leads; 2 and 4 are in use, in catalogue order; 1 is owned but unused;
    // 0 needs level 20 and comes last. Cat 4 asks for level 30, but being in use decides its
    // place, so it is not listed again at the end.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1, 0}));
    EXPECT_EQ(f->SortDataCat()[0], f->_DataCats[3]) << "the same records, not copies";
    // The order is worked out from _DataCats at each call, so emptying the list empties the
    // result.
    f->_DataCats.clear();
    EXPECT_TRUE(f->SortDataCat().empty());
}

namespace {
// The lookups are templates that accept any tile type with a _Data member, so a bare struct can
// take the place of a real one.
struct FakeCatTile {
    std::shared_ptr<SkinCatConfig::Data> _Data;
};
// Background tiles hold a raw pointer where cat tiles share ownership; the lookup must cope with
// both and return the catalogue's shared pointer.
struct FakeBackgroundTile {
    SkinBackgroundConfig::Data* _Data = nullptr;
};
}  // namespace

TEST(Facade, ItemLookupsFindTheVeryRecordOfATile) {
    TestWorld w;
    skins::MarkStartedBefore();
    Facade* f = StartGame();
    FakeCatTile tile{f->_DataCats[1]};
    EXPECT_EQ(f->GetDataCatConfigByItemSkin(&tile), f->_DataCats[1]);
    // Same values at another address: the lookup compares pointers and not contents.
    FakeCatTile copy{std::make_shared<SkinCatConfig::Data>(*f->_DataCats[1])};
    EXPECT_EQ(f->GetDataCatConfigByItemSkin(&copy), nullptr) << "an equal copy is not the record";
    // The cast is needed because the tile's type cannot be deduced from a plain nullptr.
    EXPECT_EQ(f->GetDataCatConfigByItemSkin(static_cast<FakeCatTile*>(nullptr)), nullptr);
    FakeCatTile empty;
    EXPECT_EQ(f->GetDataCatConfigByItemSkin(&empty), nullptr);
    FakeBackgroundTile bg{f->_DataBackgrounds.back().get()};
    EXPECT_EQ(f->GetDataBgConfigByItemSkin(&bg), f->_DataBackgrounds.back());
}

TEST(Facade, GetAllUsedSkinsReadTheFiles) {
    TestWorld w;
    skins::MarkStartedBefore();
    skins::UseCats(skins::TwoCats());
    Facade* f = StartGame();
    // Written after the start, so the records in memory still show the old state and the answer
    // below can only come from the file.
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", std::vector<SkinCat>{{0, true, false}, {1, true, true}}));
    // Cat 0 is unlocked but not in use, so it is left out.
    EXPECT_EQ(f->GetAllUsedSkinCat(), (std::vector<SkinCat>{{1, true, true}}));
    ASSERT_TRUE(Files::Delete(SkinFile("Skin_Background")));
    // Reading falls back on the ".last" copy when the main file is gone. Deleting both is what
    // leads to the "File not found!" warning.
    ASSERT_TRUE(Files::Delete(SkinFile("Skin_Background") + ".last"));  // no copy to read instead
    Log::Clear();
    EXPECT_TRUE(f->GetAllUsedSkinBg().empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "File not found!"), 1u);
}

// A damaged catalogue gives one error naming it and an empty catalogue; the game starts.
struct CatalogueCase {
    const char* resource;
    const char* text;
};
// Each parameter names one catalogue and gives the damaged text for it.
class DamagedCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(DamagedCatalogue, GivesOneErrorAndAnEmptyCatalogue) {
    std::string assets = (std::filesystem::temp_directory_path() / "cattery-catalogue-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so from here on assets holds the real
    // folder name.
    ASSERT_NE(::mkdtemp(assets.data()), nullptr);
    Files::SetDurableWrites(false);
    ASSERT_TRUE(Files::WriteAllText(assets + "/" + GetParam().resource + ".json", GetParam().text));
    {
        // The inner scope ends the world before its assets folder is removed.
        TestWorld w({.assetsDir = assets});
        skins::MarkStartedBefore();
        Log::Clear();
        Facade* f = StartGame();
        // The other two catalogues are missing from this folder: one error each.
        EXPECT_EQ(Log::Count(LogLevel::Error), 3u);
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("Skin catalogue ") + GetParam().resource + " is damaged"), 1u);
        EXPECT_TRUE(f->_DataCats.empty());
        EXPECT_TRUE(f->_DataCages.empty());
        EXPECT_TRUE(f->_DataBackgrounds.empty());
        EXPECT_TRUE(f->SortDataCat().empty());
        EXPECT_EQ(f->UsedSkinCage(), nullptr);
        // The open-app event is still sent once, so start-up ran on past all three errors.
        EXPECT_EQ(w.analytics().Count(FirebaseManager::m_open_app), 1);
    }
    std::filesystem::remove_all(assets);
}

// The cage cases go from the outside in: broken JSON, a wrong top level, a dataList that is no
// list or holds a number, then single fields that are of the wrong type or missing. 1e39 is a
// valid JSON number but exceeds the largest float, about 3.4e38. The background case repeats Index
// 0, and the cat cases give a TYPE_CAT that is refused or leave out SkinID. One bad record empties
// the whole catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCatalogue,
    ::testing::Values(
        CatalogueCase{"SkinCage", "{\"dataList\": [ {\"Index\": 0,"}, CatalogueCase{"SkinCage", "[]"},
        CatalogueCase{"SkinCage", "{\"dataList\": {}}"}, CatalogueCase{"SkinCage", "{\"dataList\": [3]}"},
        CatalogueCase{"SkinCage", R"({"dataList": [{"Index": "0", "isUnlocked": true, "isUsed": true, "LevelUnLock": 0}]})"},
        CatalogueCase{"SkinCage", R"({"dataList": [{"Index": 0, "isUnlocked": true, "LevelUnLock": 0}]})"},
        CatalogueCase{"SkinCage",
                      R"({"dataList": [{"Index": 0, "isUnlocked": true, "isUsed": true, "LevelUnLock": 0, "SprCages": "a.svg"}]})"},
        CatalogueCase{"SkinCage", R"({"dataList": [{"Index": 0, "isUnlocked": true, "isUsed": true, "LevelUnLock": 0,
                                      "verticalPillar": {"isValid": "yes"}}]})"},
        CatalogueCase{"SkinCage", R"({"dataList": [{"Index": 0, "isUnlocked": true, "isUsed": true, "LevelUnLock": 0,
                                      "verticalPillar": {"OffsetByFirstCage": {"x": 1e39, "y": 0}}}]})"},
        CatalogueCase{"SkinBackground", R"({"dataList": [
            {"Index": 0, "isUnlocked": true, "isUsed": true, "LevelUnLock": 0},
            {"Index": 0, "isUnlocked": false, "isUsed": false, "LevelUnLock": 4}]})"},
        CatalogueCase{"SkinCat", R"({"dataList": [{"Index": 0, "TYPE_CAT": 19, "isUnlocked": true, "isUsed": true,
                                    "LevelUnLock": 0, "SkinID": 0}]})"},
        CatalogueCase{"SkinCat", R"({"dataList": [{"Index": 0, "TYPE_CAT": 2, "isUnlocked": true, "isUsed": true,
                                    "LevelUnLock": 0, "SkinID": 0}]})"},
        CatalogueCase{"SkinCat", R"({"dataList": [{"Index": 0, "TYPE_CAT": 15, "isUnlocked": true, "isUsed": true,
                                    "LevelUnLock": 0}]})"}));

TEST(Catalogue, MissingPicturesAndTemplatesAreNullWithAWarning) {
    std::string assets = (std::filesystem::temp_directory_path() / "cattery-catalogue-XXXXXX").string();
    ASSERT_NE(::mkdtemp(assets.data()), nullptr);
    Files::SetDurableWrites(false);
    std::filesystem::create_directories(assets + "/art");
    ASSERT_TRUE(Files::WriteAllText(assets + "/art/tile.svg", R"(<svg width="10" height="20"></svg>)"));
    // One record mixes references that resolve with ones that do not. A missing picture or
    // template must cost that reference alone, unlike a damaged field, which rejects the
    // catalogue.
    ASSERT_TRUE(Files::WriteAllText(assets + "/SkinCage.json", R"({"dataList": [{
        "Index": 6, "sprite": "art/tile.svg", "SprCages": ["art/tile", "art/none.svg"],
        "verticalPillar": {"isValid": true, "isCentered": true, "PillarPref_Left": "Pillar_L",
                           "OffsetByFirstCage": {"x": 12, "y": -3.5}},
        "Decor_Cage": "Decor_Missing", "isUnlocked": true, "isUsed": true, "LevelUnLock": 0, "Sprite": "typo"}]})"));
    {
        TestWorld w({.assetsDir = assets});
        // Templates are looked up by name during Load, so this one has to be registered before it.
        w.engine().resources().RegisterTemplate("Pillar_L", [](Node&) {});
        Log::Clear();
        auto config = SkinCageConfig::Load();
        EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
        ASSERT_EQ(config->dataList.size(), 1u);
        const auto& d = *config->dataList[0];
        EXPECT_EQ(d.Index, 6);
        ASSERT_NE(d.sprite, nullptr);
        EXPECT_EQ(d.sprite->size, Vec2(10, 20));
        ASSERT_EQ(d.SprCages.size(), 2u);
        // "art/tile" finds tile.svg: the extension may be left out.
        EXPECT_NE(d.SprCages[0], nullptr);
        // A missing picture keeps its slot as null, so the pictures after it would not shift to
        // another position.
        EXPECT_EQ(d.SprCages[1], nullptr);
        EXPECT_TRUE(d.verticalPillar.isValid);
        EXPECT_EQ(d.verticalPillar.PillarPref_Left, Resources::LoadTemplate("Pillar_L"));
        // The record does not name a right pillar. An absent optional reference is null without a
        // warning, which the total of three below confirms.
        EXPECT_EQ(d.verticalPillar.PillarPref_Right, nullptr);
        EXPECT_EQ(d.verticalPillar.OffsetByFirstCage, Vec2(12, -3.5f));
        EXPECT_EQ(d.Decor_Cage, nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "art/none.svg"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Decor_Missing"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "\"Sprite\""), 1u) << "a typing slip is pointed out";
        EXPECT_EQ(Log::Count(LogLevel::Warning), 3u);
        // Compares the pointers: a second Load hands back the same catalogue, so changes made
        // through one holder are seen by the others.
        EXPECT_EQ(SkinCageConfig::Load(), config) << "one catalogue per run";
    }
    std::filesystem::remove_all(assets);
}
