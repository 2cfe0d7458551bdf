#pragma once
// The scene flattened into what a backend draws, in draw order. Order: tree order (children
// over parents, later siblings over earlier ones), except that a DrawLayer with
// overrideSorting draws its subtree in its sortingOrder among the layers. Hit-testing uses
// the same order, top-most last.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace engine {

class Node;

struct DrawCommand {
    enum class Kind { Image, Text } kind = Kind::Image;
    // Placement in world units: the centre, the size (already scaled, never negative), the
    // rotation about the depth axis and mirroring from negative scales.
    Vec2 center;
    Vec2 size;
    float rotation = 0;
    bool flipX = false;
    bool flipY = false;
    Color color;  // colour times tint
    std::optional<Rect> clip;  // world-space clip rectangle

    // Image
    Sprite sprite;
    MaterialRef material;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;

    // Text
    std::string text;
    float fontSize = 0;  // world units, scaled
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    bool wrap = false;

    const Node* node = nullptr;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    // A digest of everything drawn; equal digests draw the same picture.
    std::uint64_t Digest() const;
    void Clear() { commands.clear(); }
};

struct OrderedNode {
    Node* node;
    std::optional<Rect> clip;
};

// Active nodes in draw order with their clip rectangles.
void CollectDrawOrder(Node& root, std::vector<OrderedNode>& out);
void BuildDrawList(Node& root, DrawList& out);

// A node's rectangle in world space (axis-aligned bounds of its rotated, scaled rect).
Rect WorldRect(const Node& node, Vec2 size);

}  // namespace engine
