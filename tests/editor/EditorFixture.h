#pragma once
// The level editor booted in a headless world, with helpers that read its board.
//
// A cage reads as its seats from 0 to 3: a capital letter per cat, 'A' for the first kind
// drawn for the solved board ('B' for the second, ...), '.' for an empty seat.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "content/EditorBoot.h"
#include "editor/pfb_MapMaker.h"
#include "support/TestWorld.h"

namespace editortest {

inline EditorOptions Opts(int cages, int kinds, int steps = 100, int level = 0) {
    EditorOptions o;
    o.NumberCage = cages;
    o.NumberCat = kinds;
    o.NumberStep = steps;
    o.Level = level;
    return o;
}

struct Editor {
    explicit Editor(TestWorld& w, const EditorOptions& o = EditorOptions{}) : world(w) {
        m = BootEditor(o);
        world.StepFrames(1);  // the cages' first frame wires their buttons
    }

    // The kind a cat of the solved board shows for the i-th drawn kind.
    TYPE_CAT Kind(std::size_t i) const {
        CageController* c = FullCageOfDrawn(i);
        return c ? c->StandPositionLists[0]->TYPE_CAT : TYPE_CAT::NULL_;
    }
    CageController* FullCageOfDrawn(std::size_t i) const {
        // Drawn order: the right column's full cages, then the left column's.
        std::vector<CageController*> order;
        for (auto& c : m->ListRightCages) order.push_back(c.Get());
        for (auto& c : m->ListLeftCages) order.push_back(c.Get());
        std::size_t seen = 0;
        for (CageController* c : order) {
            if (c && c->IsFullCats() && seen++ == i) return c;
        }
        return nullptr;
    }

    // Letters by kind, fixed by the solved board (call `Learn` right after boot).
    void Learn() {
        letters.clear();
        for (std::size_t i = 0; i < m->ListUsedTypeCat.size(); ++i) letters[Kind(i)] = static_cast<char>('A' + i);
    }
    char Letter(TYPE_CAT k) const {
        if (k == TYPE_CAT::NULL_) return '.';
        auto it = letters.find(k);
        return it == letters.end() ? '?' : it->second;
    }
    std::string Seats(CageController* c) const {
        std::string out;
        for (auto& s : c->StandPositionLists) out += Letter(s->TYPE_CAT);
        return out;
    }
    std::string SceneSeats(CageController* c) const {
        std::string out;
        for (auto& s : c->StandPositionLists) {
            CatController* cat = s->SeatedCat();
            out += cat ? Letter(cat->TYPE_CAT) : '.';
        }
        return out;
    }
    std::vector<std::string> Column(const std::vector<engine::Ref<CageController>>& list) const {
        std::vector<std::string> out;
        for (auto& c : list) out.push_back(Seats(c.Get()));
        return out;
    }
    std::vector<std::string> Left() const { return Column(m->ListLeftCages); }
    std::vector<std::string> Right() const { return Column(m->ListRightCages); }
    // Seat records agree with the scene everywhere.
    bool RecordsCurrent() const {
        for (auto& c : m->CageList) {
            if (Seats(c.Get()) != SceneSeats(c.Get())) return false;
        }
        return true;
    }
    int CatCount() const {
        int n = 0;
        for (auto& c : m->CageList) {
            for (auto& s : c->StandPositionLists) n += s->SeatedCat() ? 1 : 0;
        }
        return n;
    }
    // Each cat's seat, to see which cats a frame moved.
    std::map<const CatController*, const StandPos*> Places() const {
        std::map<const CatController*, const StandPos*> out;
        for (auto& c : m->CageList) {
            for (auto& s : c->StandPositionLists) {
                if (CatController* cat = s->SeatedCat()) out[cat] = s.Get();
            }
        }
        return out;
    }

    void PressCage(CageController* c) { world.Press(c->TouchZone); }

    TestWorld& world;
    pfb_MapMaker* m = nullptr;
    std::map<TYPE_CAT, char> letters;
};

}  // namespace editortest
