#pragma once
// Widgets as models: the game sets their fields; the backend draws them.
// A widget's rectangle is its node's size (pivot at the centre); when an image's node has
// no size, the picture's natural size is used.

#include <functional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/Node.h"

namespace engine {

class Camera;

// Something drawn with a colour, optionally a hit target for the pointer.
class Graphic : public Component {
public:
    Graphic() { AddTraits(kGraphic); }
    Color color{1, 1, 1, 1};
    MaterialRef material;  // null: the default material
    bool raycastTarget = true;
    // Set by a Button: pressed and disabled looks multiply the colour.
    Color tint{1, 1, 1, 1};

    Vec2 RectSize() const;
    virtual Vec2 NaturalSize() const { return {}; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() { AddTraits(kImage); }
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, with a fill method
    bool fillFromEnd = false;  // horizontal: fill from the right; radial: counter-clockwise
    bool preserveAspect = false;

    void SetNativeSize();
    Vec2 NaturalSize() const override;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() {
        AddTraits(kText);
        raycastTarget = false;
    }
    std::string text;
    float fontSize = 48;  // canvas units
    bool bold = true;
    TextAlign align = TextAlign::Center;
    Color outlineColor{0, 0, 0, 0};  // transparent: no outline
    float outlineWidth = 0;
    bool wrap = false;  // wrap to the rect's width
};

// Unity-style selectable button with a colour-tint transition on its target graphic. A
// shown picture also takes the desktop's looks: a light rim while the mouse hovers over it
// and a slight shrink while it is pressed (an invisible tap area takes neither).
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static constexpr float kPressedScale = 0.94f;

    bool interactable = true;
    Event<> onClick;    // press and release over the button
    Event<> onPress;    // pointer went down on it
    Event<> onRelease;  // pointer went up after pressing it
    Graphic* targetGraphic = nullptr;  // defaults to the node's Graphic
    Color pressedTint{0.82f, 0.82f, 0.82f, 1};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};
    // The hover look: an outline material the picture wears while hovered (shared).
    static MaterialRef HoverMaterial();

    void Awake() override;
    void LateUpdate() override;  // keeps the tint in step with the state
    void OnDisable() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const;

private:
    bool ShowsLooks() const;
    void Shrink(bool pressed);

    bool pressed_ = false;
    bool shrunk_ = false;
    Vec3 restScale_{1, 1, 1};
};

class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<bool> onValueChanged;
    Node* checkmark = nullptr;  // shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    void Awake() override;
    void OnPointerClick(PointerEvent& e) override;
    // Toggles in one group act as tabs: turning one on turns the others off.
    std::string group;

private:
    bool isOn_ = false;
};

class TextInput : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<const std::string&> onValueChanged;
    Text* textComponent = nullptr;  // shows the text
    std::string placeholder;
    std::size_t maxLength = 32;

    const std::string& text() const { return text_; }
    void SetText(std::string t, bool notify = true);
    void Append(const std::string& utf8);
    void Backspace();
    void OnPointerClick(PointerEvent& e) override;
    void LateUpdate() override;
    bool IsFocused() const;

private:
    std::string text_;
};

// A drawing layer: while overrideSorting is on, its subtree is drawn in sortingOrder among
// the other layers (higher on top) instead of at its place in the tree. Layers with equal
// order keep tree order. Hit-testing follows the same order.
class DrawLayer : public Component {
public:
    DrawLayer() { AddTraits(kDrawLayer); }
    bool overrideSorting = false;
    int sortingOrder = 0;
    Camera* worldCamera = nullptr;  // the camera the layer is drawn through
};

// Clips the drawing and hit-testing of its subtree to its node's rectangle.
class RectMask : public Component {
public:
    RectMask() { AddTraits(kRectMask); }
};

// Arranges the node's active children.
class LayoutGroup : public Component {
public:
    enum class Mode { Vertical, Horizontal, Grid };
    Mode mode = Mode::Vertical;
    float spacing = 0;           // vertical/horizontal: gap between children
    bool spread = false;         // vertical/horizontal: distribute children over the node's size
    bool reverse = false;        // vertical: bottom to top
    Vec2 cellSize{100, 100};     // grid
    Vec2 gridSpacing{0, 0};      // grid
    int columns = 3;             // grid: children per row, filled left to right, top to bottom

    void Awake() override { Apply(); }
    void OnTransformChildrenChanged() override { Apply(); }
    void Apply();
};

}  // namespace engine
