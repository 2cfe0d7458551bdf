#pragma once
// Cat kinds and wall columns. The numbers are stored in level files and skin state, so each
// name keeps exactly its number; NULL_ (19) marks an empty seat everywhere. (The kind is
// called NULL in the game's data; C++ reserves that name for its null-pointer macro.)

#include <array>
#include <cstdint>
#include <string_view>

#include "common/EnumUtil.h"


enum class TYPE_CAT : std::int32_t {
    CALICO_BERRY = 0,
    BLACK = 1,
    CALICO = 3,
    CLEVER = 4,
    DAIRY_HAT = 5,
    ELECTRIC = 6,
    GREY = 8,
    KITSUNE = 9,
    KITSUNEMASK = 10,
    MANEKI_NEKO = 11,
    CLEVER_NYLON = 12,
    PERSIAN = 13,
    PERSIAN_HAT = 14,
    PINK = 15,
    SIAMESE = 16,
    WHITE_SPIDER = 17,
    NULL_ = 19,
    MANEKI_NEKO2 = 23,
    PINK_BURGER = 24,
    BOOM = 25,
    BOOM_SKIN = 26,
    ELECTRIC_SKIN = 27,
    GREY_SKIN = 29,
    SIAMESE_SKIN = 32,
    BLACK_SKIN = 34,
};

enum class TYPE_WALL : std::int32_t { LEFT = 0, RIGHT = 1 };

template <>
struct EnumTraits<TYPE_CAT> {
    static constexpr std::array values{
        TYPE_CAT::CALICO_BERRY, TYPE_CAT::BLACK,        TYPE_CAT::CALICO,        TYPE_CAT::CLEVER,
        TYPE_CAT::DAIRY_HAT,    TYPE_CAT::ELECTRIC,     TYPE_CAT::GREY,          TYPE_CAT::KITSUNE,
        TYPE_CAT::KITSUNEMASK,  TYPE_CAT::MANEKI_NEKO,  TYPE_CAT::CLEVER_NYLON,  TYPE_CAT::PERSIAN,
        TYPE_CAT::PERSIAN_HAT,  TYPE_CAT::PINK,         TYPE_CAT::SIAMESE,       TYPE_CAT::WHITE_SPIDER,
        TYPE_CAT::NULL_,        TYPE_CAT::MANEKI_NEKO2, TYPE_CAT::PINK_BURGER,   TYPE_CAT::BOOM,
        TYPE_CAT::BOOM_SKIN,    TYPE_CAT::ELECTRIC_SKIN, TYPE_CAT::GREY_SKIN,    TYPE_CAT::SIAMESE_SKIN,
        TYPE_CAT::BLACK_SKIN,
    };
    static constexpr std::array<std::string_view, 25> names{
        "CALICO_BERRY", "BLACK",        "CALICO",      "CLEVER",      "DAIRY_HAT",     "ELECTRIC",  "GREY",
        "KITSUNE",      "KITSUNEMASK",  "MANEKI_NEKO", "CLEVER_NYLON", "PERSIAN",      "PERSIAN_HAT", "PINK",
        "SIAMESE",      "WHITE_SPIDER", "NULL",        "MANEKI_NEKO2", "PINK_BURGER",  "BOOM",      "BOOM_SKIN",
        "ELECTRIC_SKIN", "GREY_SKIN",   "SIAMESE_SKIN", "BLACK_SKIN",
    };
};

template <>
struct EnumTraits<TYPE_WALL> {
    static constexpr std::array values{TYPE_WALL::LEFT, TYPE_WALL::RIGHT};
    static constexpr std::array<std::string_view, 2> names{"LEFT", "RIGHT"};
};

constexpr std::int32_t ToInt(TYPE_CAT t) { return static_cast<std::int32_t>(t); }
constexpr TYPE_CAT ToTypeCat(std::int32_t n) { return static_cast<TYPE_CAT>(n); }
