/*
 * Draws a simulated full-screen ad as a node tree over the game and reports how it ended. Open
 * builds the tree, brings it to its first state with Refresh and hands it to the engine's root.
 * From then on Update refreshes the countdown and the buttons from the time left. The close
 * button, the skip button and Esc all end in Close, which destroys the tree and passes onClose
 * whether the countdown had run out.
 */
#include "services/SimAdOverlay.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyFocus.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.05f, 0.06f, 0.10f, 0.96f};
constexpr Color kPanel{0.15f, 0.17f, 0.26f, 1};
constexpr Color kAccent{0.98f, 0.76f, 0.25f, 1};
constexpr Color kGo{0.30f, 0.74f, 0.45f, 1};
constexpr Color kQuiet{0.72f, 0.75f, 0.84f, 1};

Sprite PlayBadge() {
    auto s = std::make_shared<SpriteAsset>();
    s->name = "sim-ad-play";
    s->size = {320, 320};
    s->svgText =
        "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320' viewBox='0 0 320 320'>"
        "<circle cx='160' cy='160' r='148' fill='#ffffff' fill-opacity='0.10' stroke='#ffffff' stroke-width='14'/>"
        "<path d='M128 96 L232 160 L128 224 Z' fill='#ffffff'/></svg>";
    return s;
}

Text* AddText(Node* parent, std::string name, std::string text, float size, Vec3 at, Color color) {
    Node* n = Node::Create(std::move(name), parent);
    n->SetLocalPosition(at);
    n->SetSize({900, size * 1.4f});
    auto* t = n->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    return t;
}

// The label starts in AddText's 900-wide box and is then resized to the button, so its area
// matches the button's. Corner radius is half the height, which gives fully round ends: a 130-high
// button gets radius 65 and a label of about 54.6.
Node* AddButton(Node* parent, std::string name, std::string label, Vec2 size, Vec3 at, Color color,
                std::function<void()> onClick) {
    Node* n = Node::Create(std::move(name), parent);
    n->SetLocalPosition(at);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->sprite = SimAdOverlay::RoundedRect(size.x, size.y, size.y / 2);
    img->color = color;
    n->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    AddText(n, "Label", std::move(label), size.y * 0.42f, {}, {1, 1, 1, 1})->node()->SetSize({size.x, size.y});
    return n;
}

}  // namespace

// The shape is filled white so that the colour set on the Image decides how it looks. Only the SVG
// text is rounded to whole numbers; the sprite's size keeps the exact values.
Sprite SimAdOverlay::RoundedRect(float width, float height, float radius) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = "sim-ad-rounded";
    s->size = {width, height};
    auto num = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    s->svgText = "<svg xmlns='http://www.w3.org/2000/svg' width='" + num(width) + "' height='" + num(height) +
                 "' viewBox='0 0 " + num(width) + " " + num(height) + "'><rect width='" + num(width) +
                 "' height='" + num(height) + "' rx='" + num(radius) + "' ry='" + num(radius) +
                 "' fill='#ffffff'/></svg>";
    return s;
}

// The overlay belongs to the engine's root once added there; the returned pointer does not own it.
// The button handlers hold a Ref and look it up on each press, so they do nothing when it yields
// null.
SimAdOverlay* SimAdOverlay::Open(Kind kind, std::function<void(bool)> onClose, std::function<void()> onClick) {
    auto root = std::make_unique<Node>("SimAd");
    root->SetSize({kCanvasWidth, kCanvasHeight});
    auto* layer = root->AddComponent<DrawLayer>();
    layer->overrideSorting = true;
    layer->sortingOrder = kSortingOrder;
    auto* self = root->AddComponent<SimAdOverlay>();
    self->kind_ = kind;
    self->openedAt_ = Time::realtimeSinceStartup();
    // An app-open ad has duration 0, so its countdown is over from the start and the close button
    // shows at once.
    self->duration_ = kind == Kind::Rewarded ? kRewardedSeconds : kind == Kind::Interstitial ? kInterstitialSeconds : 0;
    self->onClose_ = std::move(onClose);
    self->onClick_ = std::move(onClick);
    Node* r = root.get();

    Node* backdrop = Node::Create("SimAdBackdrop", r);
    backdrop->SetSize({kCanvasWidth, kCanvasHeight});
    backdrop->AddComponent<Image>()->color = kBackdrop;  // no picture: a solid rectangle that takes every press

    Node* panel = Node::Create("SimAdPanel", r);
    panel->SetLocalPosition({0, 40, 0});
    panel->SetSize({900, 1260});
    auto* panelImg = panel->AddComponent<Image>();
    panelImg->sprite = RoundedRect(900, 1260, 56);
    panelImg->color = kPanel;

    AddText(panel, "SimAdTitle", "Advertisement", 84, {0, 500, 0}, {1, 1, 1, 1});
    const char* what = kind == Kind::Rewarded ? "Rewarded video" : kind == Kind::Interstitial ? "Interstitial" : "App open ad";
    AddText(panel, "SimAdKind", what, 44, {0, 410, 0}, kAccent);

    Node* art = AddButton(panel, "SimAdArt", "", {320, 320}, {0, 90, 0}, {1, 1, 1, 1}, [ref = Ref<SimAdOverlay>(self)] {
        if (SimAdOverlay* o = ref.Get(); o && o->onClick_) o->onClick_();
    });
    // Replaces the rounded shape AddButton made, which at 320 by 320 with radius 160 would be a
    // plain disc.
    art->GetComponent<Image>()->sprite = PlayBadge();
    art->AddComponent<NoKeyFocus>();  // a press on the ad itself is a click on it

    AddText(panel, "SimAdNote", "Desktop ad simulator", 36, {0, -150, 0}, kQuiet);
    self->countdown_ = AddText(panel, "SimAdCountdown", "", 56, {0, -300, 0}, {1, 1, 1, 1});

    Ref<SimAdOverlay> ref(self);
    const char* closeLabel = kind == Kind::AppOpen ? "Continue to app" : "Close";
    Vec2 closeSize{kind == Kind::AppOpen ? 580.f : 460.f, 130};
    self->close_ = AddButton(panel, "SimAdClose", closeLabel, closeSize, {0, -480, 0}, kGo, [ref] {
        if (SimAdOverlay* o = ref.Get()) o->Close();
    });
    if (kind == Kind::Rewarded) {
        // Child of the root, not the panel, so it sits in the screen's top right corner: with its
        // centre 170 from the edge and a half width of 130, 40 units remain beside it. It calls
        // the same Close, but shows only before the countdown ends.
        self->skip_ = AddButton(r, "SimAdSkip", "Skip ad", {260, 96}, {kCanvasWidth / 2 - 170, kCanvasHeight / 2 - 110, 0},
                                {1, 1, 1, 0.22f}, [ref] {
                                    if (SimAdOverlay* o = ref.Get()) o->Close();
                                });
    }
    // Run before the tree joins the engine, so the close and skip buttons never appear together on
    // the first frame.
    self->Refresh();
    Engine::Current().root().AddChild(std::move(root));
    return self;
}

// Computed from the opening time on the real-time clock, not summed per frame, so slow frames do
// not stretch the countdown. Never negative.
float SimAdOverlay::Remaining() const {
    return std::max(0.f, duration_ - static_cast<float>(Time::realtimeSinceStartup() - openedAt_));
}

void SimAdOverlay::Update() {
    // Comes before the Esc test so that the test sees this frame's button state. While a rewarded
    // or interstitial countdown runs, the close button is inactive and Esc does nothing.
    Refresh();
    // Esc leaves the ad where its close control shows, as that control would.
    if (close_->activeSelf() && Input::GetKeyDown(Key::Escape)) Close();
}

void SimAdOverlay::Refresh() {
    float left = Remaining();
    bool over = left <= 0;
    // Rounded up, so 4.2 seconds left reads 5 and the last fraction reads 1; 0 is never shown
    // while time remains.
    int secs = static_cast<int>(std::ceil(left));
    switch (kind_) {
        case Kind::Rewarded: countdown_->text = over ? "Reward earned" : "Reward in " + std::to_string(secs); break;
        case Kind::Interstitial: countdown_->text = over ? "" : "Close in " + std::to_string(secs); break;
        case Kind::AppOpen: countdown_->text = "Welcome back"; break;
    }
    if (close_->activeSelf() != over) close_->SetActive(over);
    // skip_ is null except for rewarded ads. It must be active exactly while the countdown runs,
    // so being equal to `over` means it is in the wrong state and gets switched.
    if (skip_ && skip_->activeSelf() == over) skip_->SetActive(!over);
}

void SimAdOverlay::Close() {
    // Lets only the first call through, so onClose_ runs at most once even if Esc and a button
    // press both arrive.
    if (closed_) return;
    closed_ = true;
    // Read before the node is destroyed and the callback runs, so the result reflects the moment
    // of closing.
    bool completed = CountdownOver();
    node()->Destroy();
    if (onClose_) onClose_(completed);
}

}  // namespace engine
