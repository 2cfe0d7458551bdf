/*
 * Queued events are routed once per frame: Dispatch takes the whole queue and handles it in order,
 * hit-testing the pointer against the draw order and looking up the ancestors for a handler. A
 * press stores its down, click and drag targets in press_, and the moves and the release that
 * follow use those rather than what lies under the pointer by then. Targets are kept as Refs and
 * checked again before each call, since a handler may remove or disable them. Keys and text go to
 * the focused text input, and key state is kept for polling during the frame.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace engine {
namespace {

// Without a main camera the world's origin is the middle of the canvas: on 1080 x 1920, screen
// (540, 960) becomes (0, 0).
Vec3 ScreenToWorld(Vec2 screen) {
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {screen.x - kCanvasWidth / 2, screen.y - kCanvasHeight / 2, 0};
}

// The nearest active component of type H on `n` or its ancestors.
template <class H>
Component* FindHandler(Node* n) {
    // Inactive nodes and components not yet awake are passed over, and the search goes on upwards.
    for (; n; n = n->parent()) {
        if (!n->activeInHierarchy()) continue;
        for (const auto& c : n->components()) {
            if (c->IsAwake() && dynamic_cast<H*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

// Turns a stored target back into its handler interface at the moment of use: null when the object
// is gone, is not active or doesn't implement H, so callers simply skip the call.
template <class H>
H* As(const Ref<Object>& r) {
    Object* o = r.Get();
    if (!o) return nullptr;
    auto* c = dynamic_cast<Component*>(o);
    if (!c || !c->IsActive()) return nullptr;
    return dynamic_cast<H*>(o);
}

}  // namespace

namespace {
// Grows `area` over the subtree, leaving out inactive branches. A graphic counts only when its
// nearest click handler sits on `widget` itself, so a button nested inside another adds nothing to
// the outer one's area.
void AddTapAreas(Node& n, const Node& widget, Rect& area) {
    if (!n.activeInHierarchy()) return;
    for (const auto& c : n.components()) {
        if (!(c->traits() & Component::kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        const Vec2 size = g->RectSize();
        if (!g->raycastTarget || size.x <= 0 || size.y <= 0) continue;
        Component* handler = FindHandler<IPointerClickHandler>(&n);
        if (!handler || handler->node() != &widget) continue;
        const Rect r = WorldRect(n, size);
        // A width of zero means nothing has been gathered yet; joining with that empty rectangle
        // would pull the area towards the world's origin.
        if (area.w <= 0) {
            area = r;
        } else {
            // The far edges are taken before x and y move, as they depend on the old ones. Joining
            // x 0, width 10 with x 5, width 20 gives a far edge of 25, so x 0, width 25.
            const float x1 = std::max(area.x + area.w, r.x + r.w), y1 = std::max(area.y + area.h, r.y + r.h);
            area.x = std::min(area.x, r.x);
            area.y = std::min(area.y, r.y);
            area.w = x1 - area.x;
            area.h = y1 - area.y;
        }
    }
    for (const auto& child : n.children()) AddTapAreas(*child, widget, area);
}
}  // namespace

Rect TapArea(Node& widget) {
    Rect area{0, 0, 0, 0};
    AddTapAreas(widget, widget, area);
    return area;
}

void Input::QueuePointerDown(Vec2 screen, int pointerId) { queue_.push_back({Raw::Down, screen, pointerId}); }
void Input::QueuePointerMove(Vec2 screen, int pointerId) { queue_.push_back({Raw::Move, screen, pointerId}); }
void Input::QueuePointerUp(Vec2 screen, int pointerId) { queue_.push_back({Raw::Up, screen, pointerId}); }
void Input::QueueKey(Key key, bool down) {
    Raw r{Raw::KeyEvt, {}, 0};
    r.key = key;
    r.down = down;
    queue_.push_back(r);
}
void Input::QueuePointerHover(Vec2 screen) { queue_.push_back({Raw::Hover, screen, 0}); }
void Input::QueueScroll(Vec2 screen, Vec2 delta) {
    Raw r{Raw::Scroll, screen, 0};
    r.delta = delta;
    queue_.push_back(r);
}
void Input::QueueText(std::string utf8) {
    Raw r{Raw::Text, {}, 0};
    r.text = std::move(utf8);
    queue_.push_back(std::move(r));
}

// Walks the draw order backwards, so what is drawn last is hit first.
Node* Input::HitTest(Node& root, Vec2 screen) const {
    std::vector<OrderedNode> order;
    CollectDrawOrder(root, order);
    Vec3 w = ScreenToWorld(screen);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* n = it->node;
        if (!(n->componentTraits() & Component::kGraphic)) continue;
        // The clip is compared in world units, before the node's own transform comes into play.
        if (it->clip && !it->clip->Contains({w.x, w.y})) continue;
        for (const auto& c : n->components()) {
            if (!(c->traits() & Component::kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->raycastTarget) continue;
            Vec2 size = g->RectSize();
            if (size.x <= 0 || size.y <= 0) continue;
            // Testing in the node's local space makes rotation and scale count. The rectangle is
            // centred on the node, so a width of 100 accepts local x from -50 to 50, edges
            // included.
            Vec3 local = n->InverseTransformPoint(w);
            if (std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2) return n;
        }
    }
    return nullptr;
}

void Input::Dispatch(Node& root) {
    // Clearing here makes KeyDown hold for one frame only.
    downThisFrame_.clear();
    // Events queued by handlers run next frame.
    std::vector<Raw> events;
    events.swap(queue_);
    for (const Raw& r : events) {
        switch (r.kind) {
            case Raw::Down: OnDown(root, r); break;
            case Raw::Move: OnMove(root, r); break;
            case Raw::Up: OnUp(root, r); break;
            case Raw::KeyEvt: OnKey(r); break;
            case Raw::Text: OnText(r); break;
            case Raw::Hover:
                pointer_ = r.pos;
                // Nothing is hovered while a press is under way.
                hovered_ = press_.active ? nullptr : HitTest(root, r.pos);
                break;
            case Raw::Scroll:
                if (Node* hit = HitTest(root, r.pos)) {
                    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(hit))) {
                        PointerEvent e;
                        e.position = e.pressPosition = r.pos;
                        h->OnScroll(e, r.delta);
                    }
                }
                break;
        }
    }
}

void Input::OnDown(Node& root, const Raw& r) {
    // One press at a time: a second down first releases the earlier one at its last position, so
    // its handlers still get their up.
    if (press_.active) OnUp(root, {Raw::Up, press_.ev.position, press_.ev.pointerId});
    pointer_ = r.pos;
    held_ = true;
    ++pressCount_;
    press_ = {};
    press_.active = true;
    press_.ev.position = r.pos;
    press_.ev.pressPosition = r.pos;
    press_.ev.pointerId = r.id;
    Node* hit = HitTest(root, r.pos);
    press_.hitNode = hit;
    // A press anywhere else ends text entry.
    if (TextInput* f = focused(); f && (!hit || !hit->IsChildOf(f->node()) ) && hit != f->node()) SetFocus(nullptr);
    if (!hit) return;
    // The three targets are sought separately and may be different nodes, such as a button inside
    // a list that drags.
    Component* down = FindHandler<IPointerDownHandler>(hit);
    Component* click = FindHandler<IPointerClickHandler>(hit);
    Component* drag = FindHandler<IDragHandler>(hit);
    press_.downTarget = down;
    press_.clickTarget = click;
    press_.dragTarget = drag;
    // The handler gets the stored event itself, so what it changes there, such as
    // eligibleForClick, lasts until the release.
    if (down) dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(press_.ev);
}

void Input::OnMove(Node& root, const Raw& r) {
    (void)root;
    Vec2 prev = pointer_;
    pointer_ = r.pos;
    if (!press_.active) return;
    press_.ev.delta = r.pos - prev;
    press_.ev.position = r.pos;
    auto* drag = As<IDragHandler>(press_.dragTarget);
    // Without a drag handler the press stays eligible for a click however far it moves.
    if (!drag) return;
    if (!press_.ev.dragging) {
        // Measured from where the press began, not from the last move: steps of 12 and then 9 in
        // one direction make 21 and start the drag at the second.
        if ((r.pos - press_.ev.pressPosition).Length() < kDragThreshold) return;
        press_.ev.dragging = true;
        press_.ev.eligibleForClick = false;
        if (auto* begin = As<IBeginDragHandler>(press_.dragTarget)) begin->OnBeginDrag(press_.ev);
    }
    drag->OnDrag(press_.ev);
}

void Input::OnUp(Node& root, const Raw& r) {
    pointer_ = r.pos;
    held_ = false;
    if (!press_.active) return;
    press_.ev.delta = r.pos - press_.ev.position;
    press_.ev.position = r.pos;
    // The press is copied and cleared before any handler runs, so a handler finds no press active.
    // The order is up, click, end of drag.
    Press p = press_;
    press_ = {};
    if (auto* up = As<IPointerUpHandler>(p.downTarget)) up->OnPointerUp(p.ev);
    if (p.ev.eligibleForClick && p.clickTarget) {
        // Tested after OnPointerUp, so it sees what that handler changed. The click needs the same
        // handler under the release, though the graphic hit may be another child of it.
        Node* hit = HitTest(root, r.pos);
        Component* nowClick = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        if (nowClick && nowClick == p.clickTarget.Get()) {
            if (auto* click = As<IPointerClickHandler>(p.clickTarget)) click->OnPointerClick(p.ev);
        }
    }
    if (p.ev.dragging) {
        if (auto* end = As<IEndDragHandler>(p.dragTarget)) end->OnEndDrag(p.ev);
    }
}

void Input::OnKey(const Raw& r) {
    auto it = std::find(held_keys_.begin(), held_keys_.end(), r.key);
    if (r.down) {
        // A repeated down is held once but counts as pressed again this frame; an up for a key not
        // held is ignored.
        if (it == held_keys_.end()) held_keys_.push_back(r.key);
        downThisFrame_.push_back(r.key);
        if (TextInput* f = focused()) {
            if (r.key == Key::Backspace) f->Backspace();
            if (r.key == Key::Enter || r.key == Key::Escape) SetFocus(nullptr);
        }
    } else if (it != held_keys_.end()) {
        held_keys_.erase(it);
    }
}

void Input::OnText(const Raw& r) {
    if (TextInput* f = focused()) f->Append(r.text);
}

// A key pressed and released within one dispatch is still reported here, while KeyHeld already
// says no.
bool Input::KeyDown(Key key) const {
    return std::find(downThisFrame_.begin(), downThisFrame_.end(), key) != downThisFrame_.end();
}
bool Input::KeyHeld(Key key) const { return std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end(); }

// A focused input that is gone or inactive counts as no focus, so keys and text pass it by.
TextInput* Input::focused() const {
    auto* t = dynamic_cast<TextInput*>(focus_.Get());
    return (t && t->IsActive()) ? t : nullptr;
}
void Input::SetFocus(TextInput* input) { focus_ = input; }

bool Input::GetKeyDown(Key key) { return Engine::Current().input().KeyDown(key); }
bool Input::GetKey(Key key) { return Engine::Current().input().KeyHeld(key); }
Vec2 Input::PointerPosition() { return Engine::Current().input().pointerPosition(); }
bool Input::PointerHeld() { return Engine::Current().input().pointerHeld(); }

}  // namespace engine
