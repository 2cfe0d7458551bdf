// The game screen: building the board of a level (cages, cats in the skins in use, the
// cage skin's decoration), the extra cage and skin swaps.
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

namespace Tweens = engine::Tweens;
using engine::Log;
using engine::Node;

namespace {

// A plain linear search is enough here, since these lists hold no more than the cat kinds of one
// level or the skins in use.
bool Contains(const std::vector<TYPE_CAT>& list, TYPE_CAT k) { return std::find(list.begin(), list.end(), k) != list.end(); }

}  // namespace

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
    // No later build may reuse this data: ConvertToRandomType rewrites ConvertedData in place and
    // marks its cats as converted, so a restart of the same level has to load it afresh or its
    // cats would not be dealt new kinds.
    unbuiltLevel_ = -1;
    // The cages come before the decoration, because LoadDecor may hang a pillar on the first cage
    // of each side and finds it through the lists filled here.
    LoadCages();
    LoadDecor();
    ResetBtnAddCage();
    ResetBtnUndo();
    if (levelText) levelText->text = "LEVEL " + std::to_string(CurrentLevel());
    LoadTutorial();
    ResetTimeDelay(0, kIdleCountDown);
}

// Runs on every build, restarts included. The milestone events are sent when the following level
// starts, since that is when the earlier one is known to be passed: starting level 6 sends
// m_pass_level_5 with the key "5", while level 7 matches no row and sends just the play event.
void pfb_GamePlay::LogLevelStart() {
    const int n = CurrentLevel();
    const std::string level = FirebaseManager::LevelParam(n);
    FirebaseManager::LogEventConstraint(FirebaseManager::m_play_level, "level", level, level);
    struct Milestone {
        int level;
        // A pointer to the event's name, so the table copies no string and the name is read when
        // the event is sent.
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

// Empties CageList only. ListLeftCages and ListRightCages still point at the destroyed cages until
// LoadCages clears them, so nothing in between may walk those two lists.
void pfb_GamePlay::ClearMap() {
    for (CageController* c : CageList) {
        if (c) c->node()->Destroy();
    }
    CageList.clear();
}

// Fills two views of the level. ConvertedData is the one whose cat kinds are replaced before the
// cages are built; AddCage reads CurrentData for the number of cages on each wall.
void pfb_GamePlay::LoadLevel() {
    LevelLoader::Loaded loaded = LevelLoader::Load(CurrentLevel());
    CurrentData = std::move(loaded.CurrentData);
    ConvertedData = std::move(loaded.ConvertedData);
}

// Shared by LoadCages and AddCage. Returns null when the zone, the template or its CageController
// is missing, and leaves no stray node behind in the last case. A null look keeps the template's
// picture. Naming, Index and entry into the lists are left to the caller.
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
    cage->SetPlayer(GameManager::Instance());  // its presses and its full-cage effect go there
    return cage;
}

void pfb_GamePlay::LoadCages() {
    // The kinds must be settled before any cat is made, because LoadCats picks each template from
    // the _type it finds in ConvertedData.
    ConvertToRandomType();
    CageList.clear();
    ListLeftCages.clear();
    ListRightCages.clear();
    auto skin = Facade::Instance()->UsedSkinCage();
    if (!skin) Log::Error("No cage skin is in use: the cages keep their template's look");
    // Each call draws independently, so cages may share a look. The upper bound of Range has to be
    // exclusive, as the result indexes the list directly. The returned pointer leads into the
    // skin's own list and is used at once by MakeCage.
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
    // Left goes first, so CageList holds all left cages followed by all right ones, while each
    // side list keeps its own order from the top of the level's list.
    for (Column col : {Column{ConvertedData.LEFT_WALL, LeftCageZone, ListLeftCages, "LeftCage_"},
                       Column{ConvertedData.RIGHT_WALL, RightCageZone, ListRightCages, "RightCage_"}}) {
        for (const Cage& c : col.wall.listCages) {
            CageController* cage = MakeCage(col.zone, randomLook());
            if (!cage) continue;
            // The number is the list's size before the cage is added, so the first is LeftCage_0.
            // A cage that could not be made takes no number, and the names stay in step with the
            // positions GetCage looks up.
            cage->node()->SetName(col.name + std::to_string(col.list.size()));
            cage->Index = c.index;
            CageList.push_back(cage);
            col.list.push_back(cage);
            LoadCats(cage, c);
        }
    }
    // Seats read their cats only after every cat has been instantiated; a refresh before LoadCats
    // would find them empty.
    ReloadAllCages();
    LoadDecorCages();
}

// Cat i goes to seat i. A NULL_ entry leaves its seat empty without moving the others up, so kinds
// A, NULL_, B fill seats 0 and 2. Cats beyond the number of seats are dropped.
void pfb_GamePlay::LoadCats(CageController* cageController, const Cage& cageData) {
    if (!cageController) return;
    const auto& seats = cageController->StandPositionLists;
    for (std::size_t i = 0; i < cageData.listCats.size() && i < seats.size(); ++i) {
        TYPE_CAT kind = cageData.listCats[i]._type;
        if (kind == TYPE_CAT::NULL_ || !seats[i]) continue;
        engine::Resources::Instantiate(GetCatByType(kind), seats[i]->node());
    }
}

// Lists each kind once, in order of first appearance with the left wall first: A, B, A on the left
// and C, B on the right give A, B, C. The position in this list is the group number
// ConvertToRandomType works with.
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

// Gives every group of equal cats one new kind, so the level's grouping stays while its looks
// change. Works in place on ConvertedData and expects it freshly loaded, with no cat converted
// yet.
void pfb_GamePlay::ConvertToRandomType() {
    // The kinds of the cat skins in use, shuffled: each group of the level takes the next.
    std::vector<TYPE_CAT> skinKinds;
    for (const auto& e : Facade::Instance()->_DataCats) {
        if (e->isUsed) skinKinds.push_back(e->TYPE_CAT);
    }
    Utils::Shuffle(skinKinds);
    const std::vector<TYPE_CAT> levelKinds = GetCatTypesFromConvertData();
    const int groups = static_cast<int>(levelKinds.size());
    // One group, drawn at random, is the pink cat; another the cat given priority (a skin
    // just won), when it is in use.
    const int pinkGroup = engine::Random::Range(0, groups);
    int priorityGroup = -1;
    if (PriorityCat != TYPE_CAT::NULL_ && PriorityCat != TYPE_CAT::PINK_BURGER) {
        // Drawn apart from pinkGroup, so the two special groups do not compete for one place. The
        // draw counts only if the priority cat is among the skins in use.
        const int other = Utils::RandomNumberExclusive(0, groups, {pinkGroup});
        priorityGroup = Contains(skinKinds, PriorityCat) ? other : -1;
    }
    if (skinKinds.size() < levelKinds.size()) {
        Log::Warning("Level " + std::to_string(CurrentLevel()) + " has " + std::to_string(levelKinds.size()) +
                     " kinds of cat but only " + std::to_string(skinKinds.size()) +
                     " cat skins are in use; the rest get kinds of their own");
    }
    std::vector<TYPE_CAT> given;  // skin kinds already on the board
    for (int i = 0; i < groups; ++i) {
        TYPE_CAT kind;
        if (!skinKinds.empty()) {
            kind = skinKinds.front();
        } else {
            // Out of skins: a kind no other group has, so groups never merge into one.
            kind = TYPE_CAT::NULL_;
            // Takes the first kind in the enum's order that is not on the board yet. With skins X
            // and Y in use and three groups, the first two groups use up X and Y, and the third
            // gets the first kind that is neither.
            for (TYPE_CAT k : EnumTraits<TYPE_CAT>::values) {
                if (k != TYPE_CAT::NULL_ && !Contains(given, k)) {
                    kind = k;
                    break;
                }
            }
        }
        if (i == pinkGroup) {
            // Looks in the kinds still left, since an earlier group may have taken PINK from the
            // front of the shuffled list. Then PINK_BURGER is tried, and failing both the group
            // keeps the kind it already had.
            if (Contains(skinKinds, TYPE_CAT::PINK)) {
                kind = TYPE_CAT::PINK;
            } else if (Contains(skinKinds, TYPE_CAT::PINK_BURGER)) {
                kind = TYPE_CAT::PINK_BURGER;
            }
        } else if (i == priorityGroup) {
            // Checked again because a group handled earlier may have drawn this kind from the
            // front. It is then on the board already, and this group keeps its own draw.
            if (Contains(skinKinds, PriorityCat)) kind = PriorityCat;
        }
        for (Wall* w : {&ConvertedData.LEFT_WALL, &ConvertedData.RIGHT_WALL}) {
            for (Cage& c : w->listCages) {
                for (Cat& cat : c.listCats) {
                    // The isConverted test stops a second change. If group 0 turns A into B and
                    // group 1 is the level's own B, the cats just turned would otherwise match
                    // group 1 and be swept along, merging the two groups.
                    if (cat._type == levelKinds[static_cast<std::size_t>(i)] && !cat.isConverted) {
                        cat._type = kind;
                        cat.isConverted = true;
                    }
                }
            }
        }
        // Searched for by value, because a pink or priority kind need not be at the front. A kind
        // taken after the skins ran out is not in the list, and nothing is erased.
        if (auto it = std::find(skinKinds.begin(), skinKinds.end(), kind); it != skinKinds.end()) skinKinds.erase(it);
        given.push_back(kind);
    }
    // Priority lasts for one board, whether or not the cat found a place on it.
    if (PriorityCat != TYPE_CAT::NULL_) PriorityCat = TYPE_CAT::NULL_;
}

// Relies on CageList holding no null, which LoadCages and AddCage ensure by adding a cage only
// after MakeCage succeeded.
void pfb_GamePlay::ReloadAllCages() {
    for (CageController* c : CageList) {
        for (const auto& s : c->StandPositionLists) {
            if (s) s->UpdateCatType();
        }
    }
}

// Places the skin's pillars in one of two ways: centred ones in the two decoration zones, others
// inside the first cage of each side. Both places are cleared first, so a change of skin can call
// this on a standing board, and a skin without pillars simply leaves them bare.
void pfb_GamePlay::LoadDecor() {
    auto skin = Facade::Instance()->UsedSkinCage();
    Utils::DestroyChildren(Left_Decor);
    Utils::DestroyChildren(Right_Decor);
    for (const auto* list : {&ListLeftCages, &ListRightCages}) {
        if (list->empty()) continue;
        // The name is the only link to a pillar placed earlier, so it must match the one given in
        // onFirstCage below.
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

// Can be repeated on the same cage, since the old decoration is destroyed before the new one is
// made. Without a skin or decoration the zone is only hidden; what it held goes at the next
// dressing that has something to show.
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
    // An extra cage has its wall's cage count as Index, so it can match 0 only on a wall the level
    // left empty.
    if (skin->Index == kUndressedFirstCageSkin && cage->Index == 0) cage->DecorZone->SetActive(false);  // its first cage only
}

void pfb_GamePlay::LoadDecorCages() {
    for (CageController* c : CageList) DressCage(c);
}

// Adds an empty cage to the wall with fewer cages in the level, the left one on a tie. With 3 on
// the left and 2 on the right it becomes RightCage_2 with Index 2. CurrentData is not updated, so
// the choice and the Index count on one extra cage per board.
void pfb_GamePlay::AddCage() {
    auto skin = Facade::Instance()->UsedSkinCage();
    const bool right = CurrentData.RIGHT_WALL.listCages.size() < CurrentData.LEFT_WALL.listCages.size();
    const Wall& wall = right ? CurrentData.RIGHT_WALL : CurrentData.LEFT_WALL;
    const engine::Sprite* look = nullptr;
    if (skin && !skin->SprCages.empty()) {
        look = &skin->SprCages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skin->SprCages.size())))];
    }
    CageController* cage = MakeCage(right ? RightCageZone : LeftCageZone, look);
    // Leaves before the button is dimmed, so a cage that could not be made does not use up the
    // board's extra cage.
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
        // Stays off until the next CreateMap calls ResetBtnAddCage. The idle hint also passes over
        // a button that is not interactable and points elsewhere.
        btnAddCage->interactable = false;
    }
}

// Note the order: the new kind comes first, the kind to be replaced second. Cats of other kinds
// and empty seats are left alone.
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
            // The board may be rebuilt before the delay ends, so the callback holds a Ref and does
            // nothing if the seat is gone by then.
            engine::Ref<StandPos> s = seat.Get();
            Tweens::DelayedCall(kSkinSwapRefresh, [s] {
                if (StandPos* p = s.Get()) p->UpdateCatType();
            }).SetLink(seat.Get());
        }
    }
}

const engine::Template* pfb_GamePlay::GetCatByType(TYPE_CAT _type) const { return CatPrefs.Get(_type); }

// Looks up by position in the side's list, not by the cage's Index. Any wall other than LEFT
// counts as the right one. Null for a position outside the list, which the tutorial hand uses to
// notice a step naming a cage that is not there.
CageController* pfb_GamePlay::GetCage(TYPE_WALL _typeWall, int CageIdx) const {
    const auto& list = _typeWall != TYPE_WALL::LEFT ? ListRightCages : ListLeftCages;
    if (CageIdx < 0 || static_cast<std::size_t>(CageIdx) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(CageIdx)];
}

// Shares the fixed height evenly among a side's cages: with four, each zone gets a quarter. The
// two sides are counted separately, and an empty one is skipped before the division.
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
    // A tall window's band above the board carries the background on: its band picture, a
    // file beside it ("bg_1.svg" -> "bg_1_band.svg"), when there is one.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Sprite band;
        if (spr && spr->name.ends_with(".svg")) {
            band = engine::Resources::LoadSprite(spr->name.substr(0, spr->name.size() - 4) + "_band.svg");
        }
        // Assigned even when no band was loaded, so a background of another file type, or none,
        // does not keep the band of the one before.
        cam->aboveCanvas = std::move(band);
    }
    // Moved from last, because the band's file name is read from spr above.
    if (Background) Background->sprite = std::move(spr);
}
