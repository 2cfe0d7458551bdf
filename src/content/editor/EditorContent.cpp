/*
 * Builds the level editor's scene in code and registers it as a template. BuildEditor lays out
 * background, title, columns, step field and buttons under one root. It stores each control the
 * editor component needs in that component's fields. The cage template is looked up by name while
 * the scene is built, so board content has to be registered first.
 */
#include "content/editor/EditorContent.h"

#include <string>

#include "content/board/BoardContent.h"
#include "content/screens/UiParts.h"
#include "editor/pfb_MapMaker.h"

using namespace engine;

namespace {

// At scale 0.9 a 560-wide column covers 504 canvas units, here from 20 to 524. That leaves 40
// between the columns and 16 to the canvas edge at 540.
constexpr float kColumnX = 272;
constexpr float kColumnY = 130;
constexpr float kColumnScale = 0.9f;  // two 560-wide cages side by side on a 1080 canvas
// Cages spread over the column's height, so the tap areas (1350 / n high) never overlap.
constexpr Vec2 kColumnSize{560, 1350};
constexpr float kButtonsY = -850;
constexpr float kFieldY = -700;
using ui::kInk;
using ui::kWhite;
using ui::Label;

// The button is returned unwired: no click listener is added here, so the caller must keep the
// pointer in the component's matching field.
Button* MakeButton(Node* parent, const std::string& name, const std::string& label, float x, const char* picture) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({x, kButtonsY, 0});
    n->SetSize({206, 120});
    auto* img = n->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(picture);
    auto* b = n->AddComponent<Button>();
    b->targetGraphic = img;
    Text* t = Label(n, "Label", label, {0, 8, 0}, {190, 90}, 34, kWhite);
    t->outlineColor = kInk;
    t->outlineWidth = 3;
    t->wrap = true;
    return b;
}

Node* Column(Node* parent, const char* name, float x) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({x, kColumnY, 0});
    n->SetLocalScale({kColumnScale, kColumnScale, 1});
    n->SetSize(kColumnSize);
    auto* layout = n->AddComponent<LayoutGroup>();
    layout->mode = LayoutGroup::Mode::Vertical;
    layout->spread = true;
    return n;
}

void BuildEditor(Node& root) {
    root.SetSize({kCanvasWidth, kCanvasHeight});

    Node* bg = Node::Create("Background", &root);
    bg->SetSize({kCanvasWidth, kCanvasHeight});
    auto* bgImg = bg->AddComponent<Image>();
    bgImg->sprite = Resources::LoadSprite("art/backgrounds/bg_1");
    bgImg->raycastTarget = false;

    Label(&root, "Title", "LEVEL EDITOR", {0, 880, 0}, {1000, 110}, 72, kWhite)->outlineColor = kInk;

    auto* m = root.AddComponent<pfb_MapMaker>();
    m->CagePref = Resources::LoadTemplate("CageController");
    m->CatPrefs = CatPrefabs::FromResources();

    m->LeftCageZone = Column(&root, "LeftCageZone", -kColumnX);
    m->RightCageZone = Column(&root, "RightCageZone", kColumnX);

    Label(&root, "StepLabel", "STEPS", {-250, kFieldY, 0}, {260, 90}, 48, kWhite)->outlineColor = kInk;
    Node* field = Node::Create("StepNumberField", &root);
    field->SetLocalPosition({90, kFieldY, 0});
    field->SetSize({380, 96});
    auto* fieldImg = field->AddComponent<Image>();
    fieldImg->color = Color{1, 1, 1, 0.92f};
    auto* input = field->AddComponent<TextInput>();
    input->maxLength = 12;
    input->textComponent = Label(field, "Text", "", {0, 0, 0}, {360, 90}, 52, kInk);
    // The placeholder shows the component's own starting step count, so the component has to exist
    // before the field is built.
    input->placeholder = std::to_string(m->NumberStep);
    m->StepNumberField = input;

    // Buttons are 206 wide, so steps of 216 leave gaps of 10. The outer ones sit at -432 and 432
    // and end at 535, just inside the canvas half-width of 540.
    const float step = 216;
    m->btnAddCage = MakeButton(&root, "btnAddCage", "ADD CAGE", -2 * step, "art/ui/btn_blue");
    m->btnBack = MakeButton(&root, "btnBack", "BACK", -step, "art/ui/btn_blue");
    m->btnAutoSort = MakeButton(&root, "btnAutoSort", "AUTO SORT", 0, "art/ui/btn_orange");
    m->btnEndSort = MakeButton(&root, "btnEndSort", "END SORT", step, "art/ui/btn_orange");
    m->btnSaveData = MakeButton(&root, "btnSaveData", "SAVE", 2 * step, "art/ui/btn_green");
}

}  // namespace

void RegisterEditorContent() {
    // Registering twice would replace templates that live objects may still point at.
    if (!Resources::LoadTemplate("CageController")) RegisterBoardContent();
    Resources::RegisterTemplate("pfb_MapMaker", [](Node& root) { BuildEditor(root); });
}
