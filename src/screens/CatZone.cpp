/*
 * Init makes the pages and the cat tiles once, while Sort only moves those tiles between pages and
 * rebuilds SortedList2. Sort reads the entries' flags and the player's level afresh on each run,
 * so a claim or a new level shows at the next one. Before Init has run there are no tiles and Sort
 * moves nothing.
 */
#include "screens/CatZone.h"

#include "progress/Facade.h"
#include "screens/ItemSkin_Cat.h"

void CatZone::Init() {
    ListItemSkinCats.clear();
    const std::vector<Facade::CatEntry> sorted = Facade::Instance()->SortDataCat();
    // The three pages stand at -1, 0 and 1 times the spacing.
    for (int i = 0; i < kPages; ++i) MakePage(kPageSpacing * static_cast<float>(i - 1));
    for (std::size_t j = 0; j < sorted.size(); ++j) {
        auto* tile = MakeTile<ItemSkin_Cat>(PageFor(j));
        if (!tile) continue;
        tile->_Data = sorted[j];
        tile->Init(ItemSkin::SKIN_TYPE::CAT);
        ListItemSkinCats.push_back(tile);
    }
}

void CatZone::Sort() {
    const int L = Facade::Instance()->PlayerData ? Facade::Instance()->PlayerData->CurrentLevel() : 1;
    using Test = bool (*)(const SkinCatConfig::Data&, int);
    // The level must be passed, not just reached: a cat with LevelUnLock 5 is locked at level 5
    // and claimable at level 6.
    const Test groups[] = {
        [](const SkinCatConfig::Data& d, int l) { return d.LevelUnLock < l && !d.isUnlocked; },  // claimable
        [](const SkinCatConfig::Data& d, int) { return d.isUsed; },                            // in use
        [](const SkinCatConfig::Data& d, int) { return d.isUnlocked && !d.isUsed; },           // owned
        [](const SkinCatConfig::Data& d, int l) { return d.LevelUnLock >= l; },                 // locked
    };
    // A tile that two tests match (only possible through the starting values or a level
    // lowered by the debug panel) is placed once, in its first group.
    SortedList2.clear();
    std::vector<bool> placed(ListItemSkinCats.size(), false);
    // Going through the tiles once per group keeps creation order inside a group.
    for (Test test : groups) {
        for (std::size_t i = 0; i < ListItemSkinCats.size(); ++i) {
            ItemSkin_Cat* t = ListItemSkinCats[i];
            if (!placed[i] && t && t->_Data && test(*t->_Data, L)) {
                placed[i] = true;
                SortedList2.push_back(t);
            }
        }
    }
    for (std::size_t j = 0; j < SortedList2.size(); ++j) {
        const std::size_t page = j / kTilesPerPage;
        // Tiles beyond the last page stay where they were.
        if (page >= layouts.size()) break;
        engine::Node* n = SortedList2[j]->node();
        n->SetParent(layouts[page], false);
        // Tiles are handled in sorted order, so moving each to the end leaves the page's children
        // in that order, even those already on the page.
        n->SetAsLastSibling();
        n->SetLocalScale({1, 1, 1});
    }
}
