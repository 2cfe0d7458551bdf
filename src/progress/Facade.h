#pragma once
// The central service: runs the game's start-up, owns the player data and the in-memory skin
// catalogues, and triggers vibration. Everything reaches it through Facade::Instance().
//
// Start-up (its creation step, before any object's first frame): frame rate 60, the
// single-instance set-up, ClearData, the "PlayerData" object (which loads at once), the
// three fetches, then the "open_app" event. Its first frame: the screens are made (through
// `ScreenStart`, since they sit above this room), then the move engine ("GameManager") and the object pool ("ObjectPooling") are
// made from their templates, and the game screen gets the background skin in use.
//
// The catalogues hold shared entry records: the catalogue, a shop tile and the result screen
// see one record, so a change to isUnlocked or isUsed is seen by all of them. It reaches the
// disk only through the skin state files (SkinStateFile::Update).

#include <memory>
#include <vector>

#include "common/MonoSingleton.h"
#include "progress/PlayerData.h"
#include "progress/SkinBackground.h"
#include "progress/SkinBackgroundConfig.h"
#include "progress/SkinCage.h"
#include "progress/SkinCageConfig.h"
#include "progress/SkinCat.h"
#include "progress/SkinCatConfig.h"

class GameManager;

class Facade : public MonoSingleton<Facade> {
public:
    using CatEntry = std::shared_ptr<SkinCatConfig::Data>;
    using CageEntry = std::shared_ptr<SkinCageConfig::Data>;
    using BackgroundEntry = std::shared_ptr<SkinBackgroundConfig::Data>;

    ::PlayerData* PlayerData = nullptr;     // created at start, lives for the run
    engine::Ref<::GameManager> GameManager;  // the move engine, set on the first frame
    std::vector<CatEntry> _DataCats;
    std::vector<CageEntry> _DataCages;
    std::vector<BackgroundEntry> _DataBackgrounds;

    void Awake() override;
    void Start() override;

    // Load one catalogue and merge its saved state (start-up only). The merge goes by
    // "Index" when the saved Indexes are distinct, else by position; a missing (or damaged)
    // file is written from the catalogue.
    void FetchSkinCat();
    void FetchSkinCage();
    void FetchSkinBackground();
    // On the first start after an installation (no "BundleVersion" yet, and no trace of a
    // preference store at all: a store or copy that exists but cannot be read, or one kept
    // aside, is not a new installation), moves the three state files (and their copies) left
    // by an earlier installation aside as "<name>.bad".
    void ClearData();

    // The catalogue entry that is the very record a shop tile shows (its `_Data`), or null.
    template <class Item>
    CatEntry GetDataCatConfigByItemSkin(const Item* item) const {
        return item ? FindSame(_DataCats, std::to_address(item->_Data)) : nullptr;
    }
    template <class Item>
    CageEntry GetDataCageConfigByItemSkin(const Item* item) const {
        return item ? FindSame(_DataCages, std::to_address(item->_Data)) : nullptr;
    }
    template <class Item>
    BackgroundEntry GetDataBgConfigByItemSkin(const Item* item) const {
        return item ? FindSame(_DataBackgrounds, std::to_address(item->_Data)) : nullptr;
    }

    // The used records of a state file, read from disk.
    std::vector<SkinCat> GetAllUsedSkinCat() const;
    std::vector<SkinCage> GetAllUsedSkinCage() const;
    std::vector<SkinBackground> GetAllUsedSkinBg() const;

    // The cat catalogue in shop order: claimable, in use, owned and not in use, not yet
    // reached. An entry that two of these tests match is listed once, in the first group.
    std::vector<CatEntry> SortDataCat() const;

    // The first used cage and background skins, or null.
    CageEntry UsedSkinCage() const;
    BackgroundEntry UsedSkinBackground() const;

    // Haptics when VibrateState is exactly 1.
    void Vibrate() const;
    void VibrateCat() const;

private:
    template <class Entry>
    static std::shared_ptr<Entry> FindSame(const std::vector<std::shared_ptr<Entry>>& list, const Entry* record) {
        if (!record) return nullptr;
        for (const auto& e : list) {
            if (e.get() == record) return e;
        }
        return nullptr;
    }
    // Warnings for catalogue content that breaks the rules the shop and the board rely on.
    void WarnAboutSkinRules() const;
};
