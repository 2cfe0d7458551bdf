/*
 * Builds pages from the template and finds the page a tile belongs on by its index, while keeping
 * the two screens that are handed to each new tile.
 */
#include "screens/SkinZone.h"

#include "screens/ItemSkin.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

void SkinZone::SetScreens(pfb_Shop* shop, pfb_GamePlay* game) {
    shop_ = shop;
    game_ = game;
}

void SkinZone::HandScreens(ItemSkin* tile) const { tile->SetScreens(shop_.Get(), game_.Get()); }

engine::Node* SkinZone::MakePage(float x) {
    if (!ListItemZone || !LayoutPref) {
        engine::Log::Warning("Shop: a zone has no page container or page template");
        return nullptr;
    }
    engine::Node* page = engine::Resources::Instantiate(LayoutPref, ListItemZone);
    if (!page) return nullptr;
    engine::Vec3 p = page->localPosition();
    page->SetLocalPosition({x, p.y, 0});
    layouts.push_back(page);
    return page;
}

engine::Node* SkinZone::PageFor(std::size_t j) {
    // Integer division: tiles 0 to 8 go on page 0 and tile 9 starts page 1. With two pages, tile
    // 18 gives page 2, which does not exist, so the warning reports room for 18.
    const std::size_t page = j / kTilesPerPage;
    if (page < layouts.size()) return layouts[page];
    if (!warnedFull_) {
        warnedFull_ = true;
        engine::Log::Warning("Shop: " + node()->name() + " has room for " +
                             std::to_string(layouts.size() * kTilesPerPage) + " skins; the rest are not shown");
    }
    return nullptr;
}
