/*
 * Default win test: one occupied cage denies it, null entries don't.
 */
#include "board/BoardHost.h"

#include "board/CageController.h"

bool BoardHost::IsWin() {
    for (CageController* c : GetCageList()) {
        if (c && !c->IsEmptyCage()) return false;
    }
    return true;
}
