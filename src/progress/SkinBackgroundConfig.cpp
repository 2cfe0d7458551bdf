/*
 * Turns each entry of the background catalogue into a Data record, reading its fields by name
 * through CatalogueReader.
 */
#include "progress/SkinBackgroundConfig.h"

#include "progress/CatalogueReader.h"

std::shared_ptr<const SkinBackgroundConfig> SkinBackgroundConfig::Load(std::string_view path) {
    return CatalogueReader::Load<SkinBackgroundConfig>(path, [](const CatalogueReader& r) {
        // Has to list each key read below; a new field left out of it would be reported as
        // unknown.
        r.WarnUnknownKeys({"Index", "spritePreview", "spriteMain", "isUnlocked", "isUsed", "LevelUnLock"});
        Data d;
        d.Index = r.Int("Index");
        d.spritePreview = r.Picture("spritePreview");
        d.spriteMain = r.Picture("spriteMain");
        d.isUnlocked = r.Bool("isUnlocked");
        d.isUsed = r.Bool("isUsed");
        d.LevelUnLock = r.Int("LevelUnLock");
        return d;
    });
}
