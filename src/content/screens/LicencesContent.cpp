/*
 * Builds the card that shows the game's licence texts and the small underlined link in the
 * settings panel that opens it. AddLicences makes the card first, hidden under the settings' root,
 * then adds the link to the panel and gives it the card to open. BuildCard creates the nodes and
 * hands their pointers to the LicencesCard component, which gets its documents last, once the line
 * widgets, thumb and track height are set.
 */
#include "content/screens/LicencesContent.h"

#include <cmath>

#include "LicenceTexts.h"
#include "content/screens/Layout.h"
#include "content/screens/UiParts.h"
#include "screens/EscapeClose.h"
#include "screens/LicencesCard.h"
#include "screens/ScreenHelpers.h"
#include "screens/pfb_Settings.h"

using namespace engine;

namespace {

// Card geometry, in the large panel's units (960 x 1400, a 190-unit header).
constexpr Vec2 kPanel{960, 1400};
// Centred 50 under the panel's middle, the view spans y = 430 down to -530: it starts below the
// header's edge at 510 and ends just where the page buttons' 140-unit tap areas begin (-600 + 70).
constexpr Vec2 kView{820, 960};  // from under the header's scallops to above the page buttons
constexpr Vec3 kViewAt{-20, -50, 0};
constexpr float kTrackX = 425;
constexpr float kArrowsY = -600;

Image* Fill(Node* parent, const char* name, Vec3 pos, Vec2 size, Color colour) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->color = colour;
    img->raycastTarget = false;
    return img;
}

LicencesCard* BuildCard(Node& card) {
    ui::ScreenLayer(card, layout::kLicencesOrder);
    auto* c = card.AddComponent<LicencesCard>();
    ui::Veil(&card, 0.5f);
    Node* panel = Node::Create("Container", &card);
    panel->SetLocalPosition({0, 20, 0});
    ui::Picture(panel, "Panel", "art/ui/panel_large.svg", {0, 0, 0}, kPanel);
    const float top = kPanel.y / 2;
    ui::Caption(panel, "Title", "Licences", {0, top - 95 + 6, 0}, {kPanel.x - 200, 190}, 64);
    c->btnClose = ui::PictureButton(panel, "btnClose", "art/ui/close.svg", {kPanel.x / 2 - 44, top - 44, 0}, {124, 124});
    ui::HitArea(c->btnClose->node(), {layout::kMinTap, layout::kMinTap});
    c->Container = panel;

    Node* view = Node::Create("Viewport", panel);
    view->SetLocalPosition(kViewAt);
    view->SetSize(kView);
    view->AddComponent<RectMask>();
    view->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // takes drags and the wheel between the lines
    c->Viewport = view;
    // Two more than the whole lines that fit, for the cut lines at both edges: a view 2.5 lines
    // high, scrolled by 0.75 of a line, shows parts of four.
    const int widgets = static_cast<int>(std::floor(kView.y / c->lineHeight)) + 2;
    for (int i = 0; i < widgets; ++i) {
        Text* t = ui::Label(view, "Line", "", {0, 0, 0}, {kView.x - 20, c->lineHeight}, c->fontSize, ui::kInk);
        t->align = TextAlign::Left;
        t->bold = false;
        c->LineWidgets.push_back(t);
    }

    Image* track = Fill(panel, "Track", {kTrackX, kViewAt.y, 0}, {14, kView.y}, Color::Rgb(230, 214, 196));
    c->trackHeight = kView.y;
    // A child of the track, so its y counts from the track's middle; at 120 tall it can move 420
    // either way before leaving the track.
    c->Thumb = Fill(track->node(), "Thumb", {0, 0, 0}, {14, 120}, Color::Rgb(247, 164, 64));

    c->btnUp = ui::PictureButton(panel, "btnUp", "art/ui/arrow_up.svg", {-80, kArrowsY, 0}, {100, 100});
    c->btnDown = ui::PictureButton(panel, "btnDown", "art/ui/arrow_down.svg", {80, kArrowsY, 0}, {100, 100});
    for (Button* b : {c->btnUp, c->btnDown}) ui::HitArea(b->node(), {layout::kMinTap, layout::kMinTap});

    c->SetDocuments({{"Cattery (MIT licence)", kLicenceText},
                     {"The Quicksand typeface", kFontLicenceText},
                     {"Third-party notices", kNoticesText}});
    return c;
}

}  // namespace

LicencesCard* AddLicences(Node& settingsRoot, pfb_Settings& settings) {
    Node* card = Node::Create("Licences", &settingsRoot);
    LicencesCard* c = BuildCard(*card);
    card->SetActive(false);
    if (auto* esc = settingsRoot.GetComponent<EscapeClose>()) esc->over = c;

    // In small type in the card's lower left corner, across from the version (wherever the
    // card's other rows have put it).
    Node* panel = settings.Container;
    // Kept when the panel has no child named Version; with several, the last one counts.
    float y = -268;
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        if (panel->GetChild(i)->name() == "Version") y = panel->GetChild(i)->localPosition().y;
    }
    Node* link = Node::Create("btnLicences", panel);
    link->SetLocalPosition({-250, y + 2, 0});
    link->SetSize({220, layout::kMinTap});
    // The label is only 40 units high; this invisible image takes presses over the link's full
    // 140.
    link->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    Text* label = ui::Label(link, "Label", "Licences", {0, 2, 0}, {200, 40}, 28, ui::kInk);
    label->bold = false;
    label->color.a = 0.85f;
    Fill(link, "Underline", {0, -18, 0}, {112, 3}, ui::kInk.WithAlpha(0.6f));
    auto* button = link->AddComponent<Button>();
    button->targetGraphic = label;
    // The card is held by a bare pointer, so it must live as long as this button can be pressed.
    button->onClick.AddListener([c] { c->ActiveNormalPopup(true); });
    button->onClick.AddListener([] { screen::Click(); });
    return c;
}
