#include "editor/pfb_MapMaker.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/LevelLoader.h"
#include "board/StandPos.h"
#include "common/Utils.h"
#include "progress/DataController.h"

namespace Tweens = engine::Tweens;
using engine::Log;
using engine::Ref;

namespace {

// The kinds with a template of their own; every other kind is seated as a berry hat.
constexpr ::TYPE_CAT kNamedKinds[] = {
    TYPE_CAT::BLACK,        TYPE_CAT::CALICO,  TYPE_CAT::CLEVER,      TYPE_CAT::DAIRY_HAT, TYPE_CAT::ELECTRIC,
    TYPE_CAT::GREY,         TYPE_CAT::KITSUNE, TYPE_CAT::KITSUNEMASK, TYPE_CAT::MANEKI_NEKO,
    TYPE_CAT::CLEVER_NYLON, TYPE_CAT::PERSIAN, TYPE_CAT::PERSIAN_HAT, TYPE_CAT::PINK,      TYPE_CAT::SIAMESE,
    TYPE_CAT::WHITE_SPIDER,
};

bool IsNamed(::TYPE_CAT k) { return std::find(std::begin(kNamedKinds), std::end(kNamedKinds), k) != std::end(kNamedKinds); }

std::vector<CageController*> Live(const std::vector<Ref<CageController>>& list) {
    std::vector<CageController*> out;
    out.reserve(list.size());
    for (const auto& c : list) {
        if (CageController* p = c.Get()) out.push_back(p);
    }
    return out;
}

// Moves a cat under another seat, keeping its place on screen.
void Reparent(CatController* cat, StandPos* seat) { cat->node()->SetParent(seat->node(), true); }

void UnmirrorIfNeeded(CatController* cat) {
    engine::Vec3 s = cat->node()->localScale();
    if (s.x < 0) cat->node()->SetLocalScale({-s.x, s.y, s.z});
}

}  // namespace

// ---------------------------------------------------------------- start-up

void pfb_MapMaker::Awake() {
    auto self = Ref<pfb_MapMaker>(this);
    auto wire = [&](engine::Button* b, void (pfb_MapMaker::*op)()) {
        if (!b) return;
        b->onClick.AddListener([self, op] {
            if (pfb_MapMaker* m = self.Get()) (m->*op)();
        });
    };
    wire(btnAddCage, &pfb_MapMaker::AddCage);
    wire(btnBack, &pfb_MapMaker::UndoStep);
    wire(btnAutoSort, &pfb_MapMaker::AutoSort);
    wire(btnEndSort, &pfb_MapMaker::EndSort);
    if (btnSaveData) {
        btnSaveData->onClick.AddListener([self] {
            if (pfb_MapMaker* m = self.Get()) m->SaveData();
        });
    }
    if (StepNumberField) {
        // The field starts empty; its hint shows the step count in force.
        StepNumberField->placeholder = std::to_string(NumberStep);
        StepNumberField->onValueChanged.AddListener([self](const std::string& text) {
            if (pfb_MapMaker* m = self.Get()) m->onStepFieldChange(text);
        });
    }

    // Taps on the editor's cages play through the move engine, which must refresh these
    // seats and no game screen's.
    GameManager::Instance()->SetHost(this);

    if (NumberCat < NumberCage) {
        if (NumberCat > DistinctKinds()) {
            // Only this many different cats can be seated; asking for more could never end.
            Log::Error("The editor can seat at most " + std::to_string(DistinctKinds()) + " different kinds, not " +
                       std::to_string(NumberCat));
            return;
        }
        CreateMap();
    } else {
        Log::Error(kTooManyKindsError);
    }
}

void pfb_MapMaker::OnDestroy() {
    if (GameManager::HasInstance() && GameManager::Instance()->Host() == this) GameManager::Instance()->SetHost(nullptr);
}

int pfb_MapMaker::DistinctKinds() { return static_cast<int>(std::size(kNamedKinds)) + 1; }

// ---------------------------------------------------------------- the solved board

void pfb_MapMaker::CreateMap() {
    ClearMap();
    LoadCages();
    LoadCats();
    ReloadAllCages();
    GameManager::Instance()->OnBoardBuilt();
}

void pfb_MapMaker::ClearMap() {
    for (CageController* c : Live(CageList)) c->node()->Destroy();
    CageList.clear();
    ListUsedTypeCat.clear();
}

CageController* pfb_MapMaker::CreateCage(engine::Node* zone, std::vector<Ref<CageController>>& column) {
    engine::Node* n = engine::Resources::Instantiate(CagePref, zone);
    CageController* cage = n ? n->GetComponent<CageController>() : nullptr;
    if (!cage) {
        if (n) n->Destroy();
        Log::Error("The editor's cage template has no cage");
        return nullptr;
    }
    cage->Index = static_cast<std::int32_t>(column.size());
    cage->SetPlayer(GameManager::Instance());  // taps play through the move engine
    n->SetName((zone == LeftCageZone ? "LeftCage_" : "RightCage_") + std::to_string(cage->Index));
    CageList.emplace_back(cage);
    column.emplace_back(cage);
    return cage;
}

void pfb_MapMaker::LoadCages() {
    CageList.clear();
    ListLeftCages.clear();
    ListRightCages.clear();
    const int right = NumberCage / 2;
    const int left = NumberCage - right;
    for (int i = 0; i < left; ++i) CreateCage(LeftCageZone, ListLeftCages);
    for (int i = 0; i < right; ++i) CreateCage(RightCageZone, ListRightCages);
    UpdateTouchZone();
}

void pfb_MapMaker::FillCage(CageController* cage, ::TYPE_CAT kind) {
    if (!cage) return;
    const engine::Template* t = GetCatByType(kind);
    for (std::size_t s = 0; s < 4 && s < cage->StandPositionLists.size(); ++s) {
        if (StandPos* seat = cage->StandPositionLists[s].Get()) engine::Resources::Instantiate(t, seat->node());
    }
}

void pfb_MapMaker::LoadCats() {
    // The right column first: its kinds are drawn before the left column's.
    const int right = NumberCat / 2;
    for (int i = 0; i < right && i < static_cast<int>(ListRightCages.size()); ++i) {
        ::TYPE_CAT kind = GetOtherTypeCat();
        ListUsedTypeCat.push_back(kind);
        FillCage(ListRightCages[static_cast<std::size_t>(i)].Get(), kind);
    }
    for (int i = 0; i < NumberCat - right && i < static_cast<int>(ListLeftCages.size()); ++i) {
        ::TYPE_CAT kind = GetOtherTypeCat();
        ListUsedTypeCat.push_back(kind);
        FillCage(ListLeftCages[static_cast<std::size_t>(i)].Get(), kind);
    }
}

::TYPE_CAT pfb_MapMaker::ShownKind(::TYPE_CAT kind) const {
    return IsNamed(kind) ? kind : TYPE_CAT::CALICO_BERRY;
}

::TYPE_CAT pfb_MapMaker::GetOtherTypeCat() {
    // Kinds are compared as the board shows them: two kinds that both fall back to the berry
    // hat would otherwise put eight cats of one kind on the board.
    std::set<::TYPE_CAT> shown;
    for (::TYPE_CAT k : ListUsedTypeCat) shown.insert(ShownKind(k));
    for (;;) {
        ::TYPE_CAT k = Utils::RandomEnumValue<::TYPE_CAT>();
        if (k == TYPE_CAT::NULL_) continue;
        if (shown.count(ShownKind(k))) continue;
        return k;
    }
}

const engine::Template* pfb_MapMaker::GetCatByType(::TYPE_CAT kind) const {
    return CatPrefs.Get(ShownKind(kind));
}

void pfb_MapMaker::AddCage() {
    if (CageList.size() == static_cast<std::size_t>(kMaxCages)) return;
    const bool right = ListRightCages.size() < ListLeftCages.size();
    // A board bigger than the eleven cages: no column grows past what the game lays out.
    if ((right ? ListRightCages : ListLeftCages).size() >= static_cast<std::size_t>(LevelLoader::kMaxCagesPerWall)) return;
    if (right) {
        CreateCage(RightCageZone, ListRightCages);
    } else {
        CreateCage(LeftCageZone, ListLeftCages);
    }
    UpdateTouchZone();
}

void pfb_MapMaker::UpdateAllTypeCat() {
    for (CageController* cage : Live(CageList)) {
        // A cage whose full-cage effect is under way keeps its seats until the effect's own
        // refresh, as on the game board.
        if (cage->IsClearing()) continue;
        for (const auto& s : cage->StandPositionLists) {
            if (StandPos* seat = s.Get()) seat->UpdateCatType();
        }
    }
}

void pfb_MapMaker::UpdateTouchZone() {
    for (const auto* column : {&ListLeftCages, &ListRightCages}) {
        const auto cages = Live(*column);
        if (cages.empty()) continue;
        const float h = kTouchZoneColumnHeight / static_cast<float>(cages.size());
        for (CageController* c : cages) {
            if (c->TouchZone) c->TouchZone->SetSize({kTouchZoneWidth, h});
        }
    }
}

std::optional<int> pfb_MapMaker::ParseStepCount(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // from_chars takes a minus but not a plus.
    std::string_view number = text.front() == '+' ? text.substr(1) : text;
    int value = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return std::nullopt;
    return value;
}

void pfb_MapMaker::onStepFieldChange(const std::string& text) {
    if (auto n = ParseStepCount(text)) NumberStep = *n;
}

void pfb_MapMaker::UndoStep() {
    GameManager* gm = GameManager::Instance();
    if (gm->BackStepsList.empty()) return;
    // The picked cats are no longer picked, so they lose their outline too.
    gm->DeoutlineChosenCats();
    gm->ResetStep();
    // The newest record stays: a second press replays it against the board as it stands.
    const GameManager::BackStep& e = gm->BackStepsList.back();
    CageController* to = e.CurrentCage.Get();
    CageController* back = e.BackCage.Get();
    if (!to || !back) return;
    const StandPosList run = to->DetermineTheSameCats();
    const StandPosList empty = gm->GetEmptyCatList(back->StandPositionLists);
    float delay = 0;
    for (const auto& s : run) {
        StandPos* target = gm->GetEmptyPosFromEmptyList(empty);
        if (!target) continue;  // the back cage is full: the rest stays
        CatController* cat = s ? s->AssignedCat.Get() : nullptr;
        if (!cat) continue;
        Reparent(cat, target);
        cat->DoAnimJump(delay);
        UpdateAllTypeCat();
        delay += kBackStagger;
    }
}

std::vector<CageController*> pfb_MapMaker::GetCageList() { return Live(CageList); }

// ---------------------------------------------------------------- the scramble

std::vector<CageController*> pfb_MapMaker::GetOwningCatCageList() const {
    std::vector<CageController*> out;
    for (CageController* c : Live(CageList)) {
        if (!c->IsEmptyCage()) out.push_back(c);
    }
    return out;
}

std::vector<CageController*> pfb_MapMaker::GetSortCages(const CatController* _CheckedCat) const {
    std::vector<CageController*> out;
    for (CageController* c : Live(CageList)) {
        if (c->GetEmptyPos() && !c->IsOwnedTheCat(_CheckedCat)) out.push_back(c);
    }
    return out;
}

std::vector<CageController*> pfb_MapMaker::GetSortCages(const std::vector<CageController*>& _CageList) const {
    std::vector<CageController*> out;
    for (CageController* c : _CageList) {
        if (c && c->GetEmptyPos()) out.push_back(c);
    }
    return out;
}

StandPos* pfb_MapMaker::GetTheLastCatsPos(CageController* _cage) const {
    const auto& seats = _cage->StandPositionLists;
    for (auto i = static_cast<std::ptrdiff_t>(seats.size()) - 1; i >= 0; --i) {
        StandPos* s = seats[static_cast<std::size_t>(i)].Get();
        if (s && !s->IsEmpty()) return s;
    }
    return seats.empty() ? nullptr : seats.front().Get();
}

bool pfb_MapMaker::Sort() {
    // Read the board as the scene has it: a slide still under way (a slowed game clock makes
    // slides outlast the real-time pace) must not leave two cats aimed at one seat.
    UpdateAllTypeCat();
    const auto owners = GetOwningCatCageList();
    if (owners.empty()) return false;
    CageController* from = owners[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(owners.size())))];
    StandPos* top = GetTheLastCatsPos(from);
    CatController* cat = top ? top->AssignedCat.Get() : nullptr;
    if (!cat) return false;
    const auto targets = GetSortCages(cat);
    if (targets.empty()) return false;  // every other cage is full: nowhere to go
    CageController* to = targets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(targets.size())))];
    StandPos* seat = to->GetEmptyPos();
    Tweens::Kill(static_cast<const engine::Object*>(cat->node()));  // a slide still under way
    Reparent(cat, seat);
    auto self = Ref<pfb_MapMaker>(this);
    auto catRef = Ref<CatController>(cat);
    Tweens::LocalMove(cat->node(), cat->InitialPos, kSortSlide).OnComplete([self, catRef] {
        CatController* c = catRef.Get();
        pfb_MapMaker* m = self.Get();
        if (c) UnmirrorIfNeeded(c);
        if (m) m->UpdateAllTypeCat();
    });
    return true;
}

void pfb_MapMaker::SetControlsInteractable(bool on) {
    for (engine::Button* b : {btnAutoSort, btnEndSort, btnSaveData}) {
        if (b) b->interactable = on;
    }
    if (StepNumberField) StepNumberField->interactable = on;
}

void pfb_MapMaker::AutoSort() {
    if (!Sort()) return;  // nothing to scramble: the run does not start
    running_ = true;
    // A run ends once count reaches or passes NumberStep, so a step count of zero or below
    // makes one move and never locks the controls.
    if (count_ < NumberStep) SetControlsInteractable(false);
    Tweens::DelayedCall(kAutoSortPace, [self = Ref<pfb_MapMaker>(this)] {
        if (pfb_MapMaker* m = self.Get()) m->ContinueAutoSort();
    }, /*ignoreTimeScale=*/true).SetTarget(this);
}

void pfb_MapMaker::ContinueAutoSort() {
    if (count_ >= NumberStep) {
        count_ = 0;
        running_ = false;
        SetControlsInteractable(true);
        Tweens::Kill(static_cast<const engine::Object*>(this));
        return;
    }
    AutoSort();
    ++count_;
}

void pfb_MapMaker::EndSort() {
    const int diff = NumberCage - NumberCat;
    std::vector<CageController*> reserve;
    if (diff > 0) {
        const int fromRight = diff / 2;
        const int fromLeft = diff - fromRight;
        const auto left = Live(ListLeftCages);
        const auto right = Live(ListRightCages);
        for (int i = 0; i < fromLeft && i < static_cast<int>(left.size()); ++i) {
            reserve.push_back(left[left.size() - 1 - static_cast<std::size_t>(i)]);
        }
        if (diff > 1) {
            for (int i = 0; i < fromRight && i < static_cast<int>(right.size()); ++i) {
                reserve.push_back(right[right.size() - 1 - static_cast<std::size_t>(i)]);
            }
        }
    }
    std::vector<CageController*> keep;
    for (CageController* c : Live(CageList)) {
        if (std::find(reserve.begin(), reserve.end(), c) == reserve.end()) keep.push_back(c);
    }
    for (CageController* cage : reserve) {
        for (int pass = 0; pass < 4; ++pass) {
            StandPos* top = GetTheLastCatsPos(cage);
            CatController* cat = top ? top->AssignedCat.Get() : nullptr;
            if (!cat) continue;  // already empty
            const auto room = GetSortCages(keep);
            if (room.empty()) break;  // the keep cages are full: the rest stays
            CageController* to = room[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(room.size())))];
            if (top->TYPE_CAT == TYPE_CAT::NULL_) continue;
            StandPos* seat = to->GetEmptyPos();
            // A scramble slide still running on this cat must not drag it off its new seat.
            Tweens::Kill(static_cast<const engine::Object*>(cat->node()));
            Reparent(cat, seat);
            cat->node()->SetLocalPosition(cat->InitialPos);
            UnmirrorIfNeeded(cat);
            UpdateAllTypeCat();
        }
    }
}

// ---------------------------------------------------------------- the export

std::vector<::Cat> pfb_MapMaker::ConvertCatTypesToCats(const std::vector<::TYPE_CAT>& listCatType) {
    std::vector<::Cat> out;
    out.reserve(listCatType.size());
    for (::TYPE_CAT k : listCatType) out.push_back(::Cat{k, false});
    return out;
}

std::vector<::Cage> pfb_MapMaker::ConvertCageControllerToCage(const std::vector<Ref<CageController>>& list) {
    std::vector<::Cage> out;
    for (CageController* c : Live(list)) {
        ::Cage cage;
        cage.index = c->Index;
        cage.listCats = ConvertCatTypesToCats(c->GetTypeCats());
        out.push_back(std::move(cage));
    }
    return out;
}

LevelConfig::Data pfb_MapMaker::BuildLevelData() const {
    LevelConfig::Data d;
    d.LEFT_WALL._type = TYPE_WALL::LEFT;
    d.LEFT_WALL.listCages = ConvertCageControllerToCage(ListLeftCages);
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    d.RIGHT_WALL.listCages = ConvertCageControllerToCage(ListRightCages);
    return d;
}

bool pfb_MapMaker::SaveData() {
    const std::string name = SaveFileName();
    if (!DataController::WriteToFile(name, LevelLoader::ToJson(BuildLevelData(), /*indented=*/true))) return false;
    Log::Error(DataController::GetFilePath(name));
    return true;
}
