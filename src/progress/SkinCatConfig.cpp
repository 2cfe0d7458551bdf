/*
 * Turns each entry of the cat catalogue into a Data record, reading its fields by name through
 * CatalogueReader.
 */
#include "progress/SkinCatConfig.h"

#include "progress/CatalogueReader.h"

std::shared_ptr<const SkinCatConfig> SkinCatConfig::Load(std::string_view path) {
    return CatalogueReader::Load<SkinCatConfig>(path, [](const CatalogueReader& r) {
        r.WarnUnknownKeys({"Index", "TYPE_CAT", "sprite", "PreviewCat", "isUnlocked", "isUsed", "LevelUnLock", "SkinID"});
        Data d;
        d.Index = r.Int("Index");
        d.TYPE_CAT = r.CatKind("TYPE_CAT");
        d.sprite = r.Picture("sprite");
        d.PreviewCat = r.TemplateRef("PreviewCat");
        // Starting values for a new player; at start-up the saved state is merged over the
        // catalogue's flags.
        d.isUnlocked = r.Bool("isUnlocked");
        d.isUsed = r.Bool("isUsed");
        d.LevelUnLock = r.Int("LevelUnLock");
        d.SkinID = r.Int("SkinID");
        return d;
    });
}
