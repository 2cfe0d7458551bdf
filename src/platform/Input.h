#pragma once
// Pointer and keyboard input. The backend (or a test) queues raw events; at the start of
// each frame they are routed by hit-testing: the top-most active graphic with raycastTarget
// under the pointer is hit, and each event goes to the nearest component on that node or
// its ancestors that handles it (down, up, click, drag). A press that becomes a drag (moved
// past the drag threshold) no longer clicks.
//
// Screen coordinates are canvas units with the origin at the bottom-left corner of the
// 1080 x 1920 canvas, y up; the backend converts window pixels to them.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class Node;
class TextInput;

struct PointerEvent {
    Vec2 position;       // current position, screen units
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event
    int pointerId = 0;
    bool dragging = false;
    bool eligibleForClick = true;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEvent& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};

// The mouse wheel over a handler (or one of its children); `delta` in wheel steps, y up
// when the wheel turns away from the player, x right.
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e, Vec2 delta) = 0;
};

// The browser page sends these by number: new keys go at the end, before Other.
enum class Key { Escape, F1, F2, F12, Enter, Backspace, Left, Right, Up, Down, Space, F11, Other };

class Input {
public:
    static constexpr float kDragThreshold = 20;  // screen units

    // ---- raw events (backend, tests)
    void QueuePointerDown(Vec2 screen, int pointerId = 0);
    void QueuePointerMove(Vec2 screen, int pointerId = 0);
    void QueuePointerUp(Vec2 screen, int pointerId = 0);
    void QueueKey(Key key, bool down);
    void QueueText(std::string utf8);
    // A mouse resting or moving over the canvas with no button held (touch never hovers).
    void QueuePointerHover(Vec2 screen);
    void QueueScroll(Vec2 screen, Vec2 delta);
    // The mouse left the window, or a finger took over: nothing is hovered.
    void ClearHover() { hovered_ = nullptr; }
    bool HasQueuedEvents() const { return !queue_.empty(); }

    // Routes the queued events; the engine calls it at the start of each frame.
    void Dispatch(Node& root);

    // The top-most node hit at a screen position, or null.
    Node* HitTest(Node& root, Vec2 screen) const;

    // ---- polling during a frame
    static bool GetKeyDown(Key key);  // pressed since the previous frame
    static bool GetKey(Key key);      // held
    static Vec2 PointerPosition();
    static bool PointerHeld();

    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    TextInput* focused() const;
    void SetFocus(TextInput* input);
    // The node the hovering mouse is over (the hit-test result), or null.
    Node* hovered() const { return hovered_.Get(); }
    // Pointer presses begun since the start, counted so that a press can be told apart
    // from one made on the player's behalf.
    int pressCount() const { return pressCount_; }

private:
    struct Raw {
        enum Kind { Down, Move, Up, KeyEvt, Text, Hover, Scroll } kind;
        Vec2 pos;
        int id = 0;
        Key key = Key::Other;
        bool down = false;
        std::string text;
        Vec2 delta{};  // a scroll's wheel steps
    };
    struct Press {
        bool active = false;
        PointerEvent ev;
        Ref<Object> downTarget;   // component that took the press
        Ref<Object> clickTarget;  // component that may get the click
        Ref<Object> dragTarget;
        Ref<Node> hitNode;
    };
    void OnDown(Node& root, const Raw& r);
    void OnMove(Node& root, const Raw& r);
    void OnUp(Node& root, const Raw& r);
    void OnKey(const Raw& r);
    void OnText(const Raw& r);

    std::vector<Raw> queue_;
    Press press_;
    Vec2 pointer_{};
    bool held_ = false;
    std::vector<Key> downThisFrame_;
    std::vector<Key> held_keys_;
    Ref<Object> focus_;
    Ref<Node> hovered_;
    int pressCount_ = 0;
};

// Where a press reaches `widget` (a button, a toggle), in world units: the rectangle around
// every active graphic of it or of its children that takes presses and hands them to it (a
// picture, or a wider area of its own round a small one). Empty when nothing does.
Rect TapArea(Node& widget);

}  // namespace engine
