#include "content/screens/ScreenContent.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AppOpenAdsManager.h"
#include "board/BackgroundController.h"
#include "board/CageColumnLayout.h"
#include "board/HandTut.h"
#include "board/pfb_GamePlay.h"
#include "common/ObjectPooling.h"
#include "content/screens/Layout.h"
#include "progress/Facade.h"
#include "progress/pfb_GetGift.h"
#include "progress/pfb_Shop.h"
#include "screens/EscapeClose.h"
#include "screens/PopupText.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"

using namespace engine;

namespace {

const Color kInk = Color::Rgb(74, 44, 34);  // the art's outline brown
const Color kWhite = Color::Rgb(255, 255, 255);

Image* Picture(Node* parent, const char* name, const std::string& art, Vec3 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(art);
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

Button* PictureButton(Node* parent, const char* name, const std::string& art, Vec3 pos, Vec2 size) {
    Image* img = Picture(parent, name, art, pos, size);
    img->raycastTarget = true;
    auto* b = img->node()->AddComponent<Button>();
    b->targetGraphic = img;
    return b;
}

// A full-screen veil under a popup: it dims the board and keeps presses off it.
void Veil(Node* root, float alpha) {
    Node* n = Node::Create("Veil", root);
    n->SetSize({kCanvasWidth, kCanvasHeight});
    n->AddComponent<Image>()->color = Color{0.09f, 0.05f, 0.04f, alpha};
}

DrawLayer* ScreenLayer(Node& root, int order) {
    root.SetSize({kCanvasWidth, kCanvasHeight});
    auto* layer = root.AddComponent<DrawLayer>();
    layer->overrideSorting = order > 0;
    layer->sortingOrder = order;
    return layer;
}

Node* Column(Node* root, const char* name, bool right) {
    Node* n = Node::Create(name, root);
    n->SetLocalPosition({right ? layout::kColumnX : -layout::kColumnX, layout::kBoardCentre.y, 0});
    // The right column is mirrored: its cages open toward the middle, its cats face it.
    n->SetLocalScale({right ? -layout::kColumnScale : layout::kColumnScale, layout::kColumnScale, 1});
    n->SetSize({520, layout::kColumnLocalHeight});
    return n;
}

void BuildGamePlay(Node& root) {
    ScreenLayer(root, 0);
    auto* g = root.AddComponent<pfb_GamePlay>();

    Node* bg = Node::Create("Background", &root);
    bg->SetSize({kCanvasWidth, kCanvasHeight});
    g->Background = bg->AddComponent<Image>();
    g->Background->sprite = Resources::LoadSprite("art/backgrounds/bg_1.svg");
    bg->AddComponent<BackgroundController>();  // a press beside the cages goes to the nearest one

    g->Left_Decor = Column(&root, "Left_Decor", false);
    g->Right_Decor = Column(&root, "Right_Decor", true);
    g->LeftCageZone = Column(&root, "LeftCageZone", false);
    g->RightCageZone = Column(&root, "RightCageZone", true);
    g->LeftCageZone->AddComponent<CageColumnLayout>();
    g->RightCageZone->AddComponent<CageColumnLayout>();
    g->CagePref = Resources::LoadTemplate("CageController");
    g->CatPrefs = CatPrefabs::FromResources();

    // The top row.
    g->btnSettings = PictureButton(&root, "btnSettings", "art/ui/btn_settings.svg",
                                   {-layout::kCornerButtonX, layout::kTopRowY, 0}, layout::kRoundButton);
    g->btnShop = PictureButton(&root, "btnShop", "art/ui/btn_shop.svg", {layout::kCornerButtonX, layout::kTopRowY, 0},
                               layout::kRoundButton);
    Image* plate = Picture(&root, "LevelPlate", "art/ui/level_plate.svg", {0, layout::kTopRowY + 4, 0}, {420, 110});
    g->levelText = plate->node()->AddComponent<Text>();  // the label is drawn on its plate
    g->levelText->text = "LEVEL 1";
    g->levelText->fontSize = 58;
    g->levelText->color = kInk;

    // The bottom row.
    auto bottom = [&](const char* name, const char* art, int i) {
        return PictureButton(&root, name, std::string("art/ui/") + art,
                             {layout::kBottomButtonX[i], layout::kBottomRowY, 0}, layout::kRoundButton);
    };
    g->btnAddCage = bottom("btnAddCage", "btn_addcage.svg", 0);
    g->btnAddCage->disabledTint = Color{1, 1, 1, 1};  // once used it is dimmed by its alpha alone
    g->btnBack = bottom("btnBack", "btn_undo.svg", 1);
    g->btnRestart = bottom("btnRestart", "btn_restart.svg", 2);
    g->btnSkipLevel = bottom("btnSkipLevel", "btn_skip.svg", 3);
    Picture(g->btnAddCage->node(), "AdMark", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
    Picture(g->btnSkipLevel->node(), "AdMark", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
    g->iconUndoAds = Picture(g->btnBack->node(), "iconUndoAds", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
    g->iconUndoNum = Picture(g->btnBack->node(), "iconUndoNum", "art/ui/badge.svg", layout::kBadgeOffset, {64, 64});
    g->UndoNum = Label(g->iconUndoNum->node(), "UndoNum", "2", {0, 2, 0}, {64, 64}, 40, kWhite);

    // The hand, shared by the tutorial and the idle hint. It hangs from its fingertip.
    Node* hand = Node::Create("HandTut", &root);
    auto* handLayer = hand->AddComponent<DrawLayer>();
    handLayer->overrideSorting = true;
    handLayer->sortingOrder = layout::kHandOrder;
    hand->AddComponent<HandTut>();
    g->HandTut = Picture(hand, "HandPicture", "art/ui/hand.svg", {80 - 34, -(100 - 10), 0}, {160, 200});
    hand->SetActive(false);
}

void BuildResult(Node& root) {
    ScreenLayer(root, layout::kResultOrder);
    auto* r = root.AddComponent<pfb_Result>();
    Veil(&root, 0.55f);
    Node* panel = Node::Create("Container", &root);
    panel->SetLocalPosition({0, 40, 0});
    Picture(panel, "Panel", "art/ui/panel_medium.svg", {0, 0, 0}, {900, 1000});
    Picture(panel, "Confetti", "art/ui/confetti.svg", {0, 330, 0}, {1080, 600});
    Picture(panel, "Ribbon", "art/ui/ribbon.svg", {0, 470, 0}, {760, 180});
    Label(panel, "Title", "Level complete!", {0, 484, 0}, {600, 90}, 58, kWhite)->outlineColor = kInk;
    panel->Find("Title")->GetComponent<Text>()->outlineWidth = 5;
    Picture(panel, "Burst", "art/ui/gift_burst.svg", {0, 80, 0}, {560, 560});
    Picture(panel, "Sparkle", "art/ui/sparkle.svg", {0, 80, 0}, {220, 220});
    r->btnNextLevel = PictureButton(panel, "btnNextLevel", "art/ui/btn_green.svg", {0, -330, 0}, {440, 150});
    Label(r->btnNextLevel->node(), "Label", "Next", {0, 7, 0}, {400, 100}, 64, kWhite)->outlineColor = kInk;
    r->btnNextLevel->node()->Find("Label")->GetComponent<Text>()->outlineWidth = 5;
    root.SetActive(false);
}

// A popup panel with its title band and a close control on its top-right corner.
template <class Screen>
void BuildPanelPopup(Node& root, int order, const char* title, const char* panelArt, Vec2 panelSize,
                     float headerHeight) {
    ScreenLayer(root, order);
    auto* s = root.AddComponent<Screen>();
    root.AddComponent<EscapeClose>();
    Veil(&root, 0.5f);
    Node* panel = Node::Create("Container", &root);
    panel->SetLocalPosition({0, 20, 0});
    Picture(panel, "Panel", panelArt, {0, 0, 0}, panelSize);
    const float top = panelSize.y / 2;
    Text* t = Label(panel, "Title", title, {0, top - headerHeight / 2 + 6, 0}, {panelSize.x - 200, headerHeight}, 64, kWhite);
    t->outlineColor = kInk;
    t->outlineWidth = 5;
    s->Container = panel;
    s->btnClose = PictureButton(panel, "btnClose", "art/ui/close.svg", {panelSize.x / 2 - 40, top - 40, 0}, {110, 110});
    root.SetActive(false);
}

void BuildGetGift(Node& root) {
    ScreenLayer(root, layout::kGiftOrder);
    auto* g = root.AddComponent<pfb_GetGift>();
    Veil(&root, 0.6f);
    Picture(&root, "Burst", "art/ui/gift_burst.svg", {0, 120, 0}, {700, 700});
    g->ItemPos = Node::Create("ItemPos", &root);
    g->ItemPos->SetLocalPosition({0, 120, 0});
    g->btnClaim = PictureButton(&root, "btnClaim", "art/ui/btn_green.svg", {0, -360, 0}, {440, 150});
    Text* t = Label(g->btnClaim->node(), "Label", "Yay!", {0, 7, 0}, {400, 100}, 64, kWhite);
    t->outlineColor = kInk;
    t->outlineWidth = 5;
    root.SetActive(false);
}

void BuildPopupTextLayer(Node& root) {
    ScreenLayer(root, layout::kPopupTextOrder);
    root.AddComponent<pfb_PopupText>();
}

void BuildPopupText(Node& root) {
    root.SetSize({560, 130});
    auto* p = root.AddComponent<PopupText>();
    p->txt = root.AddComponent<Text>();
    p->txt->text = "No video available\nright now";
    p->txt->fontSize = 46;
    p->txt->color = kWhite;
    p->txt->outlineColor = kInk;
    p->txt->outlineWidth = 6;
}

void BuildObjectPooling(Node& root) {
    auto* pool = root.AddComponent<ObjectPooling>();
    pool->itemsToPool.push_back({pfb_PopupText::kPoolName, 3, Resources::LoadTemplate("PopupText"), true});
    root.DontDestroyOnLoad();
}

void BuildSoundManager(Node& root) {
    auto* sm = root.AddComponent<SoundManager>();
    Node* fx = Node::Create("SoundProcessor", &root);
    sm->SoundProcessor = fx->AddComponent<AudioSource>();
    Node* music = Node::Create("BackgroundProcessor", &root);
    sm->BackgroundProcessor = music->AddComponent<AudioSource>();
    sm->BackgroundProcessor->clip = Resources::LoadClip("music/main");
    sm->BackgroundProcessor->loop = true;
    sm->BackgroundProcessor->volume = 0.5f;
    // It starts by itself, so music switched on later in a run is heard at once.
    sm->BackgroundProcessor->playOnAwake = true;
    for (std::size_t i = 0; i < SoundManager::kSoundNames.size(); ++i) {
        auto clip = Resources::LoadClip("sfx/" + std::string(SoundManager::kSoundNames[i]));
        if (clip) sm->AudioClips.push_back({static_cast<SoundManager::SoundType>(i), clip});
    }
}

void BuildMainScene(Node& root) {
    // The central service first: its start-up runs before anything else exists.
    Node::Create("Facade", &root)->AddComponent<Facade>();
    Node::Create("UIManager", &root)->AddComponent<UIManager>();
    Resources::Instantiate("SoundManager", &root);
    Node::Create("AdManager", &root)->AddComponent<AdManager>();
    Node::Create("AppOpenAdsManager", &root)->AddComponent<AppOpenAdsManager>();
}

}  // namespace

void RegisterScreenContent() {
    auto& res = Engine::Current().resources();
    res.RegisterTemplate("pfb_GamePlay", BuildGamePlay);
    res.RegisterTemplate("pfb_Result", BuildResult);
    res.RegisterTemplate("pfb_Shop", [](Node& root) {
        BuildPanelPopup<pfb_Shop>(root, layout::kShopOrder, "Shop", "art/ui/panel_large.svg", {960, 1400}, 190);
    });
    res.RegisterTemplate("pfb_Settings", [](Node& root) {
        BuildPanelPopup<pfb_Settings>(root, layout::kSettingsOrder, "Settings", "art/ui/panel_small.svg", {800, 700}, 150);
    });
    res.RegisterTemplate("pfb_GetGift", BuildGetGift);
    res.RegisterTemplate("pfb_PopupText", BuildPopupTextLayer);
    res.RegisterTemplate("PopupText", BuildPopupText);
    res.RegisterTemplate("ObjectPooling", BuildObjectPooling);
    res.RegisterTemplate("SoundManager", BuildSoundManager);
    res.RegisterTemplate("MainScene", BuildMainScene);
}
