/*
 * Turns each entry of the cage catalogue into a Data record, including the optional nested pillar
 * settings, which have a reader and a key list of their own.
 */
#include "progress/SkinCageConfig.h"

#include "progress/CatalogueReader.h"

std::shared_ptr<const SkinCageConfig> SkinCageConfig::Load(std::string_view path) {
    return CatalogueReader::Load<SkinCageConfig>(path, [](const CatalogueReader& r) {
        r.WarnUnknownKeys({"Index", "sprite", "SprCages", "verticalPillar", "Decor_Cage", "isUnlocked", "isUsed",
                           "LevelUnLock"});
        Data d;
        d.Index = r.Int("Index");
        d.sprite = r.Picture("sprite");
        d.SprCages = r.Pictures("SprCages");
        // Without this object the pillar settings stay as default-constructed.
        if (auto p = r.Nested("verticalPillar")) {
            p->WarnUnknownKeys({"isValid", "isCentered", "PillarPref_Left", "PillarPref_Right", "OffsetByFirstCage"});
            // A missing flag counts as false, so pillars have to be switched on explicitly.
            d.verticalPillar.isValid = p->OptionalBool("isValid").value_or(false);
            d.verticalPillar.isCentered = p->OptionalBool("isCentered").value_or(false);
            d.verticalPillar.PillarPref_Left = p->TemplateRef("PillarPref_Left");
            d.verticalPillar.PillarPref_Right = p->TemplateRef("PillarPref_Right");
            d.verticalPillar.OffsetByFirstCage = p->Vector2("OffsetByFirstCage");
        }
        // May be null, which hides the cages' decoration areas.
        d.Decor_Cage = r.TemplateRef("Decor_Cage");
        d.isUnlocked = r.Bool("isUnlocked");
        d.isUsed = r.Bool("isUsed");
        d.LevelUnLock = r.Int("LevelUnLock");
        return d;
    });
}
