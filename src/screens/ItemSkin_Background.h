#pragma once
// A background skin tile. Exactly one background is in use; choosing one also chooses the
// cage skin of the same Index, or offers to claim it when it is not owned.

#include <memory>

#include "progress/SkinBackgroundConfig.h"
#include "screens/ItemSkin.h"

class ItemSkin_Cage;

class ItemSkin_Background : public ItemSkin {
public:
    std::shared_ptr<SkinBackgroundConfig::Data> _Data;  // the catalogue's own record

    void FillData() override;
    void ClickEvent() override;
    bool IsOwned() const override { return _Data && _Data->isUnlocked; }
    // Releases the other background in use (when this one is used), stores the entry and
    // saves its state to the background skin file.
    void UpdateData(std::shared_ptr<SkinBackgroundConfig::Data> data);

    // The cage tile whose Index is this background's, or null.
    ItemSkin_Cage* PairedCage() const;
};
