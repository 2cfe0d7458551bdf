#pragma once
// The level editor: builds a solved board (some cages full of four cats of one kind, the
// rest empty), scrambles it with random single-cat moves, empties the reserve cages and
// writes the board as a level file. A standalone scene object: no screen manager creates
// or shows it. It hosts the move engine while it lives, so taps on its cages play real
// moves (recorded for Back) and only its own seats are refreshed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardHost.h"
#include "board/CatPrefabs.h"
#include "board/LevelConfig.h"
#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CageController;
class CatController;
class StandPos;

class pfb_MapMaker : public engine::Component, public BoardHost {
public:
    static constexpr int kMaxCages = 11;
    static constexpr float kSortSlide = 0.1f;    // a scramble move's slide into its seat
    static constexpr float kAutoSortPace = 0.15f;  // real seconds between scramble moves
    static constexpr float kBackStagger = 0.15f;
    static constexpr float kTouchZoneWidth = 610.f;
    static constexpr float kTouchZoneColumnHeight = 1350.f;
    static constexpr const char* kTooManyKindsError =
        "Số loại mèo quá lớn, chỉ được để số mèo nhỏ hơn số lượng chuồng";


    const engine::Template* CagePref = nullptr;
    CatPrefabs CatPrefs;  // only the kinds the editor knows by name are asked for
    engine::Node* LeftCageZone = nullptr;
    engine::Node* RightCageZone = nullptr;
    engine::Button* btnAddCage = nullptr;
    engine::Button* btnBack = nullptr;
    engine::Button* btnAutoSort = nullptr;
    engine::Button* btnEndSort = nullptr;
    engine::Button* btnSaveData = nullptr;
    std::vector<engine::Ref<CageController>> CageList;  // left, right, then added cages
    std::vector<engine::Ref<CageController>> ListLeftCages;
    std::vector<engine::Ref<CageController>> ListRightCages;
    std::vector<::TYPE_CAT> ListUsedTypeCat;
    int NumberCage = 3;
    int NumberCat = 2;
    int NumberStep = 100;
    int Level = 0;
    engine::TextInput* StepNumberField = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // ---- the board
    void CreateMap();
    void LoadCages();
    void LoadCats();
    void AddCage();
    void ReloadAllCages() { UpdateAllTypeCat(); }
    void UpdateAllTypeCat();
    void UpdateTouchZone();
    const engine::Template* GetCatByType(::TYPE_CAT kind) const;
    void onStepFieldChange(const std::string& text);
    void UndoStep();

    // ---- the scramble
    // One random single-cat move, animated; false when the board has no cat to move.
    bool Sort();
    void AutoSort();
    void EndSort();
    // True from the first move of a locking automatic scramble until the run has ended.
    bool IsAutoSorting() const { return running_; }
    int count() const { return count_; }

    // ---- the export
    // The board as level records: each column's cages in creation order, four seats each.
    LevelConfig::Data BuildLevelData() const;
    // Writes "Level_" + Level to the persistent folder; false when the write failed.
    bool SaveData();
    // The file name SaveData writes.
    std::string SaveFileName() const { return "Level_" + std::to_string(Level); }

    // The whole-number rule of the step field: an optional sign and decimal digits only,
    // within 32 bits.
    static std::optional<int> ParseStepCount(std::string_view text);
    // Different kinds the editor can seat (the named templates plus the berry hat).
    static int DistinctKinds();

    // ---- BoardHost: the move engine refreshes these seats; the editor has no game controls.
    std::vector<CageController*> GetCageList() override;

private:
    void ClearMap();
    ::TYPE_CAT GetOtherTypeCat();
    ::TYPE_CAT ShownKind(::TYPE_CAT kind) const;
    CageController* CreateCage(engine::Node* zone, std::vector<engine::Ref<CageController>>& column);
    void FillCage(CageController* cage, ::TYPE_CAT kind);
    std::vector<CageController*> GetOwningCatCageList() const;
    std::vector<CageController*> GetSortCages(const CatController* _CheckedCat) const;
    std::vector<CageController*> GetSortCages(const std::vector<CageController*>& _CageList) const;
    StandPos* GetTheLastCatsPos(CageController* _cage) const;
    void SetControlsInteractable(bool on);
    void ContinueAutoSort();
    static std::vector<::Cage> ConvertCageControllerToCage(const std::vector<engine::Ref<CageController>>& list);
    static std::vector<::Cat> ConvertCatTypesToCats(const std::vector<::TYPE_CAT>& listCatType);

    int count_ = 0;
    bool running_ = false;
};
