#pragma once
// The questions the screen tests ask of a running game: what is shown, which kinds sit on
// the board, how many floating texts are up, and a world at a shipped level.

#include <map>
#include <set>

#include "board/CageController.h"
#include "board/StandPos.h"
#include "board/TYPE_CAT.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_PopupText.h"
#include "support/GameWorld.h"

// A world on the shipped levels and catalogues, at `level`.
inline GameWorld::Options AtLevel(int level) { return {.level = level, .shippedLevels = true}; }

// Shown: the component's node is active itself (a screen, a button, a tile).
inline bool Shown(const engine::Component* c) { return c && c->node()->activeSelf(); }

// The kinds on the seats of the board, each with the number of its seats.
inline std::map<TYPE_CAT, int> KindCounts(const pfb_GamePlay* game) {
    std::map<TYPE_CAT, int> kinds;
    for (CageController* c : game->CageList) {
        for (const auto& seat : c->StandPositionLists) {
            if (seat->TYPE_CAT != TYPE_CAT::NULL_) ++kinds[seat->TYPE_CAT];
        }
    }
    return kinds;
}

// The kinds on the board.
inline std::set<TYPE_CAT> KindsOnBoard(const pfb_GamePlay* game) {
    std::set<TYPE_CAT> kinds;
    for (const auto& [kind, seats] : KindCounts(game)) kinds.insert(kind);
    return kinds;
}

// The floating texts up at the moment.
inline int FloatingTexts() {
    int n = 0;
    for (const auto& c : UIManager::Instance()->pfb_PopupText->node()->children()) n += c->activeSelf() ? 1 : 0;
    return n;
}
