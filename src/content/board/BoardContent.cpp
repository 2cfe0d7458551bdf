#include "content/board/BoardContent.h"

#include <cstdio>
#include <memory>
#include <string>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "screens/CustomButton.h"

using namespace engine;

namespace {

constexpr Vec2 kCageSize{560, 200};
constexpr float kSeatX[4] = {-201, -67, 67, 201};
constexpr float kSeatY = -62;
constexpr Vec3 kPlatformPos{0, -82, 0};
constexpr Vec3 kCatRest{0, 50, 0};  // a cat's pose under its seat
constexpr Vec2 kCatSize{120, 120};
constexpr int kCatLayerOrder = 20;   // flying cats are drawn above every cage

struct Look {
    const char* letters;
    const char* fill;
    const char* accent;
};

Look LookOf(TYPE_CAT kind) {
    switch (kind) {
        case TYPE_CAT::CALICO_BERRY: return {"CB", "#f2a65a", "#c2185b"};
        case TYPE_CAT::BLACK: return {"B", "#3a3a3a", "#9e9e9e"};
        case TYPE_CAT::CALICO: return {"Ca", "#f7c873", "#8d5524"};
        case TYPE_CAT::CLEVER: return {"Cl", "#7fb3d5", "#1b4f72"};
        case TYPE_CAT::DAIRY_HAT: return {"D", "#fafafa", "#5d4037"};
        case TYPE_CAT::ELECTRIC: return {"E", "#ffe14d", "#f57f17"};
        case TYPE_CAT::GREY: return {"G", "#9e9e9e", "#424242"};
        case TYPE_CAT::KITSUNE: return {"K", "#ff8a3d", "#bf360c"};
        case TYPE_CAT::KITSUNEMASK: return {"KM", "#ffccbc", "#d84315"};
        case TYPE_CAT::MANEKI_NEKO: return {"M", "#fff3e0", "#d32f2f"};
        case TYPE_CAT::CLEVER_NYLON: return {"N", "#b39ddb", "#4527a0"};
        case TYPE_CAT::PERSIAN: return {"P", "#d7ccc8", "#6d4c41"};
        case TYPE_CAT::PERSIAN_HAT: return {"PH", "#bcaaa4", "#3e2723"};
        case TYPE_CAT::PINK: return {"Pk", "#f48fb1", "#ad1457"};
        case TYPE_CAT::SIAMESE: return {"S", "#efe0c8", "#4e342e"};
        case TYPE_CAT::WHITE_SPIDER: return {"W", "#ffffff", "#212121"};
        case TYPE_CAT::MANEKI_NEKO2: return {"M2", "#ffe0b2", "#b71c1c"};
        case TYPE_CAT::PINK_BURGER: return {"PB", "#f8bbd0", "#795548"};
        case TYPE_CAT::BOOM: return {"Bo", "#ef5350", "#212121"};
        case TYPE_CAT::BOOM_SKIN: return {"BS", "#e57373", "#000000"};
        case TYPE_CAT::ELECTRIC_SKIN: return {"ES", "#fff176", "#0277bd"};
        case TYPE_CAT::GREY_SKIN: return {"GS", "#b0bec5", "#263238"};
        case TYPE_CAT::SIAMESE_SKIN: return {"SS", "#f5e6d3", "#1a237e"};
        case TYPE_CAT::BLACK_SKIN: return {"BK", "#212121", "#ffd54f"};
        case TYPE_CAT::NULL_: break;
    }
    return {"?", "#cccccc", "#000000"};
}

std::string KindName(TYPE_CAT kind) {
    const auto& values = EnumTraits<TYPE_CAT>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == kind) return std::string(EnumTraits<TYPE_CAT>::names[i]);
    }
    return std::to_string(ToInt(kind));
}

std::string CatBodySvg(TYPE_CAT kind) {
    Look l = LookOf(kind);
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='110' height='110' viewBox='0 0 110 110'>"
                  "<polygon points='12,40 22,4 44,30' fill='%s' stroke='%s' stroke-width='4'/>"
                  "<polygon points='98,40 88,4 66,30' fill='%s' stroke='%s' stroke-width='4'/>"
                  "<rect x='6' y='24' width='98' height='82' rx='34' fill='%s' stroke='%s' stroke-width='5'/>"
                  "<text x='55' y='82' font-family='sans-serif' font-size='36' font-weight='bold' "
                  "text-anchor='middle' fill='%s'>%s</text></svg>",
                  l.fill, l.accent, l.fill, l.accent, l.fill, l.accent, l.accent, l.letters);
    return buf;
}

std::string CatTailSvg(TYPE_CAT kind) {
    Look l = LookOf(kind);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='56' viewBox='0 0 24 56'>"
                  "<rect x='4' y='2' width='16' height='52' rx='8' fill='%s' stroke='%s' stroke-width='4'/></svg>",
                  l.fill, l.accent);
    return buf;
}

Sprite MakeSprite(const std::string& name, std::string svg) {
    auto& res = Engine::Current().resources();
    if (Sprite s = res.LoadSprite(name)) return s;
    SpriteAsset a;
    a.svgText = std::move(svg);
    res.RegisterSprite(name, std::move(a));
    return res.LoadSprite(name);
}

Keyframe K(float t, float v, Ease e = Ease::InOutSine) { return {t, v, e}; }

std::shared_ptr<const SkeletonData> CatSkeleton(TYPE_CAT kind) {
    auto& res = Engine::Current().resources();
    const std::string name = CatTemplateName(kind);
    if (auto cached = res.LoadAsset<SkeletonData>(name)) return cached;
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    SkeletonPart body;
    body.name = "body";
    body.sprite = MakeSprite(d->name + "_body", CatBodySvg(kind));
    body.size = {110, 110};
    SkeletonPart tail;
    tail.name = "tail";
    tail.sprite = MakeSprite(d->name + "_tail", CatTailSvg(kind));
    tail.parent = 0;
    tail.offset = {46, -34};
    tail.pictureOffset = {6, 22};
    d->parts = {body, tail};

    auto clip = [](std::string name, float duration, std::vector<Timeline> tl) {
        return SkeletonClip{std::move(name), duration, std::move(tl)};
    };
    using C = Channel;
    d->clips = {
        // crouch before take-off
        clip("jump1", 0.12f, {{0, C::ScaleY, {K(0, 1), K(0.12f, 0.82f)}}, {0, C::ScaleX, {K(0, 1), K(0.12f, 1.12f)}}}),
        // stretched in the air
        clip("jump2", 0.45f,
             {{0, C::ScaleY, {K(0, 0.82f), K(0.15f, 1.12f), K(0.45f, 1)}},
              {0, C::ScaleX, {K(0, 1.12f), K(0.15f, 0.92f), K(0.45f, 1)}},
              {1, C::Rotation, {K(0, 0), K(0.2f, -30), K(0.45f, 0)}}}),
        // squash on landing
        clip("jump3", 0.22f,
             {{0, C::ScaleY, {K(0, 1), K(0.08f, 0.85f), K(0.22f, 1)}},
              {0, C::ScaleX, {K(0, 1), K(0.08f, 1.1f), K(0.22f, 1)}}}),
        // breathing
        clip("idle", 1.6f,
             {{0, C::Y, {K(0, 0), K(0.8f, 3), K(1.6f, 0)}}, {0, C::ScaleY, {K(0, 1), K(0.8f, 1.03f), K(1.6f, 1)}}}),
        // a look around and a tail wag
        clip("idle2", 1.0f,
             {{0, C::Rotation, {K(0, 0), K(0.25f, 6), K(0.75f, -6), K(1, 0)}},
              {1, C::Rotation, {K(0, 0), K(0.25f, 25), K(0.75f, -25), K(1, 0)}}}),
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
        m->outlineColor = Color::Rgb(255, 255, 255);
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

const char* kCageFrameSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='560' height='190' viewBox='0 0 560 190'>"
    "<rect x='5' y='5' width='550' height='180' rx='24' fill='#fff3dc' fill-opacity='0.35' "
    "stroke='#8a5a2b' stroke-width='8'/>"
    "<rect x='5' y='5' width='26' height='180' rx='12' fill='#8a5a2b'/></svg>";

const char* kPlatformSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='560' height='36' viewBox='0 0 560 36'>"
    "<rect x='2' y='2' width='556' height='32' rx='14' fill='#a0673a' stroke='#5d3a1a' stroke-width='4'/></svg>";

}  // namespace

std::string CatTemplateName(TYPE_CAT kind) { return "Cat_" + KindName(kind); }

void BuildCatTemplate(Node& root, TYPE_CAT kind, bool skeletal) {
    EnsureMaterials();
    root.SetLocalPosition(kCatRest);
    root.SetSize(kCatSize);
    auto* layer = root.AddComponent<DrawLayer>();
    layer->sortingOrder = kCatLayerOrder;
    if (skeletal) {
        auto* anim = root.AddComponent<SkeletonAnimation>();
        anim->skeletonData = CatSkeleton(kind);
        anim->material = Resources::LoadMaterial("CatPlain");
        anim->state.data = anim->skeletonData;
        anim->state.SetAnimation(0, "idle", true);
    } else {
        auto* img = root.AddComponent<Image>();
        img->sprite = MakeSprite(CatTemplateName(kind) + "_flat", CatBodySvg(kind));
        img->raycastTarget = false;  // presses go through the cat to its cage
    }
    auto* cat = root.AddComponent<CatController>();
    cat->TYPE_CAT = kind;
    cat->Outline_spine = Resources::LoadMaterial("CatOutline");
    cat->Nooutline_spine = Resources::LoadMaterial("CatPlain");
    cat->Outline_image = Resources::LoadMaterial("CatOutline");
    cat->Jumpcurve = {{0, 0, Ease::OutQuad}, {0.5f, 1, Ease::InQuad}, {1, 0}};
    cat->Endcurve = {{0, 0, Ease::OutQuad}, {0.3f, 1, Ease::InQuad}, {1, 0}};
    cat->InitialPos = kCatRest;
}

void BuildCageTemplate(Node& root) {
    root.SetSize(kCageSize);
    auto* cage = root.AddComponent<CageController>();

    Node* zone = Node::Create("TouchZone", &root);
    zone->SetSize({kCageSize.x, kCageSize.y + 10});
    auto* zoneImg = zone->AddComponent<Image>();
    zoneImg->color = Color{1, 1, 1, 0};  // invisible, but takes the press
    auto* btn = zone->AddComponent<CustomButton>();
    btn->targetGraphic = zoneImg;

    Node* decor = Node::Create("DecorZone", &root);

    Node* frame = Node::Create("Frame", &root);
    frame->SetLocalPosition({0, 10, 0});
    auto* frameImg = frame->AddComponent<Image>();
    frameImg->sprite = MakeSprite("Cage_Frame", kCageFrameSvg);
    frameImg->raycastTarget = false;

    Node* plat = Node::Create("platform", &root);
    plat->SetLocalPosition(kPlatformPos);
    auto* platImg = plat->AddComponent<Image>();
    platImg->sprite = MakeSprite("Cage_Platform", kPlatformSvg);
    platImg->raycastTarget = false;

    for (int i = 0; i < 4; ++i) {
        Node* s = Node::Create("StandPos_" + std::to_string(i), &root);
        s->SetLocalPosition({kSeatX[i], kSeatY, 0});
        auto* seat = s->AddComponent<StandPos>();
        seat->Index = i;
        cage->StandPositionLists.emplace_back(seat);
    }

    cage->btnCage = btn;
    cage->TouchZone = zone;
    cage->platform = platImg;
    cage->PlatformInitialPos = kPlatformPos;
    cage->DecorZone = decor;
}

void RegisterBoardContent() {
    auto& res = Engine::Current().resources();
    res.RegisterTemplate("GameManager", [](Node& root) { root.AddComponent<GameManager>(); });
    res.RegisterTemplate("CageController", [](Node& root) { BuildCageTemplate(root); });
    for (TYPE_CAT kind : EnumTraits<TYPE_CAT>::values) {
        if (kind == TYPE_CAT::NULL_) continue;
        res.RegisterTemplate(CatTemplateName(kind), [kind](Node& root) { BuildCatTemplate(root, kind, true); });
    }
}
