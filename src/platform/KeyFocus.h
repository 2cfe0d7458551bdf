#pragma once
// Keyboard play: the arrow keys move a focus ring between the widgets a press could reach
// now (buttons and toggles not covered by a popup's veil or cut off by a mask), Enter or
// Space presses the one in the ring through the same input path as a pointer press at its
// centre. The ring is two frames of plain bars (dark outside, light inside) drawn above the
// screens, so every backend draws it as it draws any picture. It shows once a key is used
// and goes away at the next press of a pointer, so a pointer player never sees it.

#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"

namespace engine {

class Image;

class KeyFocus : public Component {
public:
    int sortingOrder = 28000;  // above every screen, under the advertisements' overlays
    float margin = 12;         // between the widget's rectangle and the ring
    float outerWidth = 9;
    float innerWidth = 5;
    Color outer{0.26f, 0.14f, 0.09f, 1};  // the game's warm ink
    Color inner{1, 0.92f, 0.45f, 1};      // warm yellow, seen on light and dark screens

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // The widget in the ring (null when none), and whether the ring is on screen.
    Node* focused() const;
    bool ringShown() const;
    // Every widget a press could reach now, in tree order.
    std::vector<Node*> Candidates() const;

private:
    bool Reachable(Node* n) const;
    Vec2 ScreenCentre(const Node* n) const;
    void MoveFocus(Vec2 direction);
    void PressFocused();
    void PlaceRing(Node* target);

    Ref<Node> focus_;
    Node* ring_ = nullptr;
    std::vector<Image*> bars_;  // outer top, bottom, left, right; then the inner four
    bool active_ = false;
    int pressesSeen_ = 0;
    int ownPresses_ = 0;  // presses queued for the ring's widget, not yet dispatched
};

}  // namespace engine
