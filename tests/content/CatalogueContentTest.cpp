// The shipped skin catalogues: what the shop, the result screen and the board rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "board/LevelLoader.h"
#include "content/Content.h"
#include "progress/SkinBackgroundConfig.h"
#include "progress/SkinCageConfig.h"
#include "progress/SkinCatConfig.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Loads the three shipped catalogues afresh for each test. The world is a member, so it exists
// before SetUp registers content into it.
class ShippedCatalogues : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before registration, so the warning and error counts in the first test cover
        // registering the content and loading all three catalogues.
        Log::Clear();
        RegisterContent();
        cats = SkinCatConfig::Load()->dataList;
        cages = SkinCageConfig::Load()->dataList;
        backgrounds = SkinBackgroundConfig::Load()->dataList;
    }
    TestWorld world;
    std::vector<std::shared_ptr<SkinCatConfig::Data>> cats;
    std::vector<std::shared_ptr<SkinCageConfig::Data>> cages;
    std::vector<std::shared_ptr<SkinBackgroundConfig::Data>> backgrounds;
};

// Works for any list of pointers to entries with an Index. insert reports false for a value
// already in the set, so indexes 1, 2, 2 stop at the third entry; an empty list counts as unique.
template <class List>
bool UniqueIndexes(const List& list) {
    std::set<int> seen;
    for (const auto& e : list) {
        if (!seen.insert(e->Index).second) return false;
    }
    return true;
}

}  // namespace

TEST_F(ShippedCatalogues, LoadWithEveryPictureAndTemplateFound) {
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    for (const auto& c : cats) {
        EXPECT_NE(c->sprite, nullptr) << c->Index;
        EXPECT_NE(c->PreviewCat, nullptr) << c->Index;
    }
    for (const auto& c : cages) {
        EXPECT_NE(c->sprite, nullptr);
        EXPECT_EQ(c->SprCages.size(), 3u);
        for (const auto& s : c->SprCages) EXPECT_NE(s, nullptr);
        EXPECT_NE(c->Decor_Cage, nullptr);
        EXPECT_TRUE(c->verticalPillar.isValid);
        EXPECT_NE(c->verticalPillar.PillarPref_Left, nullptr);
        EXPECT_NE(c->verticalPillar.PillarPref_Right, nullptr);
    }
    for (const auto& b : backgrounds) {
        EXPECT_NE(b->spriteMain, nullptr);
        EXPECT_NE(b->spritePreview, nullptr);
    }
}

TEST_F(ShippedCatalogues, CatSkinsComeInTwelvePairsOneOfEachOwnedAndInUse) {
    ASSERT_EQ(cats.size(), 24u);
    EXPECT_LE(cats.size(), 27u) << "the shop's pages";
    EXPECT_TRUE(UniqueIndexes(cats));
    // A set drops duplicates, so 24 kinds from 24 entries means no kind is repeated.
    std::set<TYPE_CAT> kinds;
    for (const auto& c : cats) kinds.insert(c->TYPE_CAT);
    EXPECT_EQ(kinds.size(), 24u) << "every kind once";
    // Entries are added in catalogue order, so pair[0] is the one listed earlier; the owned skin
    // of each pair has to come first in the data. The raw pointers stay valid because cats keeps
    // the entries alive.
    std::map<int, std::vector<const SkinCatConfig::Data*>> groups;
    for (const auto& c : cats) groups[c->SkinID].push_back(c.get());
    ASSERT_EQ(groups.size(), 12u);
    for (const auto& [id, pair] : groups) {
        SCOPED_TRACE(id);
        // Fatal, because pair[1] is read below.
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_NE(pair[0]->TYPE_CAT, pair[1]->TYPE_CAT);
        const auto* first = pair[0];
        const auto* second = pair[1];
        EXPECT_TRUE(first->isUnlocked && first->isUsed) << "the first of a pair is owned and in use";
        EXPECT_FALSE(second->isUnlocked || second->isUsed) << "the second is to be won";
    }
    // The grouping above proves only that SkinIDs come in twos. This table fixes which kinds are
    // partners and which of the two is in use at the start.
    const std::pair<TYPE_CAT, TYPE_CAT> pairs[] = {
        {TYPE_CAT::CALICO, TYPE_CAT::CALICO_BERRY},   {TYPE_CAT::BLACK, TYPE_CAT::BLACK_SKIN},
        {TYPE_CAT::CLEVER, TYPE_CAT::CLEVER_NYLON},   {TYPE_CAT::ELECTRIC, TYPE_CAT::ELECTRIC_SKIN},
        {TYPE_CAT::GREY, TYPE_CAT::GREY_SKIN},        {TYPE_CAT::KITSUNE, TYPE_CAT::KITSUNEMASK},
        {TYPE_CAT::MANEKI_NEKO, TYPE_CAT::MANEKI_NEKO2}, {TYPE_CAT::PERSIAN, TYPE_CAT::PERSIAN_HAT},
        {TYPE_CAT::PINK, TYPE_CAT::PINK_BURGER},      {TYPE_CAT::SIAMESE, TYPE_CAT::SIAMESE_SKIN},
        {TYPE_CAT::BOOM, TYPE_CAT::BOOM_SKIN},        {TYPE_CAT::DAIRY_HAT, TYPE_CAT::WHITE_SPIDER},
    };
    auto entryOf = [&](TYPE_CAT k) {
        return *std::find_if(cats.begin(), cats.end(), [k](const auto& c) { return c->TYPE_CAT == k; });
    };
    for (const auto& [owned, won] : pairs) {
        EXPECT_EQ(entryOf(owned)->SkinID, entryOf(won)->SkinID) << ToInt(owned);
        EXPECT_TRUE(entryOf(owned)->isUsed) << ToInt(owned);
    }
}

TEST_F(ShippedCatalogues, LockedCatSkinsUnlockInOrderAtMostFiveLevelsApartFromLevel5To55) {
    std::vector<int> unlocks;
    // Starting from 0 also rules out a negative unlock level. Equal neighbours are allowed here,
    // since owned skins may share a level; the locked ones have to rise strictly, which the last
    // loop checks.
    int previous = 0;
    for (const auto& c : cats) {
        EXPECT_GE(c->LevelUnLock, previous) << "catalogue order is unlock order (" << c->Index << ")";
        previous = c->LevelUnLock;
        if (!c->isUnlocked) unlocks.push_back(c->LevelUnLock);
    }
    // Fatal, because front() and back() need a list that isn't empty.
    ASSERT_EQ(unlocks.size(), 12u);
    EXPECT_EQ(unlocks.front(), 5) << "the free claim";
    EXPECT_EQ(unlocks.back(), 55);
    // Twelve unlocks leave eleven gaps that add up to 55 - 5 = 50. At five levels each they could
    // cover 55, so there is little room to widen one gap without breaking the limit or the end
    // point.
    for (std::size_t i = 1; i < unlocks.size(); ++i) {
        EXPECT_GT(unlocks[i], unlocks[i - 1]);
        EXPECT_LE(unlocks[i] - unlocks[i - 1], 5) << "the result screen's bar spans five levels";
    }
}

TEST_F(ShippedCatalogues, CagesAndBackgroundsPairByIndexWithOneOfEachInUse) {
    ASSERT_EQ(cages.size(), 4u);
    ASSERT_EQ(backgrounds.size(), 4u);
    EXPECT_TRUE(UniqueIndexes(cages));
    EXPECT_TRUE(UniqueIndexes(backgrounds));
    auto used = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& e) { return e->isUsed; });
    };
    EXPECT_EQ(used(cages), 1);
    EXPECT_EQ(used(backgrounds), 1);
    // With four unique indexes on each side, finding a cage for every background makes the match
    // one to one. Comparing isUsed then means the cage and background in use share an index, and
    // both of a pair unlock at the same level.
    for (const auto& b : backgrounds) {
        auto cage = std::find_if(cages.begin(), cages.end(), [&](const auto& c) { return c->Index == b->Index; });
        ASSERT_NE(cage, cages.end()) << b->Index;
        EXPECT_EQ((*cage)->isUsed, b->isUsed);
        EXPECT_EQ((*cage)->LevelUnLock, b->LevelUnLock);
        EXPECT_EQ(b->isUsed, b->isUnlocked) << "only the one in use is owned at the start";
    }
}

TEST_F(ShippedCatalogues, NoShippedLevelHasMoreKindsThanTheCatSkinsInUse) {
    // One skin per pair is in use, so this is 12 with the shipped pairs. A level with 13 kinds
    // would need more looks than there are in use.
    const auto used = std::count_if(cats.begin(), cats.end(), [](const auto& c) { return c->isUsed; });
    const std::filesystem::path dir = std::filesystem::path(CATTERY_SOURCE_ASSETS) / "NewLevels";
    std::error_code ec;
    // With an error code passed, a folder that can't be opened gives an end iterator instead of an
    // exception, and the loop has no files to visit.
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
        auto text = Files::ReadAllText(f.path().string());
        ASSERT_TRUE(text) << f.path();
        auto level = LevelLoader::Parse(*text);
        ASSERT_TRUE(level) << f.path();
        // One set for the whole level: a kind found in several cages or on both walls counts once,
        // and NULL_ entries don't count.
        std::set<TYPE_CAT> kinds;
        for (const Wall* w : {&level->LEFT_WALL, &level->RIGHT_WALL}) {
            for (const Cage& c : w->listCages) {
                for (const Cat& cat : c.listCats) {
                    if (cat._type != TYPE_CAT::NULL_) kinds.insert(cat._type);
                }
            }
        }
        // The cast avoids comparing an unsigned size with the signed result of count_if.
        EXPECT_LE(static_cast<long>(kinds.size()), used) << f.path();
    }
}
