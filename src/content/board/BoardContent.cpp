#include "content/board/BoardContent.h"

#include <memory>
#include <string>

#include "board/CDRotate.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/CustomButton.h"
#include "board/GameManager.h"
#include "board/PillarFit.h"
#include "board/StandPos.h"
#include "content/screens/Layout.h"

using namespace engine;

namespace {

constexpr float kCatArt = 200;         // cat pictures are 200 x 200
constexpr float kCatFeetY = 94;        // feet on y = 194 of the picture: 94 under its middle
constexpr Vec2 kTailPivot{-40, 22};    // (60, 172) of the picture, from the feet, y up
constexpr float kPreviewScale = 1.6f;  // previews stand 320 units tall
// The feet stand 63.92 under the cat's middle; 64 keeps the rest place exact in floats.
constexpr float kCatRestY = 64;

Sprite Art(const std::string& path) { return Resources::LoadSprite(path); }

Keyframe K(float t, float v, Ease e = Ease::InOutSine) { return {t, v, e}; }

Timeline Track(int part, Channel ch, std::vector<Keyframe> keys) {
    Timeline t;
    t.part = part;
    t.channel = ch;
    t.keys = std::move(keys);
    return t;
}

// A cat's skeleton: a pivot at its feet (the first bone) carrying the tail (the second, on
// its own pivot where it joins the body) and the body over it (the third). Squash and stretch act on
// the feet pivot, so the cat keeps standing on its seat.
std::shared_ptr<const SkeletonData> CatSkeleton(TYPE_CAT kind, float scale, const std::string& name) {
    auto& res = Engine::Current().resources();
    if (auto cached = res.LoadAsset<SkeletonData>(name)) return cached;
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    const std::string art = "art/cats/" + KindName(kind);
    const Vec2 size{kCatArt * scale, kCatArt * scale};

    SkeletonPart feet;
    feet.name = "feet";
    feet.offset = {0, -kCatFeetY * scale};
    SkeletonPart tail;
    tail.name = "tail";
    tail.parent = 0;
    tail.sprite = Art(art + "_tail.svg");
    tail.size = size;
    tail.offset = kTailPivot * scale;
    tail.pictureOffset = Vec2{-kTailPivot.x, kCatFeetY - kTailPivot.y} * scale;
    SkeletonPart body;
    body.name = "body";
    body.parent = 0;
    body.sprite = Art(art + ".svg");
    body.size = size;
    body.pictureOffset = {0, kCatFeetY * scale};
    d->parts = {feet, tail, body};

    using C = Channel;
    constexpr Ease S = Ease::InOutSine, O = Ease::OutQuad, I = Ease::InQuad;
    constexpr int kFeet = 0, kTail = 1, kBody = 2;
    // Engine angles turn counter-clockwise; a negative tail angle tucks the tip over the back.
    d->clips = {
        // crouch before take-off
        {"jump1", 0.14f,
         {Track(kFeet, C::ScaleY, {K(0, 1, O), K(0.14f, 0.8f, S)}), Track(kFeet, C::ScaleX, {K(0, 1, O), K(0.14f, 1.12f, S)}),
          Track(kTail, C::Rotation, {K(0, 0), K(0.14f, -8)})}},
        // stretched in the air, leaning into the flight, tail streaming
        {"jump2", 0.45f,
         {Track(kFeet, C::ScaleY, {K(0, 0.8f, O), K(0.12f, 1.14f, S), K(0.45f, 1.02f, S)}),
          Track(kFeet, C::ScaleX, {K(0, 1.12f, O), K(0.12f, 0.9f, S), K(0.45f, 0.98f, S)}),
          Track(kBody, C::Rotation, {K(0, 0), K(0.2f, -6), K(0.45f, 0)}),
          Track(kTail, C::Rotation, {K(0, -8), K(0.18f, 12), K(0.45f, 0)})}},
        // squash on landing, rebound, settle
        {"jump3", 0.3f,
         {Track(kFeet, C::ScaleY, {K(0, 1.02f, I), K(0.07f, 0.82f, O), K(0.18f, 1.05f, S), K(0.3f, 1, S)}),
          Track(kFeet, C::ScaleX, {K(0, 0.98f, I), K(0.07f, 1.14f, O), K(0.18f, 0.97f, S), K(0.3f, 1, S)})}},
        // breathing, the tail swaying slowly
        {"idle", 2.4f,
         {Track(kFeet, C::ScaleY, {K(0, 1), K(1.2f, 1.03f), K(2.4f, 1)}),
          Track(kFeet, C::ScaleX, {K(0, 1), K(1.2f, 0.99f), K(2.4f, 1)}),
          Track(kTail, C::Rotation, {K(0, 0), K(1.2f, -4), K(2.4f, 0)})}},
        // a fidget: the tail flicks and the head tilts to one side and back
        {"idle2", 1.4f,
         {Track(kTail, C::Rotation, {K(0, 0), K(0.2f, -14), K(0.45f, 10), K(0.7f, -8), K(1.0f, 0)}),
          Track(kBody, C::Rotation, {K(0, 0), K(0.35f, 5), K(0.85f, 5), K(1.15f, 0)}),
          Track(kFeet, C::ScaleY, {K(0, 1), K(0.3f, 0.97f), K(0.6f, 1)})}},
    };
    res.RegisterAsset<SkeletonData>(name, d);
    return d;
}

void EnsureMaterials() {
    auto& res = Engine::Current().resources();
    if (!res.LoadMaterial("CatOutline")) {
        auto m = std::make_shared<Material>();
        m->name = "CatOutline";
        m->kind = MaterialKind::Outline;
        m->outlineColor = Color::Rgb(255, 236, 128);  // warm light yellow: reads on light and dark rooms
        m->outlineWidth = 8;
        res.RegisterMaterial(m);
    }
    if (!res.LoadMaterial("CatPlain")) {
        auto m = std::make_shared<Material>();
        m->name = "CatPlain";
        m->kind = MaterialKind::Default;
        res.RegisterMaterial(m);
    }
}

Image* Picture(Node* parent, const char* name, const std::string& art, Vec3 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->sprite = Art(art);
    img->raycastTarget = false;
    return img;
}

void BuildPreviewCat(Node& root, TYPE_CAT kind) {
    root.SetSize({kCatArt * kPreviewScale, kCatArt * kPreviewScale});
    auto* anim = root.AddComponent<SkeletonAnimation>();
    anim->raycastTarget = false;
    anim->skeletonData = CatSkeleton(kind, kPreviewScale, PreviewCatTemplateName(kind));
    anim->state.SetAnimation(0, "idle2", true);
}

// The cage box with its ornament on the roof over the closed end.
void BuildDecorCage(Node& root, int skin) {
    const std::string k = std::to_string(skin);
    Picture(&root, "Box", "art/cages/cage_" + k + ".svg", {0, 0, 0}, {520, 200});
    Image* ornament = Picture(&root, "Ornament", "art/cages/decor_" + k + ".svg", boardart::kOrnamentPos,
                              {boardart::kOrnamentSide, boardart::kOrnamentSide});
    if (skin == 4) ornament->node()->AddComponent<CDRotate>()->R = 12;  // the night skin's star turns slowly
}

// Skins 1 and 3 stand their pillars in the column decoration, from the board's floor to its
// top; skins 2 and 4 hang them from the first cage, their tops a little above its roof. The
// columns' first cages stand level, so either way the two pillars match.
bool PillarsCentered(int skin) { return skin == 1 || skin == 3; }

void BuildPillar(Node& root, int skin, bool right) {
    const std::string file = "art/cages/pillar_" + std::to_string(skin) + (right ? "_right.svg" : "_left.svg");
    // In cage units beside the closed end; the right column is mirrored, so its picture is
    // mirrored back.
    const float length = layout::kColumnLocalHeight;
    root.SetLocalPosition(PillarsCentered(skin) ? Vec3{-305, 0, 0} : Vec3{-305, boardart::kPillarTop - length / 2, 0});
    Image* pic = Picture(&root, "Pillar", file, {0, 0, 0}, {90, length});
    if (right) pic->node()->SetLocalScale({-1, 1, 1});
    auto* fit = root.AddComponent<PillarFit>();
    fit->picture = pic;
    fit->floorY = layout::kBoardBottom;
    fit->hanging = !PillarsCentered(skin);
    fit->hangTop = boardart::kPillarTop;
    fit->length = length;
}

}  // namespace

std::string KindName(TYPE_CAT kind) {
    const auto& values = EnumTraits<TYPE_CAT>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == kind) return std::string(EnumTraits<TYPE_CAT>::names[i]);
    }
    return std::to_string(ToInt(kind));
}

std::string CatTemplateName(TYPE_CAT kind) { return "Cat_" + KindName(kind); }
std::string PreviewCatTemplateName(TYPE_CAT kind) { return "PreviewCat_" + KindName(kind); }

void BuildCatTemplate(Node& root, TYPE_CAT kind, bool skeletal) {
    EnsureMaterials();
    const float side = kCatArt * boardart::kCatScale;
    const Vec3 rest{0, kCatRestY, 0};  // feet on the seat's floor line
    root.SetLocalPosition(rest);
    root.SetSize({side, side});
    auto* layer = root.AddComponent<DrawLayer>();
    layer->sortingOrder = boardart::kCatLayerOrder;
    if (skeletal) {
        auto* anim = root.AddComponent<SkeletonAnimation>();
        anim->raycastTarget = false;  // presses go through the cat to its cage
        anim->skeletonData = CatSkeleton(kind, boardart::kCatScale, CatTemplateName(kind));
        anim->material = Resources::LoadMaterial("CatPlain");
        anim->state.SetAnimation(0, "idle", true);
    } else {
        auto* img = root.AddComponent<Image>();
        img->sprite = Art("art/cats/" + KindName(kind) + ".svg");
        img->raycastTarget = false;
    }
    auto* cat = root.AddComponent<CatController>();
    cat->TYPE_CAT = kind;
    cat->Outline_spine = Resources::LoadMaterial("CatOutline");
    cat->Nooutline_spine = Resources::LoadMaterial("CatPlain");
    cat->Outline_image = Resources::LoadMaterial("CatOutline");
    // A parabola: up to 1 at mid-flight and back to 0 on landing.
    cat->Jumpcurve = {{0, 0, Ease::OutQuad}, {0.5f, 1, Ease::InQuad}, {1, 0}};
    // The leave flight lifts off quickly, then falls away.
    cat->Endcurve = {{0, 0, Ease::OutQuad}, {0.3f, 1, Ease::InQuad}, {1, 0}};
    cat->InitialPos = rest;
}

void BuildCageTemplate(Node& root) {
    root.SetSize({520, 200});
    auto* cage = root.AddComponent<CageController>();

    // The skin's box, drawn behind the cats. It holds the first skin's look until the board
    // dresses the cage with the skin in use (the level editor keeps it).
    Node* decor = Node::Create("DecorZone", &root);
    BuildDecorCage(*Node::Create("Decor_Cage_1", decor), 1);

    Image* platform = Picture(&root, "platform", "art/cages/platform_1_1.svg", boardart::kPlatformPos, boardart::kPlatformSize);

    for (int i = 0; i < 4; ++i) {
        Node* s = Node::Create("StandPos_" + std::to_string(i), &root);
        s->SetLocalPosition({boardart::kSeatX[i], boardart::kFloorY, 0});
        auto* seat = s->AddComponent<StandPos>();
        seat->Index = i;
        cage->StandPositionLists.emplace_back(seat);
    }

    // On top of everything in the cage, so a press on a cat reaches the cage.
    Node* zone = Node::Create("TouchZone", &root);
    zone->SetLocalPosition({-45, 0, 0});
    zone->SetSize({610, 200});
    auto* zoneImg = zone->AddComponent<Image>();
    zoneImg->color = Color{1, 1, 1, 0};  // invisible, but takes the press
    auto* btn = zone->AddComponent<CustomButton>();
    btn->targetGraphic = zoneImg;

    cage->btnCage = btn;
    cage->TouchZone = zone;
    cage->platform = platform;
    cage->PlatformInitialPos = boardart::kPlatformPos;
    cage->DecorZone = decor;
}

void RegisterBoardContent() {
    auto& res = Engine::Current().resources();
    EnsureMaterials();
    res.RegisterTemplate("GameManager", [](Node& root) { root.AddComponent<GameManager>(); });
    res.RegisterTemplate("CageController", [](Node& root) { BuildCageTemplate(root); });
    for (TYPE_CAT kind : EnumTraits<TYPE_CAT>::values) {
        if (kind == TYPE_CAT::NULL_) continue;
        res.RegisterTemplate(CatTemplateName(kind), [kind](Node& root) { BuildCatTemplate(root, kind, true); });
        res.RegisterTemplate(PreviewCatTemplateName(kind), [kind](Node& root) { BuildPreviewCat(root, kind); });
    }
    for (int k = 1; k <= boardart::kCageSkins; ++k) {
        const std::string n = std::to_string(k);
        res.RegisterTemplate("Decor_Cage_" + n, [k](Node& root) { BuildDecorCage(root, k); });
        res.RegisterTemplate("Pillar_" + n + "_Left", [k](Node& root) { BuildPillar(root, k, false); });
        res.RegisterTemplate("Pillar_" + n + "_Right", [k](Node& root) { BuildPillar(root, k, true); });
    }
}
