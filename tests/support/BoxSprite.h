#pragma once
// A plain square picture for tests that need something drawn, not what it looks like.

#include <memory>

#include "platform/Assets.h"

inline engine::Sprite BoxSprite(engine::Vec2 size = {200, 200}) {
    engine::SpriteAsset s;
    s.name = "box";
    s.svgText = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><rect width="200" height="200"/></svg>)";
    s.size = size;
    return std::make_shared<const engine::SpriteAsset>(s);
}
