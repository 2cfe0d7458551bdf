/*
 * Builds a banner strip out of engine widgets and hangs it under the scene root. The strip is one
 * pressable black bar with an "Ad" badge at its left and a label in the middle; the caller gets
 * the component, while the scene owns the nodes.
 */
#include "services/SimBannerStrip.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/KeyFocus.h"
#include "platform/Widgets.h"
#include "services/SimAdOverlay.h"

namespace engine {

SimBannerStrip* SimBannerStrip::Create(std::string label, bool atTop, std::function<void()> onClick) {
    auto root = std::make_unique<Node>("SimBanner");
    // Moves the strip's centre from the middle of the canvas to half a strip inside the edge. On a
    // canvas 1920 high, (1920 - 150) / 2 = 885, so at the top the strip spans 810 to 960.
    float y = (kCanvasHeight - kHeight) / 2 * (atTop ? 1 : -1);
    root->SetLocalPosition({0, y, 0});
    root->SetSize({kCanvasWidth, kHeight});
    auto* layer = root->AddComponent<DrawLayer>();
    layer->overrideSorting = true;
    // 29000 is below the 30000 of the full-screen overlay, so an open ad covers the banner.
    layer->sortingOrder = kSortingOrder;
    auto* self = root->AddComponent<SimBannerStrip>();
    self->background_ = root->AddComponent<Image>();
    self->background_->color = {0, 0, 0, 1};
    root->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    root->AddComponent<NoKeyFocus>();  // the keyboard's ring never counts as a click on the ad

    Node* badge = Node::Create("Badge", root.get());
    // The centre is 80 from the left edge, so the badge of width 84 spans 38 to 122.
    badge->SetLocalPosition({-kCanvasWidth / 2 + 80, 0, 0});
    badge->SetSize({84, 56});
    auto* badgeImg = badge->AddComponent<Image>();
    badgeImg->sprite = SimAdOverlay::RoundedRect(84, 56, 12);
    badgeImg->color = {0.98f, 0.76f, 0.25f, 1};
    // Lets a press on the badge reach the button of the strip behind it.
    badgeImg->raycastTarget = false;
    Node* badgeText = Node::Create("Label", badge);
    badgeText->SetSize({84, 56});
    auto* bt = badgeText->AddComponent<Text>();
    bt->text = "Ad";
    bt->fontSize = 34;
    bt->color = {0.1f, 0.1f, 0.12f, 1};

    Node* text = Node::Create("Label", root.get());
    // Leaves 120 free on either side, so the label stays centred beside the badge.
    text->SetSize({kCanvasWidth - 240, kHeight});
    auto* t = text->AddComponent<Text>();
    t->text = std::move(label);
    t->fontSize = 40;
    t->color = {0.85f, 0.87f, 0.93f, 1};

    // Ownership passes to the scene here; self stays valid because the node itself does not move,
    // only the pointer that owns it.
    Engine::Current().root().AddChild(std::move(root));
    return self;
}

void SimBannerStrip::SetBackground(Color color) {
    if (background_) background_->color = color;
}

}  // namespace engine
