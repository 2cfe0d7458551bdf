#pragma once
// Keyboard play: the arrow keys move a focus ring between the widgets a press could reach
// now (buttons and toggles not covered by a popup's veil or an advertisement, nor cut off by
// a mask), in reading order: Right and Left to the next and the previous one (row by row, top
// to bottom, each row left to right), Down and Up to the nearest one in the next row below or
// above. Enter or Space presses the one in the ring through the same input path as a pointer
// press at its centre. An advertisement's own surface (the banner, an ad's picture) is never
// in the ring: a press there counts as a click on the ad. The ring is two frames of plain bars
// (dark outside, light inside) drawn above everything, the advertisements too, so every
// backend draws it as it draws any picture. It shows once a key is used and goes away at the
// next press of a pointer, so a pointer player never sees it.

#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"

namespace engine {

class Image;

// On a widget, or on any node above it: the ring never goes there.
class NoKeyFocus : public Component {};

class KeyFocus : public Component {
public:
    int sortingOrder = 31000;  // above every screen and the advertisements' overlays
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
    // Every widget a press could reach now, in reading order.
    std::vector<Node*> Candidates() const;

private:
    bool Reachable(Node* n) const;
    Vec2 ScreenCentre(const Node* n) const;
    void MoveFocus(Vec2 direction);
    // Which row of the reading order a widget's centre is in: widgets whose centres lie
    // within kRowSlack of each other share a row.
    static constexpr float kRowSlack = 40;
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
