/*
 * Builds two pieces of progress UI: the export and import row on the settings card, and the
 * separate card that shows a title and a message over a veil. AddProgressRow changes a panel that
 * is already half built, finding the background picture and the version line by node name, so it
 * has to run after both exist. The message card is registered as a template and built with empty
 * texts and switched off, leaving its parts in ProgressCard's fields for that component to use.
 */
#include "content/screens/ProgressScreens.h"

#include "content/screens/Layout.h"
#include "content/screens/UiParts.h"
#include "screens/EscapeClose.h"
#include "screens/ProgressButtons.h"
#include "screens/ProgressCard.h"
#include "screens/pfb_Settings.h"

using namespace engine;

namespace {

// What the card grows by: the row, and below it room for the Licences link's tap area.
constexpr float kRowHeight = 200;
constexpr float kRowY = -326;
constexpr Vec2 kPill{336, 108};

Button* SmallPill(Node* parent, const char* name, const char* art, float x, float y, const char* caption) {
    Button* b = ui::PictureButton(parent, name, art, {x, y, 0}, kPill);
    ui::Caption(b->node(), "Label", caption, {0, 5, 0}, {kPill.x - 36, 66}, 36);
    // The tap area keeps the pill's width so that neighbours do not overlap: two 336-wide pills at
    // -178 and 178 leave a gap of 20.
    ui::HitArea(b->node(), {kPill.x, layout::kMinTap});
    return b;
}

void BuildProgressCard(Node& root) {
    ui::ScreenLayer(root, layout::kProgressCardOrder);
    auto* card = root.AddComponent<ProgressCard>();
    root.AddComponent<EscapeClose>();
    ui::Veil(&root, 0.5f);
    // Takes the veil as the root's first child, so the veil must be made before any other child of
    // the root.
    card->Veil = root.GetChild(0)->AddComponent<Button>();
    Node* panel = Node::Create("Container", &root);
    panel->SetLocalPosition({0, 20, 0});
    ui::Picture(panel, "Panel", "art/ui/panel_small.svg", {0, 0, 0}, {800, 700});
    card->Title = ui::Caption(panel, "Title", "", {0, 281, 0}, {600, 150}, 60);
    card->Message = ui::Label(panel, "Message", "", {0, 30, 0}, {660, 300}, 36, ui::kInk);
    card->Message->bold = false;
    card->Message->wrap = true;
    card->btnOk = ui::PictureButton(panel, "btnOk", "art/ui/btn_green.svg", {0, -212, 0}, {300, 110});
    ui::Caption(card->btnOk->node(), "Label", "OK", {0, 6, 0}, {240, 70}, 52);
    ui::HitArea(card->btnOk->node(), {300, layout::kMinTap});
    card->Container = panel;
    root.SetActive(false);
}

}  // namespace

// Not repeatable: a second call would grow the card again. For the 700-high card at y 20, the
// picture becomes 900 high and drops by 100, so its top stays at 350 and its bottom goes to -550;
// raising the panel to 120 then centres the card on 20 again.
void AddProgressRow(pfb_Settings* settings, Node* panel) {
    // The card grows downwards: its picture is a taller one, lowered, and the whole card rises
    // by half the row so that it stays centred; the version line moves to the new bottom.
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        Node* n = panel->GetChild(i);
        if (n->name() == "Panel") {
            n->GetComponent<Image>()->sprite = Resources::LoadSprite("art/ui/panel_settings.svg");
            n->SetSize({n->size().x, n->size().y + kRowHeight});
            n->SetLocalPosition(n->localPosition() + Vec3{0, -kRowHeight / 2, 0});
        } else if (n->name() == "Version") {
            n->SetLocalPosition(n->localPosition() + Vec3{0, -kRowHeight, 0});
        }
    }
    panel->SetLocalPosition(panel->localPosition() + Vec3{0, kRowHeight / 2, 0});
    Node* row = Node::Create("ProgressRow", panel);
    row->SetLocalPosition({0, kRowY, 0});
    auto* buttons = row->AddComponent<ProgressButtons>();
    buttons->Settings = settings;
    buttons->btnExport = SmallPill(row, "btnExport", "art/ui/btn_orange.svg", -178, 0, "Export progress");
    buttons->btnImport = SmallPill(row, "btnImport", "art/ui/btn_green.svg", 178, 0, "Import progress");
}

void RegisterProgressScreens() {
    Engine::Current().resources().RegisterTemplate("ProgressCard", BuildProgressCard);
}
