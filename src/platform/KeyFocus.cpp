#include "platform/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace engine {

namespace {

// The pressable widget a node is, if any: a button or a toggle that takes presses now.
bool Pressable(const Node& n) {
    if (const auto* b = n.GetComponent<Button>()) return b->interactable && b->IsAwake();
    if (const auto* t = n.GetComponent<Toggle>()) return t->interactable && t->IsAwake();
    return false;
}

Vec2 SizeOf(const Node& n) {
    const auto* g = n.GetComponent<Graphic>();
    return g ? g->RectSize() : n.size();
}

}  // namespace

void KeyFocus::Awake() {
    ring_ = Node::Create("FocusRing", node());
    auto* layer = ring_->AddComponent<DrawLayer>();
    layer->overrideSorting = true;
    layer->sortingOrder = sortingOrder;
    for (int i = 0; i < 8; ++i) {
        auto* img = Node::Create(i < 4 ? "Outer" : "Inner", ring_)->AddComponent<Image>();
        img->color = i < 4 ? outer : inner;
        img->raycastTarget = false;  // the ring never takes a press
        bars_.push_back(img);
    }
    ring_->SetActive(false);
}

Node* KeyFocus::focused() const { return focus_.Get(); }

bool KeyFocus::ringShown() const { return ring_ && ring_->activeSelf(); }

Vec2 KeyFocus::ScreenCentre(const Node* n) const {
    const Vec3 w = n->position();
    if (Camera* cam = Camera::main()) {
        const Vec3 s = cam->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    return {w.x + kCanvasWidth / 2, w.y + kCanvasHeight / 2};
}

bool KeyFocus::Reachable(Node* n) const {
    if (!n || !n->activeInHierarchy() || !Pressable(*n)) return false;
    for (const Node* p = n; p; p = p->parent()) {
        if (p->GetComponent<NoKeyFocus>()) return false;
    }
    const Vec2 size = SizeOf(*n);
    if (size.x <= 0 || size.y <= 0) return false;
    // A press at its centre must reach it: not a veil over it, nor a mask cutting it off,
    // nor another pressable widget on top.
    Node* hit = Engine::Current().input().HitTest(Engine::Current().root(), ScreenCentre(n));
    for (Node* p = hit; p; p = p->parent()) {
        if (p == n) return true;
        if (Pressable(*p)) return false;
    }
    return false;
}

std::vector<Node*> KeyFocus::Candidates() const {
    std::vector<Node*> out;
    Node& root = Engine::Current().root();
    for (Button* b : root.GetComponentsInChildren<Button>()) {
        if (Reachable(b->node())) out.push_back(b->node());
    }
    for (Toggle* t : root.GetComponentsInChildren<Toggle>()) {
        if (Reachable(t->node())) out.push_back(t->node());
    }
    // Reading order: rows from the top (the highest centre first), each row from the left.
    std::vector<std::pair<Vec2, Node*>> at;
    at.reserve(out.size());
    for (Node* n : out) at.emplace_back(ScreenCentre(n), n);
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    std::vector<int> row(at.size(), 0);
    for (std::size_t i = 1; i < at.size(); ++i) {
        // A row goes on while each centre is within the slack of the row's first one.
        std::size_t first = i - 1;
        while (first > 0 && row[first - 1] == row[i - 1]) --first;
        row[i] = at[first].first.y - at[i].first.y <= kRowSlack ? row[i - 1] : row[i - 1] + 1;
    }
    std::vector<std::size_t> order(at.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return row[a] != row[b] ? row[a] < row[b] : at[a].first.x < at[b].first.x;
    });
    out.clear();
    for (std::size_t i : order) out.push_back(at[i].second);
    return out;
}

void KeyFocus::MoveFocus(Vec2 direction) {
    const std::vector<Node*> all = Candidates();
    if (all.empty()) return;
    Node* from = focus_.Get();
    auto it = from ? std::find(all.begin(), all.end(), from) : all.end();
    if (it == all.end()) {
        // A first key (or a popup opened over the old one): start nearest the middle.
        Node* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (Node* n : all) {
            const float d = (ScreenCentre(n) - Vec2{kCanvasWidth / 2, kCanvasHeight / 2}).Length();
            if (d < bestDistance) best = n, bestDistance = d;
        }
        focus_ = best;
        return;
    }
    if (direction.x != 0) {  // the next or the previous one in reading order; none past the ends
        if (direction.x > 0 && it + 1 != all.end()) focus_ = *(it + 1);
        if (direction.x < 0 && it != all.begin()) focus_ = *(it - 1);
        return;
    }
    if (direction.y == 0) return;
    // The nearest one across in the next row up or down.
    const Vec2 c = ScreenCentre(from);
    float rowY = 0;
    bool found = false;
    for (Node* n : all) {
        const float y = ScreenCentre(n).y;
        const float ahead = (y - c.y) * direction.y;
        if (ahead <= kRowSlack) continue;
        if (!found || std::abs(y - c.y) < std::abs(rowY - c.y)) rowY = y, found = true;
    }
    if (!found) return;
    Node* best = nullptr;
    float bestAside = std::numeric_limits<float>::max();
    for (Node* n : all) {
        const Vec2 p = ScreenCentre(n);
        if (std::abs(p.y - rowY) > kRowSlack || (p.y - c.y) * direction.y <= kRowSlack) continue;
        const float aside = std::abs(p.x - c.x) + std::abs(p.y - rowY);
        if (aside < bestAside) best = n, bestAside = aside;
    }
    if (best) focus_ = best;
}

void KeyFocus::PressFocused() {
    Node* n = focus_.Get();
    if (!n || !Reachable(n)) {
        MoveFocus({0, 0});  // nothing in the ring yet: the first key only shows it
        return;
    }
    Input& input = Engine::Current().input();
    const Vec2 p = ScreenCentre(n);
    input.QueuePointerDown(p);
    input.QueuePointerUp(p);
    ++ownPresses_;
}

void KeyFocus::Update() {
    Input& input = Engine::Current().input();
    // A pointer press of the player's own puts the ring away.
    const int presses = input.pressCount() - pressesSeen_;
    pressesSeen_ = input.pressCount();
    if (presses > ownPresses_) active_ = false;
    ownPresses_ = presses >= ownPresses_ ? 0 : ownPresses_ - presses;

    if (input.focused()) return;  // typing into a text field
    struct Arrow {
        Key key;
        Vec2 direction;
    };
    for (const Arrow& a : {Arrow{Key::Left, {-1, 0}}, Arrow{Key::Right, {1, 0}}, Arrow{Key::Up, {0, 1}},
                           Arrow{Key::Down, {0, -1}}}) {
        if (!input.KeyDown(a.key)) continue;
        // The first key only shows the ring: where it was, or in the middle.
        MoveFocus(active_ ? a.direction : Vec2{0, 0});
        active_ = true;
    }
    if (input.KeyDown(Key::Enter) || input.KeyDown(Key::Space)) {
        if (active_) {
            PressFocused();
        } else {
            MoveFocus({0, 0});
        }
        active_ = true;
    }
}

void KeyFocus::LateUpdate() {
    Node* target = focus_.Get();
    const bool show = active_ && target && Reachable(target);
    if (ring_->activeSelf() != show) ring_->SetActive(show);
    if (show) PlaceRing(target);
}

void KeyFocus::PlaceRing(Node* target) {
    const Rect r = WorldRect(*target, SizeOf(*target));
    const Vec2 c = r.Center();
    ring_->SetPosition({c.x, c.y, 0});
    ring_->SetLocalScale({1, 1, 1});
    // Bars in the ring's own units (it stands unscaled at the widget's centre).
    const float w = r.w + 2 * margin, h = r.h + 2 * margin;
    auto frame = [&](int first, float width, float inset) {
        const float fw = w - 2 * inset, fh = h - 2 * inset;
        const Vec3 at[4] = {{0, fh / 2 - width / 2, 0}, {0, -fh / 2 + width / 2, 0}, {-fw / 2 + width / 2, 0, 0},
                            {fw / 2 - width / 2, 0, 0}};
        const Vec2 size[4] = {{fw, width}, {fw, width}, {width, fh}, {width, fh}};
        for (int i = 0; i < 4; ++i) {
            Node* bar = bars_[static_cast<std::size_t>(first + i)]->node();
            bar->SetLocalPosition(at[i]);
            bar->SetSize(size[i]);
        }
    };
    frame(0, outerWidth, 0);
    frame(4, innerWidth, outerWidth);
}

}  // namespace engine
