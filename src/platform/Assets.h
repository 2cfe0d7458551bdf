#pragma once
// Asset handles: pictures (SVG, from a file under assets/ or made in code), materials and
// text files. Handles are shared pointers; null means "none".

#include <memory>
#include <string>

#include "platform/Math.h"

namespace engine {

struct SpriteAsset {
    std::string name;     // resource name, for logs and caches
    std::string path;     // SVG file (absolute), or empty when svgText is set
    std::string svgText;  // SVG source made in code
    Vec2 size;            // natural size in canvas units (the SVG's width and height)
};
using Sprite = std::shared_ptr<const SpriteAsset>;

enum class MaterialKind { Default, Outline, Greyed };

struct Material {
    std::string name;
    MaterialKind kind = MaterialKind::Default;
    Color outlineColor{1, 1, 1, 1};
    float outlineWidth = 10;  // canvas units
};
using MaterialRef = std::shared_ptr<const Material>;

struct TextAsset {
    std::string path;
    std::string text;
};

}  // namespace engine
