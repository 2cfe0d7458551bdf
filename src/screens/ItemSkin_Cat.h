#pragma once
// A cat skin tile. Choosing it puts the skin in use, releases the other look of the same
// cat (its partner: same SkinID, another kind) and turns every cat of the partner's kind
// on the board into this kind.

#include <memory>

#include "progress/SkinCatConfig.h"
#include "screens/ItemSkin.h"

class ItemSkin_Cat : public ItemSkin {
public:
    std::shared_ptr<SkinCatConfig::Data> _Data;  // the catalogue's own record

    void FillData() override;
    void ClickEvent() override;
    bool IsOwned() const override { return _Data && _Data->isUnlocked; }
    // Stores the entry and saves its state to the cat skin file.
    void UpdateData(std::shared_ptr<SkinCatConfig::Data> data);
    void onClickItem() { ClickEvent(); }
    void UnusedSkinCat();

    // The first cat tile of the shop showing the other look of this cat, or null.
    ItemSkin_Cat* Partner() const;
};
