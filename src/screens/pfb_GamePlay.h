#pragma once
// The game screen: it owns the board of the level being played, shows the level number and
// offers six buttons (extra cage, undo, skip, settings, shop, restart). Extra cage and skip
// are paid for by a rewarded advertisement; undo spends the player's undo counter and, once
// it is used up, offers an advertisement that refills it. After a while without moves the
// idle hint points the hand at a button; on tutorial levels the same hand shows which cage
// to press.
//
// Building a board (CreateMap): level-start analytics, an empty undo history, the old board
// destroyed, the level file read, its kinds replaced by the kinds of the cat skins in use,
// the cages of both columns made with their cats, the board dressed with the cage skin's
// decoration, the buttons and the label reset, the tutorial loaded and the idle hint reset.

#include <cstdint>
#include <vector>

#include "board/BoardHost.h"
#include "board/CatPrefabs.h"
#include "board/LevelConfig.h"
#include "board/TutorialConfig.h"
#include "screens/UIBehavior.h"

class CageController;
class CustomButton;
class StandPos;

class pfb_GamePlay : public UIBehavior, public BoardHost {
public:
    static constexpr float kDimmedAlpha = 141.f / 255.f;  // the extra-cage button once used
    static constexpr float kTutorialShowDelay = 0.1f;
    static constexpr float kTutorialFirstGlide = 0.1f;
    static constexpr float kSkinSwapRefresh = 0.05f;
    static constexpr float kTouchZoneWidth = 610;
    static constexpr float kTouchZoneHeight = 1350;
    static constexpr std::int32_t kUndressedFirstCageSkin = 6;  // the cage skin whose first cage goes bare

    LevelConfig::Data CurrentData;    // the level as read
    LevelConfig::Data ConvertedData;  // the level with the skin kinds
    const engine::Template* CagePref = nullptr;
    CatPrefabs CatPrefs;
    engine::Node* LeftCageZone = nullptr;
    engine::Node* RightCageZone = nullptr;
    engine::Node* Left_Decor = nullptr;
    engine::Node* Right_Decor = nullptr;
    std::vector<CageController*> CageList;  // left column, right column, then an added cage
    engine::Button* btnAddCage = nullptr;
    engine::Button* btnBack = nullptr;
    engine::Button* btnSkipLevel = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Button* btnShop = nullptr;
    engine::Button* btnRestart = nullptr;
    std::vector<CageController*> ListLeftCages;
    std::vector<CageController*> ListRightCages;
    engine::Image* Background = nullptr;
    engine::Image* HandTut = nullptr;  // the hand picture; its parent is the point it marks
    engine::Text* levelText = nullptr;
    TutorialConfig::Data* CurrentTut = nullptr;
    engine::Image* iconUndoAds = nullptr;
    engine::Image* iconUndoNum = nullptr;
    engine::Text* UndoNum = nullptr;
    TYPE_CAT PriorityCat = TYPE_CAT::NULL_;
    std::int32_t CountDownToDoRec = kIdleCountDown;

    // ---- screen hooks
    void OnCreated() override;  // binds the camera, then reads the level
    void Start() override;      // builds the board, wires the buttons, starts the idle hint

    // ---- board building
    void CreateMap();
    void ClearMap();
    void LoadLevel();
    void LoadCages();
    void LoadCats(CageController* cageController, const Cage& cageData);
    void ConvertToRandomType();
    std::vector<TYPE_CAT> GetCatTypesFromConvertData() const;
    void ReloadAllCages();
    void LoadDecor();
    void LoadDecorCages();
    void AddCage();
    void ReloadSkinCat(TYPE_CAT _type, TYPE_CAT _changedType);
    const engine::Template* GetCatByType(TYPE_CAT _type) const;
    CageController* GetCage(TYPE_WALL _typeWall, int CageIdx) const;
    void UpdateTouchZone();
    void SetBackground(engine::Sprite spr);

    // ---- level flow and buttons
    void OnClickAddCage();
    void ResetBtnAddCage();
    void UpdateUIUndo();
    void OnClickBtnUndo();
    void ResetBtnUndo() override;
    void OnClickSkipLevel();
    void SkipLevel();
    void ResetTimeDelay(float timeTween, int _CountDownToDoRec) override;
    bool IsWin() override;

    // ---- tutorial
    void LoadTutorial();
    // A press on a cage: the step the hand showed is done, and it glides on to the next.
    void MoveHandTut(float time) override;
    // The tutorial of this board still has a step to show.
    bool TutorialRunning() const;

    // ---- developer toggles
    void TestingForNative();
    void OpenButtonAddCage();
    void OpenButtonBack();
    void OpenButtonskip();
    void OpenHandTut();

    // ---- BoardHost
    std::vector<CageController*> GetCageList() override;
    void OpenResultScreen() override;
    void Vibrate() override;
    void PlayFullCageSound() override;

    // The level number being played.
    int CurrentLevel() const;
    // The node the hand hangs from (its fingertip), or null.
    engine::Node* HandPoint() const;

private:
    int unbuiltLevel_ = -1;  // the level read when the screen was made, until its first build
    void Settings();
    void Shopping();
    void Restart();
    void LogLevelStart();
    void WireButton(engine::Button* b, void (pfb_GamePlay::*handler)());
    CageController* MakeCage(engine::Node* zone, const engine::Sprite* look);
    void DressCage(CageController* cage) const;
    void HideHand();
    void ShowHand();
    void FadeHandOut(float seconds);
    engine::Routine IdleHint();

    // The hand's glides have their own key, so a new board can stop them without stopping
    // the pulse.
    int handGlideKey_ = 0;
    int tutorialShowKey_ = 0;  // the tutorial's delayed showing
    int shownStep_ = -1;       // the tutorial step the hand points at, or -1
    // Sends the hand to the first step not yet done (over `time` s, the first step faster),
    // or fades it once every step is done.
    void PointAtNextStep(float time);
    bool tutorialWarned_ = false;  // a step naming a missing cage is reported once a board
};
