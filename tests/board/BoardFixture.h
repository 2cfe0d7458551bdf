#pragma once
// A small board for the rule tests: real cages and cats from the registered templates,
// hosted by a fake screen that records what the rules ask of it.
//
// A cage is written as its seats from 0 (closed end) to 3 (open end): a letter per cat
// (P pink, G grey, B black, C calico, S siamese, W white spider), '.' for an empty seat.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BackgroundController.h"
#include "board/BoardHost.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "content/board/BoardContent.h"
#include "support/TestWorld.h"

namespace boardtest {

inline TYPE_CAT KindOf(char c) {
    switch (c) {
        case 'P': return TYPE_CAT::PINK;
        case 'G': return TYPE_CAT::GREY;
        case 'B': return TYPE_CAT::BLACK;
        case 'C': return TYPE_CAT::CALICO;
        case 'S': return TYPE_CAT::SIAMESE;
        case 'W': return TYPE_CAT::WHITE_SPIDER;
        default: return TYPE_CAT::NULL_;
    }
}

inline char LetterOf(TYPE_CAT k) {
    for (char c : std::string("PGBCSW")) {
        if (KindOf(c) == k) return c;
    }
    return k == TYPE_CAT::NULL_ ? '.' : '?';
}

class FakeBoard : public BoardHost {
public:
    // Cage i stands in the left column (even i) or the right one (odd i), row i / 2.
    static engine::Vec3 SlotPosition(std::size_t i) {
        float x = (i % 2 == 0) ? -265.f : 265.f;
        float y = 700.f - 300.f * static_cast<float>(i / 2);
        return {x, y, 0};
    }

    explicit FakeBoard(TestWorld& w, const std::vector<std::string>& cages = {}) : world(w) {
        RegisterBoardContent();
        gm = engine::Resources::Instantiate<GameManager>(engine::Resources::LoadTemplate("GameManager"));
        gmRef = gm;
        root = engine::Node::Create("Board");
        background = engine::Node::Create("Background", root);
        background->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
        background->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.3f, 0.4f, 1};
        background->AddComponent<BackgroundController>()->SetHost(this);
        gm->SetHost(this);
        Build(cages);
    }
    ~FakeBoard() override {
        if (GameManager* g = gmRef.Get()) g->SetHost(nullptr);
    }

    // Replaces the board by a new one, as a board build does.
    void Build(const std::vector<std::string>& cages) {
        for (auto& c : list) {
            if (c) c->node()->Destroy();
        }
        list.clear();
        for (const auto& seats : cages) AddCage(seats);
        ReloadAllCages();
        world.StepFrames(1);  // the cages' first frame wires their buttons
    }

    CageController* AddCage(const std::string& seats) {
        std::size_t i = list.size();
        engine::Node* n = engine::Resources::Instantiate("CageController", root);
        n->SetName("Cage" + std::to_string(i));
        n->SetLocalPosition(SlotPosition(i));
        n->SetLocalScale({0.9f, 0.9f, 1});
        auto* cage = n->GetComponent<CageController>();
        cage->SetPlayer(gm);
        cage->Index = static_cast<int>(i / 2);
        for (std::size_t s = 0; s < seats.size() && s < 4; ++s) {
            TYPE_CAT k = KindOf(seats[s]);
            if (k == TYPE_CAT::NULL_) continue;
            engine::Resources::Instantiate(CatTemplateName(k), cage->StandPositionLists[s]->node());
        }
        list.emplace_back(cage);
        return cage;
    }

    void ReloadAllCages() {
        for (auto* c : GetCageList()) {
            for (auto& s : c->StandPositionLists) s->UpdateCatType();
        }
    }

    CageController* cage(std::size_t i) const { return list.at(i).Get(); }
    CatController* cat(std::size_t cageIndex, int seat) const {
        return cage(cageIndex)->StandPositionLists[static_cast<std::size_t>(seat)]->SeatedCat();
    }

    // The seats as the caches have them, and as the scene has them.
    std::string Seats(std::size_t i) const {
        std::string out;
        for (auto& s : cage(i)->StandPositionLists) out += LetterOf(s->TYPE_CAT);
        return out;
    }
    std::string SceneSeats(std::size_t i) const {
        std::string out;
        for (auto& s : cage(i)->StandPositionLists) {
            CatController* c = s->SeatedCat();
            out += c ? LetterOf(c->TYPE_CAT) : '.';
        }
        return out;
    }
    std::vector<std::string> AllSeats() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Seats(i));
        return out;
    }

    void Press(std::size_t i) { world.Press(cage(i)->TouchZone); }

    // ---- BoardHost
    std::vector<CageController*> GetCageList() override {
        std::vector<CageController*> out;
        for (auto& c : list) {
            if (c) out.push_back(c.Get());
        }
        return out;
    }
    void ResetBtnUndo() override { ++undoButtonRefreshes; }
    void ResetTimeDelay(float timeTween, int countDown) override { timeDelays.emplace_back(timeTween, countDown); }
    void MoveHandTut(float time) override { ++handMoves; }
    void OpenResultScreen() override {
        ++resultOpened;
        if (resultOpenedAt < 0) resultOpenedAt = world.Now();
    }
    void Vibrate() override { engine::Haptics::Vibrate(); }
    void PlayFullCageSound() override { ++fullSounds; }

    TestWorld& world;
    GameManager* gm = nullptr;
    engine::Ref<GameManager> gmRef;
    engine::Node* root = nullptr;
    engine::Node* background = nullptr;
    std::vector<engine::Ref<CageController>> list;

    int undoButtonRefreshes = 0;
    std::vector<std::pair<float, int>> timeDelays;
    int handMoves = 0;
    int resultOpened = 0;
    double resultOpenedAt = -1;
    int fullSounds = 0;
};

// The picked run as seat indices of their cages, top first.
inline std::vector<int> PickedSeats(const GameManager* gm) {
    std::vector<int> out;
    for (const auto& s : gm->FirstChosenList) out.push_back(s ? s->Index : -1);
    return out;
}

inline bool Outlined(const CatController* c) {
    if (!c) return false;
    if (c->SpineAnim) return c->SpineAnim->material && c->SpineAnim->material->kind == engine::MaterialKind::Outline;
    return c->Image && c->Image->material && c->Image->material->kind == engine::MaterialKind::Outline;
}

// Steps frame by frame until `done` holds; the game time that took, or -1 past `limit`.
inline double StepUntil(TestWorld& w, const std::function<bool()>& done, double limit = 10) {
    double start = w.Now();
    while (w.Now() - start <= limit) {
        if (done()) return w.Now() - start;
        w.StepFrames(1);
    }
    return -1;
}

}  // namespace boardtest
