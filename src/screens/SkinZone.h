#pragma once
// What the shop's three zones share: the container of their pages, the tile and page
// templates, and the pages made so far. A page is made from the page template under the
// container at a given x, keeping the template's y; a tile is made from the tile template
// on a page and given its tile behaviour by the zone.

#include <vector>

#include "platform/Platform.h"

class ItemSkin;
class pfb_GamePlay;
class pfb_Shop;

class SkinZone : public engine::Component {
public:
    static constexpr float kPageSpacing = 924;  // local x distance between neighbouring pages
    static constexpr int kTilesPerPage = 9;

    engine::Node* ListItemZone = nullptr;            // the container of the pages
    const engine::Template* SkinItemPref = nullptr;  // the tile, without its behaviour
    const engine::Template* LayoutPref = nullptr;    // the page: a layout that arranges its tiles
    std::vector<engine::Node*> layouts;              // the pages made so far, in order

    // What the zone's tiles call: set before the tiles are made.
    void SetScreens(pfb_Shop* shop, pfb_GamePlay* game);

protected:
    engine::Node* MakePage(float x);
    // A tile on `page` carrying the behaviour T, or null when the templates are missing.
    template <class T>
    T* MakeTile(engine::Node* page) {
        if (!page || !SkinItemPref) return nullptr;
        engine::Node* n = engine::Resources::Instantiate(SkinItemPref, page);
        T* tile = n ? n->AddComponent<T>() : nullptr;
        if (tile) HandScreens(tile);
        return tile;
    }
    void HandScreens(ItemSkin* tile) const;
    // The page for the j-th tile, or null (with one warning) past the last page.
    engine::Node* PageFor(std::size_t j);

private:
    bool warnedFull_ = false;
    engine::Ref<pfb_Shop> shop_;
    engine::Ref<pfb_GamePlay> game_;
};
