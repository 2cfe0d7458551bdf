#include "content/screens/PopupScreens.h"

#include "ads/AdRewardTarget.h"
#include "board/CDRotate.h"
#include "content/screens/Layout.h"
#include "content/screens/LicencesContent.h"
#include "content/screens/ProgressScreens.h"
#include "content/screens/UiParts.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/EscapeClose.h"
#include "screens/FillClip.h"
#include "screens/ItemSkin.h"
#include "screens/PageSwiper.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"

using namespace engine;
using layout::kMinTap;
using ui::Caption;
using ui::kInk;
using ui::Label;
using ui::Picture;
using ui::PictureButton;

namespace {

// ---- shop geometry (panel units; the panel is 960 x 1400 with a 190-unit header)
constexpr Vec2 kShopPanel{960, 1400};
constexpr float kTabsY = 430;
constexpr float kTabX = 290;
constexpr Vec2 kTab{270, 124};
constexpr float kZoneY = -78;            // centre of the tile pages
constexpr Vec2 kTile{252, 270};
constexpr Vec2 kTileGap{30, 18};
constexpr Vec2 kPage{3 * kTile.x + 2 * kTileGap.x, 3 * kTile.y + 2 * kTileGap.y};
constexpr Vec2 kViewport{900, kPage.y + 14};
// The dots sit under the pages, a finger's width apart, each a tap target of its own.
constexpr float kDotsY = -590 - kZoneY;  // zone units
constexpr float kDotGap = kMinTap;
constexpr float kDot = 40;
constexpr float kShopClaimY = -608;

// A popup panel with its title band and a close control on its top-right corner.
template <class Screen>
Screen* PanelPopup(Node& root, int order, const char* title, const char* panelArt, Vec2 panelSize, float headerHeight) {
    ui::ScreenLayer(root, order);
    auto* s = root.AddComponent<Screen>();
    root.AddComponent<EscapeClose>();
    ui::Veil(&root, 0.5f);
    Node* panel = Node::Create("Container", &root);
    panel->SetLocalPosition({0, 20, 0});
    Picture(panel, "Panel", panelArt, {0, 0, 0}, panelSize);
    const float top = panelSize.y / 2;
    Caption(panel, "Title", title, {0, top - headerHeight / 2 + 6, 0}, {panelSize.x - 200, headerHeight}, 64);
    s->Container = panel;
    s->btnClose = PictureButton(panel, "btnClose", "art/ui/close.svg", {panelSize.x / 2 - 44, top - 44, 0}, {124, 124});
    ui::HitArea(s->btnClose->node(), {kMinTap, kMinTap});
    return s;
}

// A pill button with its caption on the face.
Button* Pill(Node* parent, const char* name, const char* art, Vec3 pos, Vec2 size, const char* caption,
             float fontSize, Vec3 captionAt = {0, 7, 0}) {
    Button* b = PictureButton(parent, name, art, pos, size);
    Caption(b->node(), "Label", caption, captionAt, {size.x - 40, size.y * 0.66f}, fontSize);
    return b;
}

// The claim pill: the play mark on its left end, the caption on the rest of the face. Where no
// ad plays for the claim (no ad network), it wears no mark and the caption takes the face.
Button* ClaimPill(Node* parent, const char* name, Vec3 pos, float width, const char* caption, float fontSize) {
    const float k = width / 220;
    const bool ad = AdRewardTarget::HasAdNetwork();
    Button* b = PictureButton(parent, name, ad ? "art/ui/btn_claim.svg" : "art/ui/btn_claim_plain.svg", pos, {width, 90 * k});
    Caption(b->node(), "Label", caption, {ad ? 36 * k : 0, 4 * k, 0}, {(ad ? 140 : 180) * k, 60 * k}, fontSize);
    return b;
}

// ---------------------------------------------------------------- result

void BuildResult(Node& root) {
    ui::ScreenLayer(root, layout::kResultOrder);
    auto* r = root.AddComponent<pfb_Result>();
    ui::Veil(&root, 0.55f);
    Node* panel = Node::Create("Container", &root);
    panel->SetLocalPosition({0, 40, 0});
    Picture(panel, "Panel", "art/ui/panel_medium.svg", {0, 0, 0}, {900, 1000});
    Picture(panel, "Confetti", "art/ui/confetti.svg", {0, 330, 0}, {1080, 600});
    Picture(panel, "Ribbon", "art/ui/ribbon.svg", {0, 470, 0}, {760, 180});
    Caption(panel, "Title", "Level complete!", {0, 484, 0}, {600, 90}, 58);

    constexpr Vec3 preview{0, 150, 0};
    Picture(panel, "Burst", "art/ui/gift_burst.svg", preview, {520, 520})->node()->AddComponent<CDRotate>()->R = 14;
    Picture(panel, "Sparkle", "art/ui/sparkle.svg", {150, 290, 0}, {90, 90});
    r->PreviewZone = Node::Create("PreviewZone", panel);
    r->PreviewZone->SetLocalPosition(preview);
    // The veil: a greyed copy of the preview over the part still to go, receding from the
    // feet up as the unlock level nears.
    Node* veil = Node::Create("FilledImg", panel);
    veil->SetLocalPosition(preview);
    veil->SetSize({340, 340});
    r->FilledImg = veil->AddComponent<Image>();
    r->FilledImg->raycastTarget = false;
    r->FilledImg->color = Color{1, 1, 1, 0};  // only its fill counts
    r->FilledImg->fillMethod = FillMethod::Vertical;
    r->FilledImg->fillFromEnd = true;
    auto* clip = r->FilledImg->node()->AddComponent<FillClip>();
    clip->source = r->FilledImg;
    clip->mask = Node::Create("Mask", r->FilledImg->node());
    clip->mask->AddComponent<RectMask>();
    clip->content = Node::Create("VeiledPreviewZone", clip->mask);
    r->VeiledPreviewZone = clip->content;

    Picture(panel, "Bar", "art/ui/bar_frame.svg", {0, -70, 0}, {620, 70});
    r->ProgressFill = Picture(panel, "ProgressFill", "art/ui/bar_fill.svg", {0, -70, 0}, {600, 50});
    r->ProgressFill->fillMethod = FillMethod::Horizontal;
    r->RatioTxt = Caption(panel, "RatioTxt", "0%", {0, -68, 0}, {600, 60}, 44);

    constexpr Vec3 main{0, -235, 0};
    r->btnNextLevel = Pill(panel, "btnNextLevel", "art/ui/btn_green.svg", main, {440, 150}, "Next", 64);
    r->btnClaim = ClaimPill(panel, "btnClaim", main, 400, "Claim", 60);
    r->btnClaimFree = Pill(panel, "btnClaimFree", "art/ui/btn_orange.svg", main, {440, 150}, "Claim free", 58);
    // The skip slides in from the left edge of the card, so it shows only inside it.
    Node* lane = Node::Create("SkipLane", panel);
    lane->SetLocalPosition({0, -400, 0});
    lane->SetSize({848, kMinTap});
    lane->AddComponent<RectMask>();
    Node* skip = Node::Create("btnSkip", lane);
    skip->SetSize({360, kMinTap});
    auto* skipHit = skip->AddComponent<Image>();
    skipHit->color = Color{1, 1, 1, 0};
    r->btnSkip = skip->AddComponent<Button>();
    r->btnSkip->targetGraphic = Label(skip, "Label", "No, thanks", {0, 0, 0}, {360, 80}, 44, kInk);
    for (Button* b : {r->btnClaim, r->btnSkip, r->btnClaimFree}) b->node()->SetActive(false);
    r->Item_Undo = Resources::LoadTemplate("Item_Undo");
    root.SetActive(false);
}

void BuildItemUndo(Node& root) {
    root.SetSize({300, 300});
    auto* img = root.AddComponent<Image>();
    img->sprite = Resources::LoadSprite("art/ui/undo_item.svg");
    img->raycastTarget = false;
}

// ---------------------------------------------------------------- shop

void BuildTile(Node& root) {
    root.SetSize(kTile);
    auto* bg = root.AddComponent<Image>();
    bg->sprite = Resources::LoadSprite("art/ui/tile.svg");
    auto* b = root.AddComponent<Button>();
    b->targetGraphic = bg;
    b->disabledTint = Color{1, 1, 1, 1};  // a tile's look comes from its overlay, not the tint
    Picture(&root, "Opaque", "art/ui/tile_opaque.svg", {0, 0, 0}, kTile);
    Picture(&root, "Img", "art/cats/CALICO.svg", {0, 22, 0}, {180, 180});
    Picture(&root, "Lock", "art/ui/padlock.svg", {0, -6, 0}, {84, 84});
    Caption(&root, "Text", "UNLOCK AT LEVEL", {0, -104, 0}, {248, 40}, 21);
    Picture(&root, "SelectedImg", "art/ui/check.svg", {90, 100, 0}, {66, 66});
    // A tile on offer is claimed by a tap on most of it (its pill alone is too small a target):
    // an area round the pill that stays inside the tile as the pill pulses.
    constexpr float pillY = -100, grow = ItemSkin::kClaimPulseScale;
    constexpr float top = (kTile.y / 2 - pillY) / grow, bottom = (-kTile.y / 2 - pillY) / grow;
    Button* claim = ClaimPill(&root, "BtnClaim", {0, pillY, 0}, 200, "Claim", 34);
    ui::HitArea(claim->node(), {kTile.x / grow, top - bottom}, {0, (top + bottom) / 2, 0});
}

void BuildPage(Node& root) {
    root.SetSize(kPage);
    auto* grid = root.AddComponent<LayoutGroup>();
    grid->mode = LayoutGroup::Mode::Grid;
    // The columns, cell size and gaps add up to exactly the page size. Nine tiles fill it; a tenth
    // would start a fourth row outside the page.
    grid->columns = 3;
    grid->cellSize = kTile;
    grid->gridSpacing = kTileGap;
}

// A zone: a masked viewport, the swiped container of its pages (at rest with the page at
// -924 in view) and, with more than one page, the dots.
template <class Zone>
Zone* BuildZone(Node* panel, const char* name, int pages) {
    Node* n = Node::Create(name, panel);
    n->SetLocalPosition({0, kZoneY, 0});
    auto* zone = n->AddComponent<Zone>();
    Node* viewport = Node::Create("Viewport", n);
    viewport->SetSize(kViewport);
    viewport->AddComponent<RectMask>();
    Node* items = Node::Create("ListItemZone", viewport);
    items->SetLocalPosition({SkinZone::kPageSpacing, 0, 0});
    // Catches drags that start between tiles, wherever the pages are.
    items->SetSize({SkinZone::kPageSpacing * 3, kViewport.y});
    items->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    auto* swiper = items->AddComponent<PageSwiper>();
    swiper->totalPages = pages;
    swiper->WidthConfig = static_cast<int>(SkinZone::kPageSpacing);  // pages rest in place
    zone->ListItemZone = items;
    zone->SkinItemPref = Resources::LoadTemplate("ItemSkin");
    zone->LayoutPref = Resources::LoadTemplate("SkinPage");
    if (pages > 1) {
        Node* dots = Node::Create("Dots", n);
        dots->SetLocalPosition({0, kDotsY, 0});
        for (int i = 0; i < pages; ++i) {
            const float x = kDotGap * (static_cast<float>(i) - static_cast<float>(pages - 1) / 2);
            Image* slot = Picture(dots, "Dot", "art/ui/dot_off.svg", {x, 0, 0}, {kDot, kDot});
            Image* inner = Picture(slot->node(), "Inner", "art/ui/dot_on.svg", {0, 0, 0}, {kDot, kDot});
            inner->node()->SetActive(i == 0);
            swiper->InnerDots.push_back(inner->node());
            // A way to a page besides the swipe: the dot takes a press on an area easier to hit.
            Node* hit = Node::Create("DotButton", slot->node());
            hit->SetSize({kDotGap, kMinTap});
            hit->AddComponent<Image>()->color = Color{1, 1, 1, 0};
            hit->AddComponent<Button>()->onClick.AddListener([swiper, page = i + 1] { swiper->GoToPage(page); });
        }
    }
    return zone;
}

void BuildShop(Node& root) {
    auto* s = PanelPopup<pfb_Shop>(root, layout::kShopOrder, "Shop", "art/ui/panel_large.svg", kShopPanel, 190);
    Node* panel = s->Container;

    Node* tabs = Node::Create("Tabs", panel);
    tabs->SetLocalPosition({0, kTabsY, 0});
    const char* icons[] = {"art/ui/tab_cat.svg", "art/ui/tab_cage.svg", "art/ui/tab_bg.svg"};
    const char* names[] = {"tgToCat", "tgToCage", "tgToBG"};
    Toggle* toggles[3] = {};
    for (int i = 0; i < 3; ++i) {
        Image* tab = Picture(tabs, names[i], "art/ui/tab_off.svg", {kTabX * static_cast<float>(i - 1), 0, 0}, kTab);
        tab->raycastTarget = true;
        ui::HitArea(tab->node(), {kTab.x, kMinTap});
        Image* active = Picture(tab->node(), "Active", "art/ui/tab_on.svg", {0, 0, 0}, kTab);
        active->node()->SetActive(i == 0);
        s->ListActiveObj.push_back(active->node());
        Picture(tab->node(), "Icon", icons[i], {0, 0, 0}, {170, 110});
        toggles[i] = tab->node()->AddComponent<Toggle>();
        toggles[i]->group = "ShopTabs";
    }
    toggles[0]->SetIsOn(true, false);  // the cats' tab shows first
    s->tgToCat = toggles[0];
    s->tgToCage = toggles[1];
    s->tgToBG = toggles[2];

    s->CatZone = BuildZone<CatZone>(panel, "CatZone", CatZone::kPages);
    s->CageZone = BuildZone<CageZone>(panel, "CageZone", 1);
    s->BackgroundZone = BuildZone<BackgroundZone>(panel, "BackgroundZone", 1);
    s->CageZone->node()->SetActive(false);
    s->BackgroundZone->node()->SetActive(false);

    s->btnClaim = ClaimPill(panel, "btnClaim", {0, kShopClaimY, 0}, 300, "Claim", 48);
    ui::HitArea(s->btnClaim->node(), {300, kMinTap});
    s->btnClaim->node()->SetActive(false);
    root.SetActive(false);
}

// ---------------------------------------------------------------- settings

void BuildSettings(Node& root) {
    auto* s = PanelPopup<pfb_Settings>(root, layout::kSettingsOrder, "Settings", "art/ui/panel_small.svg", {800, 700}, 150);
    Node* panel = s->Container;
    struct Switch {
        const char* name;
        const char* on;
        const char* off;
        const char* caption;
        Button** button;
        Image** overlay;
    };
    const Switch switches[] = {
        {"btnMusic", "art/ui/icon_music.svg", "art/ui/icon_music_off.svg", "Music", &s->btnMusic, &s->MusicOff},
        {"btnSound", "art/ui/icon_sound.svg", "art/ui/icon_sound_off.svg", "Sound", &s->btnSound, &s->SoundOff},
        {"btnVibrate", "art/ui/icon_vibrate.svg", "art/ui/icon_vibrate_off.svg", "Vibrate", &s->btnVibrate,
         &s->VibrateOff},
    };
    for (int i = 0; i < 3; ++i) {
        const Switch& w = switches[i];
        const float x = 220 * static_cast<float>(i - 1);
        *w.button = PictureButton(panel, w.name, w.on, {x, 70, 0}, {150, 150});
        *w.overlay = Picture((*w.button)->node(), "Off", w.off, {0, 0, 0}, {150, 150});
        (*w.overlay)->color.a = 0;
        Label(panel, "Caption", w.caption, {x, -28, 0}, {200, 50}, 38, kInk);
    }
    // The ban-ads button: its mark and its pill press as one.
    Node* banAds = Node::Create("btnBanAds", panel);
    banAds->SetLocalPosition({0, -178, 0});
    banAds->SetSize({600, kMinTap});
    banAds->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    Picture(banAds, "Mark", "art/ui/icon_noads.svg", {-215, 0, 0}, {126, 126});
    Image* pill = Picture(banAds, "Pill", "art/ui/btn_blue.svg", {70, 0, 0}, {380, 130});
    Caption(pill->node(), "Label", "No ads", {0, 6, 0}, {340, 80}, 52);
    s->btnBanAds = banAds->AddComponent<Button>();
    s->btnBanAds->targetGraphic = pill;
    // The version in small type in the card's lower right corner, for players' reports.
    Text* version = Label(panel, "Version", "v" + Application::version(), {262, -268, 0}, {160, 36}, 24, kInk);
    version->align = TextAlign::Right;
    version->bold = false;
    version->color.a = 0.7f;
    AddProgressRow(s, panel);
    AddLicences(root, *s);
    root.SetActive(false);
}

// ---------------------------------------------------------------- gift

void BuildGetGift(Node& root) {
    ui::ScreenLayer(root, layout::kGiftOrder);
    auto* g = root.AddComponent<pfb_GetGift>();
    ui::Veil(&root, 0.6f);
    // The burst and ItemPos share the centre (0, 120), so the cat stands in the middle of the
    // rays; move them together.
    Picture(&root, "Burst", "art/ui/gift_burst.svg", {0, 120, 0}, {700, 700})->node()->AddComponent<CDRotate>()->R = 20;
    Picture(&root, "Ribbon", "art/ui/ribbon.svg", {0, 560, 0}, {760, 180});
    Caption(&root, "Title", "New cat!", {0, 574, 0}, {600, 90}, 60);
    g->ItemPos = Node::Create("ItemPos", &root);
    g->ItemPos->SetLocalPosition({0, 120, 0});
    g->btnClaim = Pill(&root, "btnClaim", "art/ui/btn_green.svg", {0, -360, 0}, {440, 150}, "Yay!", 64);
    root.SetActive(false);
}

// Does nothing when the material is already registered, so a repeated call keeps the object that
// earlier users may hold.
void EnsureLockMaterial() {
    auto& res = Engine::Current().resources();
    if (res.LoadMaterial(ItemSkin::kOpaqueMaterial)) return;
    Material m;
    m.name = ItemSkin::kOpaqueMaterial;
    m.kind = MaterialKind::Greyed;
    res.RegisterMaterial(std::make_shared<Material>(std::move(m)));
}

}  // namespace

void RegisterPopupScreens() {
    auto& res = Engine::Current().resources();
    EnsureLockMaterial();
    res.RegisterTemplate("Item_Undo", BuildItemUndo);
    res.RegisterTemplate("ItemSkin", BuildTile);
    res.RegisterTemplate("SkinPage", BuildPage);
    res.RegisterTemplate("pfb_Result", BuildResult);
    res.RegisterTemplate("pfb_Shop", BuildShop);
    res.RegisterTemplate("pfb_Settings", BuildSettings);
    RegisterProgressScreens();
    res.RegisterTemplate("pfb_GetGift", BuildGetGift);
}
