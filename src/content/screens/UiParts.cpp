/*
 * Builds small pieces of a screen as child nodes under a given node, PictureButton on top of
 * Picture and Caption on top of Label, while ScreenLayer sizes and equips the given root itself.
 */
#include "content/screens/UiParts.h"

using namespace engine;

namespace ui {

Image* Picture(Node* parent, const char* name, const std::string& art, Vec3 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(art);
    // A plain picture lets presses through to what lies under it; PictureButton turns this on
    // again.
    img->raycastTarget = false;
    return img;
}

Text* Label(Node* parent, const char* name, std::string text, Vec3 pos, Vec2 size, float fontSize, Color color) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* t = n->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Text* Caption(Node* parent, const char* name, std::string text, Vec3 pos, Vec2 size, float fontSize) {
    Text* t = Label(parent, name, std::move(text), pos, size, fontSize, kWhite);
    t->outlineColor = kInk;
    // The outline steps up with the letters: size 50 and above gets 5, size 49 gets 4.
    t->outlineWidth = fontSize >= 50 ? 5.f : 4.f;
    return t;
}

Button* PictureButton(Node* parent, const char* name, const std::string& art, Vec3 pos, Vec2 size) {
    Image* img = Picture(parent, name, art, pos, size);
    img->raycastTarget = true;
    auto* b = img->node()->AddComponent<Button>();
    b->targetGraphic = img;
    return b;
}

void HitArea(Node* widget, Vec2 size, Vec3 at) {
    Node* n = Node::Create("HitArea", widget);
    n->SetLocalPosition(at);
    n->SetSize(size);
    // Alpha 0 hides the image but leaves the node its area; unlike Picture, this keeps
    // raycastTarget as Image sets it.
    n->AddComponent<Image>()->color = Color{1, 1, 1, 0};
}

void Veil(Node* root, float alpha) {
    Node* n = Node::Create("Veil", root);
    n->SetSize({kCanvasWidth, kCanvasHeight});
    n->AddComponent<Image>()->color = Color{0.09f, 0.05f, 0.04f, alpha};
}

DrawLayer* ScreenLayer(Node& root, int order) {
    root.SetSize({kCanvasWidth, kCanvasHeight});
    auto* layer = root.AddComponent<DrawLayer>();
    // Only a positive order overrides the sorting; 0 is stored below with the override off.
    layer->overrideSorting = order > 0;
    layer->sortingOrder = order;
    return layer;
}

}  // namespace ui
