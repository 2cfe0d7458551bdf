#pragma once
// The cat templates of the board, one per kind. Each template carries a CatController whose
// TYPE_CAT is the kind it stands for, since seats read a cat's kind from it.

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CatPrefabs {
public:
    const engine::Template* BerryHat = nullptr;  // CALICO_BERRY, and any number without a field
    const engine::Template* Black = nullptr;
    const engine::Template* Calico = nullptr;
    const engine::Template* Clever = nullptr;
    const engine::Template* DairyHat = nullptr;
    const engine::Template* Electric = nullptr;
    const engine::Template* Grey = nullptr;
    const engine::Template* Kitsune = nullptr;
    const engine::Template* KitsuneMask = nullptr;
    const engine::Template* ManekiNeko = nullptr;
    const engine::Template* Nylon = nullptr;
    const engine::Template* Persian = nullptr;
    const engine::Template* PersianHat = nullptr;
    const engine::Template* Pink = nullptr;
    const engine::Template* Siamese = nullptr;
    const engine::Template* Spider = nullptr;
    const engine::Template* MANEKI_NEKO2 = nullptr;
    const engine::Template* PINK_BURGER = nullptr;
    const engine::Template* BOOM = nullptr;
    const engine::Template* BOOM_SKIN = nullptr;
    const engine::Template* ELECTRIC_SKIN = nullptr;
    const engine::Template* GREY_SKIN = nullptr;
    const engine::Template* SIAMESE_SKIN = nullptr;
    const engine::Template* BLACK_SKIN = nullptr;

    // The field that stands for `kind`.
    const engine::Template* Get(TYPE_CAT kind) const;
    // Every field filled from the registered "Cat_<KIND>" templates.
    static CatPrefabs FromResources();
};
