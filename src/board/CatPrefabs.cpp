/*
 * Turns a cat kind into the template to build it from. FromResources fills a set of template
 * pointers by resource name, and Get later picks one of them by kind. The two must agree: a new
 * kind needs a field, a load line and a case, or it is drawn as BerryHat.
 */
#include "board/CatPrefabs.h"

#include <string>

// Some fields have another name than their kind, such as Spider for WHITE_SPIDER and Nylon for
// CLEVER_NYLON, so match on the case label and not on the field.
const engine::Template* CatPrefabs::Get(TYPE_CAT kind) const {
    switch (kind) {
        case TYPE_CAT::BLACK: return Black;
        case TYPE_CAT::CALICO: return Calico;
        case TYPE_CAT::CLEVER: return Clever;
        case TYPE_CAT::DAIRY_HAT: return DairyHat;
        case TYPE_CAT::ELECTRIC: return Electric;
        case TYPE_CAT::GREY: return Grey;
        case TYPE_CAT::KITSUNE: return Kitsune;
        case TYPE_CAT::KITSUNEMASK: return KitsuneMask;
        case TYPE_CAT::MANEKI_NEKO: return ManekiNeko;
        case TYPE_CAT::CLEVER_NYLON: return Nylon;
        case TYPE_CAT::PERSIAN: return Persian;
        case TYPE_CAT::PERSIAN_HAT: return PersianHat;
        case TYPE_CAT::PINK: return Pink;
        case TYPE_CAT::SIAMESE: return Siamese;
        case TYPE_CAT::WHITE_SPIDER: return Spider;
        case TYPE_CAT::MANEKI_NEKO2: return MANEKI_NEKO2;
        case TYPE_CAT::PINK_BURGER: return PINK_BURGER;
        case TYPE_CAT::BOOM: return BOOM;
        case TYPE_CAT::BOOM_SKIN: return BOOM_SKIN;
        case TYPE_CAT::ELECTRIC_SKIN: return ELECTRIC_SKIN;
        case TYPE_CAT::GREY_SKIN: return GREY_SKIN;
        case TYPE_CAT::SIAMESE_SKIN: return SIAMESE_SKIN;
        case TYPE_CAT::BLACK_SKIN: return BLACK_SKIN;
        // NULL_ has no case either and ends here, so a caller must rule out an empty seat before
        // asking, or it gets a cat for it.
        default: return BerryHat;  // CALICO_BERRY and every number that names no other field
    }
}

CatPrefabs CatPrefabs::FromResources() {
    // The resource name is built from the kind's name, not the field's: "WHITE_SPIDER" loads
    // "Cat_WHITE_SPIDER".
    auto t = [](const char* kind) { return engine::Resources::LoadTemplate(std::string("Cat_") + kind); };
    CatPrefabs p;
    p.BerryHat = t("CALICO_BERRY");
    p.Black = t("BLACK");
    p.Calico = t("CALICO");
    p.Clever = t("CLEVER");
    p.DairyHat = t("DAIRY_HAT");
    p.Electric = t("ELECTRIC");
    p.Grey = t("GREY");
    p.Kitsune = t("KITSUNE");
    p.KitsuneMask = t("KITSUNEMASK");
    p.ManekiNeko = t("MANEKI_NEKO");
    p.Nylon = t("CLEVER_NYLON");
    p.Persian = t("PERSIAN");
    p.PersianHat = t("PERSIAN_HAT");
    p.Pink = t("PINK");
    p.Siamese = t("SIAMESE");
    p.Spider = t("WHITE_SPIDER");
    p.MANEKI_NEKO2 = t("MANEKI_NEKO2");
    p.PINK_BURGER = t("PINK_BURGER");
    p.BOOM = t("BOOM");
    p.BOOM_SKIN = t("BOOM_SKIN");
    p.ELECTRIC_SKIN = t("ELECTRIC_SKIN");
    p.GREY_SKIN = t("GREY_SKIN");
    p.SIAMESE_SKIN = t("SIAMESE_SKIN");
    p.BLACK_SKIN = t("BLACK_SKIN");
    return p;
}
