/*
 * Registers the templates for the play screen, the text popup, the sound manager, the save notice
 * and the main scene, and has the other popups registered along with them. A template is a builder
 * function under a name; it fills an empty root node with children and components and stores
 * pointers to them in the screen's component, which does the work at run time. Builders refer to
 * other templates by name through Resources, so registration has to be complete before the main
 * scene is built. The play screen's builder also links parts that depend on each other, such as
 * the two cage stacks and the buttons with their beds.
 */
#include "content/screens/ScreenContent.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AdRewardTarget.h"
#include "ads/AppOpenAdsManager.h"
#include "board/BackgroundController.h"
#include "board/CageColumnLayout.h"
#include "common/ObjectPooling.h"
#include "content/board/BoardContent.h"
#include "content/screens/Layout.h"
#include "content/screens/NoMovesNotice.h"
#include "content/screens/PopupScreens.h"
#include "content/screens/UiParts.h"
#include "progress/Facade.h"
#include "screens/ButtonBed.h"
#include "screens/GameScreenStart.h"
#include "screens/HandTut.h"
#include "screens/PopupText.h"
#include "screens/SaveNotice.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_PopupText.h"

using namespace engine;

namespace {

using ui::kInk;
using ui::kWhite;
using ui::Label;
using ui::Picture;
using ui::PictureButton;
using ui::ScreenLayer;

// The material is made on the first call and shared from then on, so changing it for one bed
// changes it for the others too.
MaterialRef GreyedMaterial() {
    static const MaterialRef m = [] {
        auto mat = std::make_shared<Material>();
        mat->name = "ButtonBedGrey";
        mat->kind = MaterialKind::Greyed;
        return mat;
    }();
    return m;
}

// The mirroring comes from a negative x scale, which children inherit. In the right column a child
// at local x 100 therefore lies to the left of the column's centre, by 100 times kColumnScale.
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
    bg->AddComponent<BackgroundController>()->SetHost(g);  // a press beside the cages goes to the nearest one

    g->Left_Decor = Column(&root, "Left_Decor", false);
    g->Right_Decor = Column(&root, "Right_Decor", true);
    g->LeftCageZone = Column(&root, "LeftCageZone", false);
    g->RightCageZone = Column(&root, "RightCageZone", true);
    auto* leftStack = g->LeftCageZone->AddComponent<CageColumnLayout>();
    auto* rightStack = g->RightCageZone->AddComponent<CageColumnLayout>();
    // Both stacks get the same measures, in the column's own units before scaling. The box middle
    // is the average of its top and bottom edges.
    for (CageColumnLayout* stack : {leftStack, rightStack}) {
        stack->boxMiddle = (boardart::kCageBoxTop + boardart::kCageBoxBottom) / 2;
        stack->closedEnd = -260;  // half of a cage picture's 520
    }
    // Each stack points at the other, so both must exist before either link is set.
    leftStack->partner = rightStack;
    rightStack->partner = leftStack;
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

    // The bottom row. The two buttons that grey out lie on greyed beds of themselves, so the
    // background never shows through them.
    auto bottom = [&](const char* name, const char* art, int i) {
        return PictureButton(&root, name, std::string("art/ui/") + art,
                             {layout::kBottomButtonX[i], layout::kBottomRowY, 0}, layout::kRoundButton);
    };
    // The bed uses the same slot index, picture and size as its button, so it lies exactly beneath
    // it. It starts fully transparent and is made before the button so that the button is drawn
    // over it.
    auto greyedBed = [&](const char* name, const char* art, int i) {
        Image* bed = Picture(&root, name, std::string("art/ui/") + art, {layout::kBottomButtonX[i], layout::kBottomRowY, 0},
                             layout::kRoundButton);
        bed->material = GreyedMaterial();
        bed->color.a = 0;
        auto* b = bed->node()->AddComponent<ButtonBed>();
        b->bed = bed;
        return b;
    };
    ButtonBed* addCageBed = greyedBed("btnAddCageBed", "btn_addcage.svg", 0);
    ButtonBed* undoBed = greyedBed("btnBackBed", "btn_undo.svg", 1);
    g->btnAddCage = bottom("btnAddCage", "btn_addcage.svg", 0);
    g->btnAddCage->disabledTint = Color{1, 1, 1, 1};  // once used it is dimmed by its alpha alone
    g->btnBack = bottom("btnBack", "btn_undo.svg", 1);
    g->btnBack->disabledTint = Color{1, 1, 1, pfb_GamePlay::kDimmedAlpha};  // greyed as the used extra cage is
    // The beds were made before their buttons, so the links are filled in here. ButtonBed gets the
    // button and also its Image, the face that covers the bed. The second pair takes its type from
    // the first.
    for (auto [bed, button] : {std::pair{addCageBed, g->btnAddCage}, {undoBed, g->btnBack}}) {
        bed->button = button;
        bed->face = button->GetComponent<Image>();
    }
    g->btnRestart = bottom("btnRestart", "btn_restart.svg", 2);
    g->btnSkipLevel = bottom("btnSkipLevel", "btn_skip.svg", 3);
    // The advertisement marks, only where an ad plays for the reward (no ad network: none).
    if (AdRewardTarget::HasAdNetwork()) {
        Picture(g->btnAddCage->node(), "AdMark", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
        Picture(g->btnSkipLevel->node(), "AdMark", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
        // This is the one place here that sets iconUndoAds; with no ad network the field keeps
        // whatever value pfb_GamePlay gave it, unlike iconUndoNum, which is set either way.
        g->iconUndoAds = Picture(g->btnBack->node(), "iconUndoAds", "art/ui/ad_mark.svg", layout::kBadgeOffset, {64, 64});
    }
    // The count sits at the same offset as the advertisement mark, so the two would cover one
    // another if both were shown.
    g->iconUndoNum = Picture(g->btnBack->node(), "iconUndoNum", "art/ui/badge.svg", layout::kBadgeOffset, {64, 64});
    g->UndoNum = Label(g->iconUndoNum->node(), "UndoNum", "2", {0, 2, 0}, {64, 64}, 40, kWhite);

    // The notice of a board with no move left, over the buttons that help.
    Node* notice = Node::Create("NoMovesNotice", &root);
    notice->SetLocalPosition(layout::kNoticeCentre);
    Image* noticePlate = Picture(notice, "Plate", "art/ui/moves_notice.svg", {0, 0, 0}, layout::kNoticeSize);
    noticePlate->raycastTarget = false;  // presses go on to the cages and the background
    Text* noticeTitle = Label(notice, "Title", "No moves left", {0, 34, 0}, {600, 46}, 38, kInk);
    Text* noticeHint = Label(notice, "Hint", "Add a cage, undo or restart", {0, -2, 0}, {600, 36}, 30, ui::kInkSoft);
    // The watcher sits on the screen's root and not on the notice, because the notice is switched
    // off below and a component on it would stop updating with it.
    auto* watch = root.AddComponent<NoMovesNotice>();
    watch->game = g;
    watch->panel = notice;
    watch->faded = {noticePlate, noticeTitle, noticeHint};
    notice->SetActive(false);

    // The hand, shared by the tutorial and the idle hint. It hangs from its fingertip.
    Node* hand = Node::Create("HandTut", &root);
    // A draw layer with its own sorting order lifts the hand out of the play screen's order,
    // whatever its place among the root's children.
    auto* handLayer = hand->AddComponent<DrawLayer>();
    handLayer->overrideSorting = true;
    handLayer->sortingOrder = layout::kHandOrder;
    hand->AddComponent<HandTut>();
    // The offset puts the picture's point 34 from the left and 10 from the top on the node's
    // origin. The picture is 160 by 200, so its centre goes 80 - 34 = 46 to the right and 100 - 10
    // = 90 down, and moving the node moves the fingertip.
    g->HandTut = Picture(hand, "HandPicture", "art/ui/hand.svg", {80 - 34, -(100 - 10), 0}, {160, 200});
    hand->SetActive(false);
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
    // The pool is keyed by pfb_PopupText::kPoolName, the name the popup text layer's class also
    // owns; the PopupText template has to be registered before this runs.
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
    // The index doubles as the SoundType value, so kSoundNames must keep the order of that enum. A
    // clip that does not load is skipped, so a position in AudioClips need not equal the type: if
    // the clip for index 1 is absent, entry 1 holds type 2. Look sounds up by the stored type.
    for (std::size_t i = 0; i < SoundManager::kSoundNames.size(); ++i) {
        auto clip = Resources::LoadClip("sfx/" + std::string(SoundManager::kSoundNames[i]));
        if (clip) sm->AudioClips.push_back({static_cast<SoundManager::SoundType>(i), clip});
    }
}

// Children are created in the order written, and the sound manager and save notice come from their
// templates by name.
void BuildMainScene(Node& root) {
    // The central service first: its start-up runs before anything else exists.
    Node::Create("Facade", &root)->AddComponent<Facade>();
    Node::Create("UIManager", &root)->AddComponent<UIManager>();
    Resources::Instantiate("SoundManager", &root);
    Node::Create("AdManager", &root)->AddComponent<AdManager>();
    Node::Create("AppOpenAdsManager", &root)->AddComponent<AppOpenAdsManager>();
    Node::Create("KeyFocus", &root)->AddComponent<KeyFocus>();  // keyboard play
    Resources::Instantiate("SaveNotice", &root);
}

// Over every screen, on the floor strip below the buttons, where it covers nothing to press.
void BuildSaveNotice(Node& root) {
    ui::ScreenLayer(root, layout::kSaveNoticeOrder);
    auto* notice = root.AddComponent<SaveNotice>();
    Image* pill = ui::Picture(&root, "Panel", "art/ui/notice.svg", {0, layout::kSaveNoticeY, 0}, {1000, 104});
    notice->Panel = pill->node();
    // The text is shifted right within the 1000-wide plate: 880 wide and centred on 30, it runs
    // from -410 to 470, leaving 90 free on the left and 30 on the right.
    notice->Label = ui::Label(notice->Panel, "Label", "", {30, 2, 0}, {880, 90}, 32, ui::kWhite);
    notice->Label->bold = false;
    notice->Label->wrap = true;
    // The panel is switched off and the root is left on, so the SaveNotice component stays active
    // while nothing shows.
    notice->Panel->SetActive(false);
}

}  // namespace

// SaveNotice is registered after MainScene, which instantiates it, so the main scene must not be
// built until this function has returned.
void RegisterScreenContent() {
    auto& res = Engine::Current().resources();
    res.RegisterTemplate("pfb_GamePlay", BuildGamePlay);
    RegisterPopupScreens();
    res.RegisterTemplate("pfb_PopupText", BuildPopupTextLayer);
    res.RegisterTemplate("PopupText", BuildPopupText);
    res.RegisterTemplate("ObjectPooling", BuildObjectPooling);
    res.RegisterTemplate("SoundManager", BuildSoundManager);
    res.RegisterTemplate("MainScene", BuildMainScene);
    res.RegisterTemplate("SaveNotice", BuildSaveNotice);
    // Stored under the base type ScreenStart, so code that asks for the asset need not know about
    // GameScreenStart.
    res.RegisterAsset<ScreenStart>("ScreenStart", std::make_shared<GameScreenStart>());
}
