/*
 * Composes one fixed screen for the 1080 by 1920 canvas out of nodes, with all its artwork held as
 * SVG text in the code. Build is the entry point: it wraps the SVG strings as sprites, hangs
 * pictures and labels under a single root, and ends by registering debug panel options that change
 * the scene later. The small helpers create one node with one component each and hand it back, so
 * Build can add materials, outlines or fills on top of their defaults. The panel callbacks outlive
 * the call to Build, so they reach the bar, ring, label and skeleton through Ref handles that they
 * test on each use.
 */
#include "app/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Assets.h"
#include "platform/DebugPanel.h"
#include "platform/Resources.h"
#include "platform/Skeleton.h"
#include "platform/Widgets.h"
#include "render/HopSkeleton.h"

namespace engine {
namespace {

// Moves the SVG text into an asset that is const from then on, so pictures given the same Sprite
// share one copy. The size is passed apart from the SVG and nothing compares the two; the calls
// below keep it equal to the width and height written in the SVG.
Sprite MakeSprite(const std::string& name, std::string svg, Vec2 size) {
    SpriteAsset s;
    s.name = name;
    s.svgText = std::move(svg);
    s.size = size;
    return std::make_shared<const SpriteAsset>(std::move(s));
}

// Makes a decoration: raycastTarget is off so that it does not catch presses, and a picture meant
// to be pressed must turn it on again. With the default size SetSize is not called, and only
// size.x is tested, so a size with zero width is ignored whatever its height.
Node* Picture(Node* parent, const char* name, Sprite sprite, Vec3 pos, Vec2 size = {}) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    auto* img = n->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->raycastTarget = false;
    if (size.x > 0) n->SetSize(size);
    return n;
}

// Returns the Text rather than the node, so that a caller can set an outline on it. The size is
// the box of the text and is separate from the font size.
Text* Label(Node* parent, const char* name, std::string text, Vec3 pos, float fontSize, Color color,
            Vec2 size = {900, 120}) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* t = n->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

const char* kBackground = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffd9c2"/>
      <stop offset="0.55" stop-color="#f6c6d8"/>
      <stop offset="1" stop-color="#b9b3ec"/>
    </linearGradient>
  </defs>
  <rect width="1080" height="1920" fill="url(#sky)"/>
  <circle cx="120" cy="260" r="150" fill="#ffffff" opacity="0.18"/>
  <circle cx="960" cy="620" r="210" fill="#ffffff" opacity="0.14"/>
  <circle cx="180" cy="1500" r="260" fill="#ffffff" opacity="0.12"/>
  <circle cx="930" cy="1760" r="170" fill="#ffffff" opacity="0.16"/>
  <rect x="0" y="1660" width="1080" height="260" fill="#8f86d8" opacity="0.35"/>
</svg>)SVG";

// Drawn on the same 640 by 80 canvas as kBarFill, so both line up when placed at one position. The
// stroke is 6 wide around x = 3 and so covers 0 to 6; the fill starts at 12, which leaves a gap of
// 6 inside the frame.
const char* kBarFrame = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="80" viewBox="0 0 640 80">
  <rect x="3" y="3" width="634" height="74" rx="37" fill="#ffffff" fill-opacity="0.55" stroke="#6b4f7a" stroke-width="6"/>
</svg>)SVG";

const char* kBarFill = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="80" viewBox="0 0 640 80">
  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#9be07a"/>
      <stop offset="1" stop-color="#4fb35a"/>
    </linearGradient>
  </defs>
  <rect x="12" y="12" width="616" height="56" rx="28" fill="url(#g)"/>
  <rect x="30" y="20" width="580" height="12" rx="6" fill="#ffffff" opacity="0.35"/>
</svg>)SVG";

// Drawn in white because the scene uses it twice, each time with its own Image colour. The stroke
// reaches from radius 83 to 113 (98 plus or minus 15), inside the canvas half-width of 120.
const char* kRing = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
  <circle cx="120" cy="120" r="98" fill="none" stroke="#ffffff" stroke-width="30"/>
</svg>)SVG";

// The bright face covers y 4 to 112 over a darker shape that ends at 126, so 14 units of the dark
// one show below as an edge. The face's middle is therefore at 58, not at the canvas middle of 65.
const char* kPill = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="360" height="130" viewBox="0 0 360 130">
  <rect x="4" y="14" width="352" height="112" rx="56" fill="#c8562f"/>
  <rect x="4" y="4" width="352" height="108" rx="54" fill="#ff8a4c"/>
  <rect x="40" y="18" width="280" height="22" rx="11" fill="#ffffff" opacity="0.3"/>
</svg>)SVG";

const char* kFish = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="100" viewBox="0 0 160 100">
  <path d="M150 50 L118 22 L118 78 Z" fill="#5aa9e6"/>
  <ellipse cx="70" cy="50" rx="58" ry="36" fill="#7cc6fe"/>
  <path d="M40 50 Q 70 20 100 50 Q 70 80 40 50" fill="#a7dcff"/>
  <circle cx="36" cy="42" r="7" fill="#27304a"/>
  <circle cx="34" cy="40" r="2.5" fill="#ffffff"/>
</svg>)SVG";

const char* kYarn = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
  <circle cx="60" cy="60" r="52" fill="#e86a92"/>
  <path d="M20 40 Q 60 20 100 44 M14 64 Q 60 40 106 70 M24 90 Q 60 66 98 94" stroke="#ffffff" stroke-opacity="0.55" stroke-width="5" fill="none"/>
  <path d="M104 80 Q 118 104 96 116" stroke="#e86a92" stroke-width="5" fill="none" stroke-linecap="round"/>
</svg>)SVG";

}  // namespace

// Fills a template in which the words FUR and BELLY stand where the colours go. Both arguments
// must be non-null; they are pasted in unchecked, so each has to be a colour that SVG accepts
// inside a quoted attribute.
std::string DemoScene::CatSvg(const char* fur, const char* belly) {
    std::string s = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
  <path d="M180 178 C 236 170, 232 96, 204 88" stroke="FUR" stroke-width="18" fill="none" stroke-linecap="round"/>
  <ellipse cx="120" cy="172" rx="72" ry="56" fill="FUR"/>
  <ellipse cx="120" cy="186" rx="42" ry="34" fill="BELLY"/>
  <path d="M60 96 L68 26 L110 70 Z" fill="FUR"/>
  <path d="M180 96 L172 26 L130 70 Z" fill="FUR"/>
  <path d="M72 82 L75 44 L98 68 Z" fill="#f7b6c2"/>
  <path d="M168 82 L165 44 L142 68 Z" fill="#f7b6c2"/>
  <circle cx="120" cy="102" r="60" fill="FUR"/>
  <ellipse cx="120" cy="124" rx="30" ry="20" fill="BELLY"/>
  <ellipse cx="96" cy="98" rx="9" ry="12" fill="#2b2233"/>
  <ellipse cx="144" cy="98" rx="9" ry="12" fill="#2b2233"/>
  <circle cx="99" cy="93" r="3.5" fill="#ffffff"/>
  <circle cx="147" cy="93" r="3.5" fill="#ffffff"/>
  <path d="M113 115 L127 115 L120 123 Z" fill="#e88a9a"/>
  <path d="M120 123 Q 113 133 104 128 M120 123 Q 127 133 136 128" stroke="#2b2233" stroke-width="3" fill="none" stroke-linecap="round"/>
  <path d="M86 118 L54 112 M86 124 L56 128 M154 118 L186 112 M154 124 L184 128" stroke="#2b2233" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>
  <ellipse cx="94" cy="222" rx="18" ry="11" fill="BELLY"/>
  <ellipse cx="146" cy="222" rx="18" ry="11" fill="BELLY"/>
</svg>)SVG";
    auto replace = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the text just inserted, so a replacement that contains the
        // searched word cannot make the loop run forever.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    };
    replace("FUR", fur);
    replace("BELLY", belly);
    return s;
}

// Positions count from the centre of the canvas with y pointing up: the title sits at 760 and the
// footer at -905.
Node* DemoScene::Build(Node& parent, bool animated) {
    Node* root = Node::Create("Demo", &parent);
    const Color ink = Color::Rgb(74, 52, 92);

    Picture(root, "Background", MakeSprite("demo/background", kBackground, {1080, 1920}), {0, 0, 0});

    Text* title = Label(root, "Title", "Cattery", {0, 760, 0}, 150, Color::Rgb(255, 255, 255), {1000, 200});
    title->outlineColor = ink;
    title->outlineWidth = 8;
    Label(root, "Subtitle", "a little engine, drawn headless", {0, 630, 0}, 50, ink);

    // The ginger sprite is used for all three cats of the upper row, so the material is the only
    // thing that differs between them.
    Sprite ginger = MakeSprite("demo/cat-ginger", CatSvg("#f4a259", "#fde4c8"), {240, 240});
    Sprite grey = MakeSprite("demo/cat-grey", CatSvg("#9aa0b5", "#e9ebf2"), {240, 240});
    Sprite black = MakeSprite("demo/cat-black", CatSvg("#3b3347", "#6d6280"), {240, 240});

    auto outline = std::make_shared<Material>();
    outline->name = "demo/outline";
    outline->kind = MaterialKind::Outline;
    outline->outlineColor = Color::Rgb(255, 236, 92);
    outline->outlineWidth = 12;
    auto greyed = std::make_shared<Material>();
    greyed->name = "demo/greyed";
    greyed->kind = MaterialKind::Greyed;

    // The cats are 260 high, so they end at 330 - 130 = 200. The labels are centred at 330 - 175 =
    // 155 and 70 high, so they reach up to 190 and stay clear of the cats by 10.
    const float rowY = 330;
    Picture(root, "PlainCat", ginger, {-330, rowY, 0}, {260, 260});
    // GetComponent can be used without a null test on these nodes, as Picture has just added the
    // Image.
    Picture(root, "OutlinedCat", ginger, {0, rowY, 0}, {260, 260})->GetComponent<Image>()->material = outline;
    Picture(root, "GreyedCat", ginger, {330, rowY, 0}, {260, 260})->GetComponent<Image>()->material = greyed;
    Label(root, "PlainLabel", "plain", {-330, rowY - 175, 0}, 44, ink, {300, 70});
    Label(root, "OutlineLabel", "outline", {0, rowY - 175, 0}, 44, ink, {300, 70});
    Label(root, "GreyedLabel", "greyed", {330, rowY - 175, 0}, 44, ink, {300, 70});

    // An animated cat between two friends, mid-fidget so the pose shows.
    Node* skel = Node::Create("HopCat", root);
    skel->SetLocalPosition({0, -150, 0});
    auto* anim = skel->AddComponent<SkeletonAnimation>();
    anim->skeletonData = HopSkeleton::Build("demo/hop-cat", grey, {300, 300});
    // The start time is set on the entry that SetAnimation returns, so it has to follow that call.
    anim->state.SetAnimation(0, "idle2", true)->trackTime = 0.3f;  // mid-fidget, so the pose shows
    // A time scale of 0 holds the pose chosen above. The panel's Animate option changes the same
    // field, so a still scene can be set moving later.
    if (!animated) anim->timeScale = 0;
    // The negative x scale mirrors the cat, so its tail, drawn on the right in the SVG, points to
    // the left edge of the screen.
    Picture(root, "BlackCat", black, {-340, -190, 0}, {210, 210})->SetLocalScale({-1, 1, 1});
    Picture(root, "Fish", MakeSprite("demo/fish", kFish, {160, 100}), {320, -240, 0})->SetLocalRotation(12);
    Picture(root, "Yarn", MakeSprite("demo/yarn", kYarn, {120, 120}), {390, -110, 0});

    // A half-filled progress bar.
    const float barY = -470;
    Picture(root, "BarFrame", MakeSprite("demo/bar-frame", kBarFrame, {640, 80}), {0, barY, 0});
    // Only this picture gets a fill method; the frame at the same position stays whole and shows
    // how long a full bar would be.
    Node* fill = Picture(root, "BarFill", MakeSprite("demo/bar-fill", kBarFill, {640, 80}), {0, barY, 0});
    auto* fillImg = fill->GetComponent<Image>();
    fillImg->fillMethod = FillMethod::Horizontal;
    fillImg->fillAmount = 0.5f;
    // The text is a literal that has to agree with the fillAmount set above, since setFill updates
    // it only when the panel changes the percentage.
    Text* pct = Label(root, "BarLabel", "50%", {0, barY, 0}, 42, Color::Rgb(255, 255, 255), {640, 80});
    pct->outlineColor = ink;
    pct->outlineWidth = 4;

    // A half-filled ring beside a button.
    Sprite ring = MakeSprite("demo/ring", kRing, {240, 240});
    // The whole ring in faint white (alpha 110 of 255, about 43%) lies at the same place as the
    // coloured one, so the part not yet filled can still be seen.
    Node* ringBack = Picture(root, "RingBack", ring, {-240, -740, 0});
    ringBack->GetComponent<Image>()->color = Color::Rgb(255, 255, 255, 110);
    Node* ringFill = Picture(root, "RingFill", ring, {-240, -740, 0});
    auto* ringImg = ringFill->GetComponent<Image>();
    ringImg->color = Color::Rgb(255, 138, 76);
    ringImg->fillMethod = FillMethod::Radial360;
    ringImg->fillAmount = 0.5f;
    Label(root, "RingLabel", "1/2", {-240, -740, 0}, 56, ink, {200, 100});

    Node* button = Picture(root, "PlayButton", MakeSprite("demo/pill", kPill, {360, 130}), {230, -740, 0});
    // Picture switched this off; without it the press would not find the button's image.
    button->GetComponent<Image>()->raycastTarget = true;
    button->AddComponent<Button>();
    // As a child of the button the label moves along with it. The offset of 6 upwards brings it
    // near the middle of the pill's bright face, which lies 7 above the canvas middle.
    Text* play = Label(button, "Label", "Play", {0, 6, 0}, 64, Color::Rgb(255, 255, 255), {360, 130});
    play->outlineColor = Color::Rgb(176, 72, 36);
    play->outlineWidth = 4;

    // A plain rectangle (no picture): the footer strip with a line of small text.
    Node* strip = Node::Create("Footer", root);
    // The strip is 110 high, so its lower edge is at -905 - 55 = -960, the bottom of the 1920 high
    // canvas.
    strip->SetLocalPosition({0, -905, 0});
    strip->SetSize({1080, 110});
    strip->AddComponent<Image>()->color = Color::Rgb(74, 52, 92, 200);
    Label(strip, "FooterText", "SVG pictures - Quicksand text - outlines - fills", {0, 0, 0}, 36,
          Color::Rgb(255, 240, 250), {1040, 110});

    // Options for the debug panel (F1 in the window).
    Ref<Image> barRef(fillImg), ringRef(ringImg);
    // Handles instead of raw pointers, because the panel may call back when the scene's nodes are
    // gone; Get is tested before each use for that reason.
    Ref<Text> pctRef(pct);
    Ref<SkeletonAnimation> animRef(anim);
    // One percentage drives the bar, the ring and the label, each skipped if it is gone. An input
    // of 150 is clamped to 100, giving fills of 1.0 and the text "100%". The ring's own "1/2"
    // label is not touched.
    auto setFill = [barRef, ringRef, pctRef](int percent) {
        percent = std::clamp(percent, 0, 100);
        if (Image* b = barRef.Get()) b->fillAmount = percent / 100.f;
        if (Image* r = ringRef.Get()) r->fillAmount = percent / 100.f;
        if (Text* t = pctRef.Get()) t->text = std::to_string(percent) + "%";
    };
    // The percentage is read back from the bar alone, and as 0 if the bar is gone. It is rounded,
    // not cut off, so a float just below a whole percent still shows the number that was set.
    DebugPanel::Current().Register("Demo", {
        DebugPanel::Integer("Fills", "Percent",
                            [barRef] { return barRef.Get() ? static_cast<int>(std::lround(barRef.Get()->fillAmount * 100)) : 0; },
                            setFill),
        DebugPanel::Boolean("Cat", "Animate", [animRef] { return animRef.Get() && animRef.Get()->timeScale > 0; },
                            [animRef](bool on) {
                                // Switching on sets the scale to 1, whatever it was before.
                                if (auto* a = animRef.Get()) a->timeScale = on ? 1.f : 0.f;
                            }),
        DebugPanel::Operation("Cat", "Jump", [animRef] {
            auto* a = animRef.Get();
            if (!a) return;
            // The jump is three animations that do not loop, each started by the completion of the
            // one before. The listener is attached to the entry just created, so it belongs to
            // this one play, and each step looks the skeleton up again because it may have gone in
            // the meantime.
            auto e = a->state.SetAnimation(0, "jump1", false);
            e->Complete.AddListener([animRef](TrackEntry*) {
                if (auto* a2 = animRef.Get()) {
                    a2->state.SetAnimation(0, "jump2", false)->Complete.AddListener([animRef](TrackEntry*) {
                        if (auto* a3 = animRef.Get()) {
                            a3->state.SetAnimation(0, "jump3", false)->Complete.AddListener([animRef](TrackEntry*) {
                                // The chain ends in a looping "idle" without a listener, not in
                                // the "idle2" that the scene started with.
                                if (auto* a4 = animRef.Get()) a4->state.SetAnimation(0, "idle", true);
                            });
                        }
                    });
                }
            });
        }),
    });
    return root;
}

}  // namespace engine
