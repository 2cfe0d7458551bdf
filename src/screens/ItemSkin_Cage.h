#pragma once
// A cage skin tile. Exactly one cage skin is in use: choosing one releases the one used
// before. Filling the tile of the skin in use dresses the board with it.

#include <memory>

#include "progress/SkinCageConfig.h"
#include "screens/ItemSkin.h"

class ItemSkin_Cage : public ItemSkin {
public:
    std::shared_ptr<SkinCageConfig::Data> _Data;  // the catalogue's own record

    void FillData() override;
    void ClickEvent() override;
    bool IsOwned() const override { return _Data && _Data->isUnlocked; }
    // Releases the other cage skin in use (when this one is used), stores the entry and
    // saves its state to the cage skin file.
    void UpdateData(std::shared_ptr<SkinCageConfig::Data> data);
    void onClick() { ClickEvent(); }

private:
    void ApplyToBoard() const;
};
