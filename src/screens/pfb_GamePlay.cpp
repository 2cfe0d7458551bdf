#include "screens/pfb_GamePlay.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "ads/FirebaseManager.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/LevelLoader.h"
#include "board/StandPos.h"
#include "common/Utils.h"
#include "progress/Facade.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"

namespace Tweens = engine::Tweens;
using engine::Log;
using engine::Node;

namespace {

using screen::Click;
using screen::Player;

bool Contains(const std::vector<TYPE_CAT>& list, TYPE_CAT k) { return std::find(list.begin(), list.end(), k) != list.end(); }

void ToggleShown(engine::Component* c) {
    if (c) c->node()->SetActive(!c->node()->activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- screen hooks

void pfb_GamePlay::OnCreated() {
    UIBehavior::OnCreated();
    LoadLevel();
    unbuiltLevel_ = CurrentLevel();
}

void pfb_GamePlay::Start() {
    CreateMap();
    WireButton(btnAddCage, &pfb_GamePlay::OnClickAddCage);
    WireButton(btnBack, &pfb_GamePlay::OnClickBtnUndo);
    WireButton(btnSkipLevel, &pfb_GamePlay::OnClickSkipLevel);
    WireButton(btnSettings, &pfb_GamePlay::Settings);
    WireButton(btnShop, &pfb_GamePlay::Shopping);
    WireButton(btnRestart, &pfb_GamePlay::Restart);
    UpdateUIUndo();
    engine::Scheduler::Start(this, IdleHint());
}

void pfb_GamePlay::WireButton(engine::Button* b, void (pfb_GamePlay::*handler)()) {
    if (!b) return;
    b->onClick.AddListener([this, handler] { (this->*handler)(); });
    b->onClick.AddListener([] { Click(); });
}

int pfb_GamePlay::CurrentLevel() const {
    ::PlayerData* p = Player();
    return p ? p->CurrentLevel() : 1;
}

// ---------------------------------------------------------------- board building

void pfb_GamePlay::CreateMap() {
    LogLevelStart();
    GameManager* gm = GameManager::Instance();
    gm->SetHost(this);
    gm->OnBoardBuilt();
    ClearMap();
    // The first build uses the level read when the screen was made, so a damaged or missing
    // file is reported once and one fallback board is drawn, not two.
    if (unbuiltLevel_ != CurrentLevel()) LoadLevel();
    unbuiltLevel_ = -1;
    LoadCages();
    LoadDecor();
    ResetBtnAddCage();
    ResetBtnUndo();
    if (levelText) levelText->text = "LEVEL " + std::to_string(CurrentLevel());
    LoadTutorial();
    ResetTimeDelay(0, kIdleCountDown);
}

void pfb_GamePlay::LogLevelStart() {
    const int n = CurrentLevel();
    const std::string level = FirebaseManager::LevelParam(n);
    FirebaseManager::LogEventConstraint(FirebaseManager::m_play_level, "level", level, level);
    struct Milestone {
        int level;
        const std::string* event;
        const char* key;
    };
    static const Milestone kMilestones[] = {
        {6, &FirebaseManager::m_pass_level_5, "5"},    {11, &FirebaseManager::m_pass_level_10, "10"},
        {21, &FirebaseManager::m_pass_level_20, "20"}, {31, &FirebaseManager::m_pass_level_30, "30"},
        {41, &FirebaseManager::m_pass_level_40, "40"}, {51, &FirebaseManager::m_pass_level_50, "50"},
    };
    for (const Milestone& m : kMilestones) {
        if (m.level == n) FirebaseManager::LogEventConstraint(*m.event, m.key);
    }
}

void pfb_GamePlay::ClearMap() {
    for (CageController* c : CageList) {
        if (c) c->node()->Destroy();
    }
    CageList.clear();
}

void pfb_GamePlay::LoadLevel() {
    LevelLoader::Loaded loaded = LevelLoader::Load(CurrentLevel());
    CurrentData = std::move(loaded.CurrentData);
    ConvertedData = std::move(loaded.ConvertedData);
}

CageController* pfb_GamePlay::MakeCage(Node* zone, const engine::Sprite* look) {
    if (!zone || !CagePref) return nullptr;
    Node* n = engine::Resources::Instantiate(CagePref, zone);
    auto* cage = n ? n->GetComponent<CageController>() : nullptr;
    if (!cage) {
        Log::Error("The cage template " + CagePref->name + " has no CageController");
        if (n) n->Destroy();
        return nullptr;
    }
    if (look) cage->SetPlatform(*look);
    return cage;
}

void pfb_GamePlay::LoadCages() {
    ConvertToRandomType();
    CageList.clear();
    ListLeftCages.clear();
    ListRightCages.clear();
    auto skin = Facade::Instance()->UsedSkinCage();
    if (!skin) Log::Error("No cage skin is in use: the cages keep their template's look");
    auto randomLook = [&skin]() -> const engine::Sprite* {
        if (!skin || skin->SprCages.empty()) return nullptr;
        return &skin->SprCages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skin->SprCages.size())))];
    };
    struct Column {
        const Wall& wall;
        Node* zone;
        std::vector<CageController*>& list;
        const char* name;
    };
    for (Column col : {Column{ConvertedData.LEFT_WALL, LeftCageZone, ListLeftCages, "LeftCage_"},
                       Column{ConvertedData.RIGHT_WALL, RightCageZone, ListRightCages, "RightCage_"}}) {
        for (const Cage& c : col.wall.listCages) {
            CageController* cage = MakeCage(col.zone, randomLook());
            if (!cage) continue;
            cage->node()->SetName(col.name + std::to_string(col.list.size()));
            cage->Index = c.index;
            CageList.push_back(cage);
            col.list.push_back(cage);
            LoadCats(cage, c);
        }
    }
    ReloadAllCages();
    LoadDecorCages();
}

void pfb_GamePlay::LoadCats(CageController* cageController, const Cage& cageData) {
    if (!cageController) return;
    const auto& seats = cageController->StandPositionLists;
    for (std::size_t i = 0; i < cageData.listCats.size() && i < seats.size(); ++i) {
        TYPE_CAT kind = cageData.listCats[i]._type;
        if (kind == TYPE_CAT::NULL_ || !seats[i]) continue;
        engine::Resources::Instantiate(GetCatByType(kind), seats[i]->node());
    }
}

std::vector<TYPE_CAT> pfb_GamePlay::GetCatTypesFromConvertData() const {
    std::vector<TYPE_CAT> out;
    for (const Wall* w : {&ConvertedData.LEFT_WALL, &ConvertedData.RIGHT_WALL}) {
        for (const Cage& c : w->listCages) {
            for (const Cat& cat : c.listCats) {
                if (cat._type != TYPE_CAT::NULL_ && !Contains(out, cat._type)) out.push_back(cat._type);
            }
        }
    }
    return out;
}

void pfb_GamePlay::ConvertToRandomType() {
    std::vector<TYPE_CAT> U;
    for (const auto& e : Facade::Instance()->_DataCats) {
        if (e->isUsed) U.push_back(e->TYPE_CAT);
    }
    Utils::Shuffle(U);
    const std::vector<TYPE_CAT> L = GetCatTypesFromConvertData();
    const int count = static_cast<int>(L.size());
    const int a = engine::Random::Range(0, count);
    int p = -1;
    if (PriorityCat != TYPE_CAT::NULL_ && PriorityCat != TYPE_CAT::PINK_BURGER) {
        int b = Utils::RandomNumberExclusive(0, count, {a});
        p = Contains(U, PriorityCat) ? b : -1;
    }
    if (U.size() < L.size()) {
        Log::Warning("Level " + std::to_string(CurrentLevel()) + " has " + std::to_string(L.size()) +
                     " kinds of cat but only " + std::to_string(U.size()) +
                     " cat skins are in use; the rest get kinds of their own");
    }
    std::vector<TYPE_CAT> given;  // skin kinds already on the board
    for (int i = 0; i < count; ++i) {
        TYPE_CAT r;
        if (!U.empty()) {
            r = U.front();
        } else {
            // Out of skins: a kind no other group has, so groups never merge into one.
            r = TYPE_CAT::NULL_;
            for (TYPE_CAT k : EnumTraits<TYPE_CAT>::values) {
                if (k != TYPE_CAT::NULL_ && !Contains(given, k)) {
                    r = k;
                    break;
                }
            }
        }
        if (i == a) {
            if (Contains(U, TYPE_CAT::PINK)) {
                r = TYPE_CAT::PINK;
            } else if (Contains(U, TYPE_CAT::PINK_BURGER)) {
                r = TYPE_CAT::PINK_BURGER;
            }
        } else if (i == p) {
            if (Contains(U, PriorityCat)) r = PriorityCat;
        }
        for (Wall* w : {&ConvertedData.LEFT_WALL, &ConvertedData.RIGHT_WALL}) {
            for (Cage& c : w->listCages) {
                for (Cat& cat : c.listCats) {
                    if (cat._type == L[static_cast<std::size_t>(i)] && !cat.isConverted) {
                        cat._type = r;
                        cat.isConverted = true;
                    }
                }
            }
        }
        if (auto it = std::find(U.begin(), U.end(), r); it != U.end()) U.erase(it);
        given.push_back(r);
    }
    if (PriorityCat != TYPE_CAT::NULL_) PriorityCat = TYPE_CAT::NULL_;
}

void pfb_GamePlay::ReloadAllCages() {
    for (CageController* c : CageList) {
        for (const auto& s : c->StandPositionLists) {
            if (s) s->UpdateCatType();
        }
    }
}

void pfb_GamePlay::LoadDecor() {
    auto skin = Facade::Instance()->UsedSkinCage();
    Utils::DestroyChildren(Left_Decor);
    Utils::DestroyChildren(Right_Decor);
    for (const auto* list : {&ListLeftCages, &ListRightCages}) {
        if (list->empty()) continue;
        if (Node* old = list->front()->node()->Find("ThePillar")) {
            old->SetName("ThePillar (removed)");  // a second dressing in this frame must not find it
            old->Destroy();
        }
    }
    if (!skin || !skin->verticalPillar.isValid) return;
    const VerticalPillar& v = skin->verticalPillar;
    if (v.isCentered) {
        engine::Resources::Instantiate(v.PillarPref_Left, Left_Decor);
        engine::Resources::Instantiate(v.PillarPref_Right, Right_Decor);
        return;
    }
    auto onFirstCage = [](const std::vector<CageController*>& list, const engine::Template* pref) {
        if (list.empty() || !pref) return;
        if (Node* p = engine::Resources::Instantiate(pref, list.front()->node())) {
            p->SetAsFirstSibling();  // behind the cage's own parts
            p->SetName("ThePillar");
        }
    };
    onFirstCage(ListLeftCages, v.PillarPref_Left);
    onFirstCage(ListRightCages, v.PillarPref_Right);
}

void pfb_GamePlay::DressCage(CageController* cage) const {
    if (!cage || !cage->DecorZone) return;
    auto skin = Facade::Instance()->UsedSkinCage();
    if (!skin || !skin->Decor_Cage) {
        cage->DecorZone->SetActive(false);
        return;
    }
    Utils::DestroyChildren(cage->DecorZone);
    cage->DecorZone->SetActive(true);
    engine::Resources::Instantiate(skin->Decor_Cage, cage->DecorZone);
    if (skin->Index == 6 && cage->Index == 0) cage->DecorZone->SetActive(false);
}

void pfb_GamePlay::LoadDecorCages() {
    for (CageController* c : CageList) DressCage(c);
}

void pfb_GamePlay::AddCage() {
    auto skin = Facade::Instance()->UsedSkinCage();
    const bool right = CurrentData.RIGHT_WALL.listCages.size() < CurrentData.LEFT_WALL.listCages.size();
    const Wall& wall = right ? CurrentData.RIGHT_WALL : CurrentData.LEFT_WALL;
    const engine::Sprite* look = nullptr;
    if (skin && !skin->SprCages.empty()) {
        look = &skin->SprCages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skin->SprCages.size())))];
    }
    CageController* cage = MakeCage(right ? RightCageZone : LeftCageZone, look);
    if (!cage) return;
    auto& list = right ? ListRightCages : ListLeftCages;
    cage->node()->SetName((right ? "RightCage_" : "LeftCage_") + std::to_string(list.size()));
    cage->Index = static_cast<std::int32_t>(wall.listCages.size());
    CageList.push_back(cage);
    list.push_back(cage);
    // Dressed like its neighbours, so the extra cage looks like the others.
    DressCage(cage);
    if (btnAddCage) {
        if (auto* img = btnAddCage->GetComponent<engine::Image>()) img->color.a = kDimmedAlpha;
        btnAddCage->interactable = false;
    }
}

void pfb_GamePlay::ReloadSkinCat(TYPE_CAT _type, TYPE_CAT _changedType) {
    for (CageController* cage : CageList) {
        // A cage being cleared keeps its leaving cats until its own refresh.
        if (!cage || cage->IsClearing()) continue;
        for (const auto& seat : cage->StandPositionLists) {
            if (!seat) continue;
            CatController* cat = seat->SeatedCat();
            if (!cat || cat->TYPE_CAT != _changedType) continue;
            cat->node()->Destroy();
            engine::Resources::Instantiate(GetCatByType(_type), seat->node());
            engine::Ref<StandPos> s = seat.Get();
            Tweens::DelayedCall(kSkinSwapRefresh, [s] {
                if (StandPos* p = s.Get()) p->UpdateCatType();
            }).SetLink(seat.Get());
        }
    }
}

const engine::Template* pfb_GamePlay::GetCatByType(TYPE_CAT _type) const { return CatPrefs.Get(_type); }

CageController* pfb_GamePlay::GetCage(TYPE_WALL _typeWall, int CageIdx) const {
    const auto& list = _typeWall != TYPE_WALL::LEFT ? ListRightCages : ListLeftCages;
    if (CageIdx < 0 || static_cast<std::size_t>(CageIdx) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(CageIdx)];
}

void pfb_GamePlay::UpdateTouchZone() {
    for (const auto* list : {&ListLeftCages, &ListRightCages}) {
        if (list->empty()) continue;
        const float h = kTouchZoneHeight / static_cast<float>(list->size());
        for (CageController* c : *list) {
            if (c && c->TouchZone) c->TouchZone->SetSize({kTouchZoneWidth, h});
        }
    }
}

void pfb_GamePlay::SetBackground(engine::Sprite spr) {
    if (Background) Background->sprite = std::move(spr);
}

// ---------------------------------------------------------------- buttons

void pfb_GamePlay::OnClickAddCage() {
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    Click();
    screen::RequestRewardedOrNotice(ADRewardConfig::R_ADD_CAGE, btnAddCage, [this] {
        FirebaseManager::LogEvent(FirebaseManager::m_Reward_morewall, "level", FirebaseManager::LevelParam(CurrentLevel()));
    });
}

void pfb_GamePlay::ResetBtnAddCage() {
    if (!btnAddCage) return;
    if (auto* img = btnAddCage->GetComponent<engine::Image>()) img->color.a = 1;
    btnAddCage->interactable = true;
}

void pfb_GamePlay::UpdateUIUndo() {
    const int n = Player() ? Player()->NumberUndo() : 0;
    if (iconUndoAds) iconUndoAds->node()->SetActive(n <= 0);
    if (iconUndoNum) iconUndoNum->node()->SetActive(n > 0);
    if (UndoNum) UndoNum->text = std::to_string(n);
    ResetBtnUndo();
}

void pfb_GamePlay::OnClickBtnUndo() {
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    Click();
    ::PlayerData* p = Player();
    if (p && p->NumberUndo() > 0) {
        GameManager::Instance()->UndoStep();
        p->NumberUndo(p->NumberUndo() - 1);
        ResetBtnUndo();
    } else {
        screen::RequestRewardedOrNotice(ADRewardConfig::R_UNDO, btnBack, [this] {
            FirebaseManager::LogEvent(FirebaseManager::m_Reward_backstep, "level",
                                      FirebaseManager::LevelParam(CurrentLevel()));
        });
    }
    UpdateUIUndo();
}

void pfb_GamePlay::ResetBtnUndo() {
    if (!btnBack) return;
    const bool history = GameManager::HasInstance() && !GameManager::Instance()->BackStepsList.empty();
    const int undos = Player() ? Player()->NumberUndo() : 0;
    btnBack->interactable = history || undos < 1;
}

void pfb_GamePlay::OnClickSkipLevel() {
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    screen::RequestRewardedOrNotice(ADRewardConfig::R_SKIP, btnSkipLevel, [this] {
        FirebaseManager::LogEvent(FirebaseManager::m_Reward_nextlevel, "level", FirebaseManager::LevelParam(CurrentLevel()));
    });
}

void pfb_GamePlay::SkipLevel() {
    if (::PlayerData* p = Player()) p->CurrentLevel(CurrentLevel() + 1);
    CreateMap();
}

void pfb_GamePlay::Restart() {
    FirebaseManager::LogEvent(FirebaseManager::m_lose_level, "level", FirebaseManager::LevelParam(CurrentLevel()));
    CreateMap();
}

void pfb_GamePlay::Settings() {
    if (!UIManager::HasInstance()) return;
    UIManager* ui = UIManager::Instance();
    if (ui->pfb_Settings && !(ui->pfb_Shop && ui->pfb_Shop->IsShown())) ui->pfb_Settings->ActiveNormalPopup(true);
}

void pfb_GamePlay::Shopping() {
    if (!UIManager::HasInstance()) return;
    UIManager* ui = UIManager::Instance();
    if (ui->pfb_Shop && !(ui->pfb_Settings && ui->pfb_Settings->IsShown())) ui->pfb_Shop->ActiveNormalPopup(true);
}

bool pfb_GamePlay::IsWin() { return BoardHost::IsWin(); }

// ---------------------------------------------------------------- the hand

Node* pfb_GamePlay::HandPoint() const {
    if (!HandTut) return nullptr;
    Node* n = HandTut->node();
    return n->parent() && n->parent() != node() ? n->parent() : n;
}

void pfb_GamePlay::HideHand() {
    if (!HandTut) return;
    Tweens::Kill(HandTut);
    HandTut->color.a = 1;
    HandPoint()->SetActive(false);
}

void pfb_GamePlay::ShowHand() {
    if (!HandTut) return;
    Tweens::Kill(HandTut);  // a fade still running would hide it again
    HandTut->color.a = 1;
    HandPoint()->SetActive(true);
}

void pfb_GamePlay::FadeHandOut(float seconds) {
    if (!HandTut) return;
    Tweens::Kill(HandTut);
    if (seconds <= 0) {
        HideHand();
        return;
    }
    Tweens::Fade(HandTut, 0, seconds).OnComplete([this] { HideHand(); });
}

void pfb_GamePlay::ResetTimeDelay(float timeTween, int _CountDownToDoRec) {
    Node* hand = HandPoint();
    if (CurrentLevel() > 1 && hand && hand->activeSelf()) FadeHandOut(timeTween);
    CountDownToDoRec = _CountDownToDoRec;
}

engine::Routine pfb_GamePlay::IdleHint() {
    while (true) {
        co_await engine::WaitForSeconds{1};
        --CountDownToDoRec;
        if (CountDownToDoRec >= 0) continue;
        auto pressable = [](engine::Button* b) { return b && b->interactable && b->node()->activeInHierarchy(); };
        const bool history = GameManager::HasInstance() && !GameManager::Instance()->BackStepsList.empty();
        engine::Button* target = nullptr;
        if (pressable(btnAddCage)) {
            target = btnAddCage;
        } else if (pressable(btnBack) && history) {
            target = btnBack;
        } else {
            target = btnSkipLevel;
        }
        if (!target || !HandTut) continue;
        ShowHand();
        HandPoint()->SetPosition(target->node()->position());
    }
}

void pfb_GamePlay::LoadTutorial() {
    HideHand();
    Tweens::Kill(&handGlideKey_);  // a glide toward a cage of the old board arrives nowhere
    tutorialWarned_ = false;
    CurrentTut = TutorialConfig::Load()->Find(CurrentLevel());
    Tweens::Kill(&tutorialShowKey_);
    if (!CurrentTut) return;
    Tweens::DelayedCall(kTutorialShowDelay, [this] {
        ShowHand();
        MoveHandTut(0.5f);
    })
        .SetTargetKey(&tutorialShowKey_)
        .SetLink(this);
}

void pfb_GamePlay::MoveHandTut(float time) {
    if (!CurrentTut || CurrentTut->Level < CurrentLevel() || !HandTut) return;
    auto& steps = CurrentTut->Steps;
    auto it = std::find_if(steps.begin(), steps.end(), [](const TutorialConfig::StepTutorial& s) { return !s.isCompleted; });
    if (it == steps.end()) {
        FadeHandOut(kHandFadeTime);
        return;
    }
    TutorialConfig::StepTutorial* step = &*it;
    CageController* cage = GetCage(step->PosTut.TypeWall, step->PosTut.CageNumber);
    if (!cage || !cage->GetPlatform()) {
        if (!tutorialWarned_) {
            Log::Warning("The tutorial of level " + std::to_string(CurrentTut->Level) + " names a cage the board has not");
        }
        tutorialWarned_ = true;
        return;
    }
    // An earlier glide still under way is left to arrive and mark its step: a quick player
    // must not hold the hand back. The newest glide is ticked last, so it steers the hand.
    const float glide = it == steps.begin() ? kTutorialFirstGlide : time;
    Tweens::Move(HandPoint(), cage->GetPlatform()->node()->position(), glide)
        .SetTargetKey(&handGlideKey_)
        .SetLink(this)
        .OnComplete([step] { step->isCompleted = true; });
}

// ---------------------------------------------------------------- developer toggles

void pfb_GamePlay::TestingForNative() {
    if (!btnAddCage) return;
    const bool show = !btnAddCage->node()->activeSelf();
    for (engine::Component* c : std::initializer_list<engine::Component*>{btnSettings, btnShop, btnBack, btnAddCage,
                                                                          btnSkipLevel, btnRestart, levelText}) {
        if (c) c->node()->SetActive(show);
    }
}

void pfb_GamePlay::OpenButtonAddCage() { ToggleShown(btnAddCage); }
void pfb_GamePlay::OpenButtonBack() { ToggleShown(btnBack); }
void pfb_GamePlay::OpenButtonskip() { ToggleShown(btnSkipLevel); }

void pfb_GamePlay::OpenHandTut() {
    if (Node* hand = HandPoint()) hand->SetActive(false);
}

// ---------------------------------------------------------------- BoardHost

std::vector<CageController*> pfb_GamePlay::GetCageList() { return CageList; }

void pfb_GamePlay::OpenResultScreen() {
    if (UIManager::HasInstance()) {
        if (pfb_Result* r = UIManager::Instance()->pfb_Result) r->ActiveNormalPopup(true);
    }
}

void pfb_GamePlay::Vibrate() { Facade::Instance()->Vibrate(); }

void pfb_GamePlay::PlayFullCageSound() {
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::FULL_4CAT, true);
}
