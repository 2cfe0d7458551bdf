// The texture atlas: where pictures are packed on a page, what a page holds around them, which
// pictures share a page, and that a board drawn from the atlas looks as it did without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "render/HeadlessBackend.h"
#include "render/PngCodec.h"
#include "render/SceneRenderer.h"
#include "render/TextureAtlas.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "support/GameWorld.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

constexpr int kGutter = 2;

// Every live picture inside the page with its gutter, and no two pictures' gutters overlapping.
::testing::AssertionResult WellPacked(const std::vector<std::optional<AtlasRect>>& live, int pageW, int pageH) {
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (!live[i]) continue;
        const AtlasRect& a = *live[i];
        if (a.x < kGutter || a.y < kGutter || a.x + a.w + kGutter > pageW || a.y + a.h + kGutter > pageH) {
            return ::testing::AssertionFailure() << "picture " << i << " at " << a.x << "," << a.y << " leaves the page";
        }
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (!live[j]) continue;
            const AtlasRect& b = *live[j];
            const bool apart = a.x + a.w + 2 * kGutter <= b.x || b.x + b.w + 2 * kGutter <= a.x ||
                               a.y + a.h + 2 * kGutter <= b.y || b.y + b.h + 2 * kGutter <= a.y;
            if (!apart) return ::testing::AssertionFailure() << "pictures " << i << " and " << j << " closer than two gutters";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Scripts of placements and frees on one page; after every step the live pictures are checked
// to be on the page and apart by their gutters.
TEST(AtlasPacker, PacksWithGuttersAndReusesFreedSpace) {
    struct Op {
        enum { Place, Free } kind;
        int w = 0, h = 0;   // Place: the size
        int index = 0;      // Free: the step whose picture goes
        bool placed = true;  // Place: expected to fit
        int y = -1;          // Place: the row expected, when not -1
    };
    struct Case {
        const char* what;
        int pageW, pageH;
        std::vector<Op> ops;
        int liveAfter;
    };
    auto place = [](int w, int h, bool placed = true, int y = -1) { return Op{Op::Place, w, h, 0, placed, y}; };
    auto release = [](int index) { return Op{Op::Free, 0, 0, index, true, -1}; };
    const Case cases[] = {
        {"one picture fits inside its gutter", 128, 128, {place(60, 40)}, 1},
        {"exactly the page less its gutter", 128, 128, {place(124, 124), place(1, 1, false)}, 1},
        {"one pixel too wide for the page", 128, 128, {place(125, 10, false)}, 0},
        {"pictures side by side, then a new shelf", 128, 128, {place(60, 40), place(60, 40), place(60, 40)}, 3},
        {"page full", 128, 128, {place(60, 60), place(60, 60), place(60, 60), place(60, 60), place(60, 60, false)}, 4},
        {"a freed place takes the next picture",
         128,
         128,
         {place(60, 60), place(60, 60), place(60, 60), place(60, 60), release(1), place(60, 60), place(60, 60, false)},
         4},
        {"two freed neighbours make room for a wider one",
         128,
         64,
         {place(40, 40), place(40, 40), place(30, 40), release(0), release(1), place(84, 40)},
         2},
        {"a low picture does not waste a tall shelf while the page has room",
         128,
         128,
         {place(60, 80), place(60, 10, true, 84 + kGutter), place(60, 10, true, 84 + kGutter)},
         3},
        {"all freed: the page takes a picture of its whole size again",
         128,
         128,
         {place(30, 30), place(30, 30), place(30, 30), place(30, 30), place(30, 30), release(0), release(1), release(2),
          release(3), release(4), place(124, 124)},
         1},
        {"an empty shelf between full ones is cut to a lower picture",
         128,
         128,
         {place(124, 40), place(124, 40), place(124, 30), release(1), place(124, 20, true, 44 + kGutter),
          place(124, 16, true, 68 + kGutter), place(124, 4, false)},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtlasPacker packer(c.pageW, c.pageH, kGutter);
        std::vector<std::optional<AtlasRect>> live;
        for (const Op& op : c.ops) {
            if (op.kind == Op::Place) {
                auto r = packer.Place(op.w, op.h);
                EXPECT_EQ(r.has_value(), op.placed) << op.w << " x " << op.h << " at step " << live.size();
                if (r) {
                    EXPECT_TRUE(r->w == op.w && r->h == op.h);
                    if (op.y >= 0) {
                        EXPECT_EQ(r->y, op.y) << op.w << " x " << op.h;
                    }
                }
                live.push_back(r);
            } else {
                ASSERT_TRUE(live[op.index]);
                packer.Free(*live[op.index]);
                live[op.index].reset();
                live.push_back(std::nullopt);
            }
            ASSERT_TRUE(WellPacked(live, c.pageW, c.pageH));
        }
        EXPECT_EQ(packer.live(), c.liveAfter);
        EXPECT_EQ(packer.empty(), c.liveAfter == 0);
    }
}

namespace {

Sprite Svg(const std::string& name, const std::string& body, int size = 100) {
    SpriteAsset s;
    s.name = name;
    s.size = {static_cast<float>(size), static_cast<float>(size)};
    s.svgText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
                std::to_string(size) + "\">" + body + "</svg>";
    return std::make_shared<const SpriteAsset>(s);
}

const char* kDisc = R"(<circle cx="50" cy="50" r="45" fill="#ff0000"/>)";
const char* kFull = R"(<rect width="100" height="100" fill="#ff0000"/>)";

}  // namespace

// Which pictures share a page and which keep a texture of their own (too big or opaque); what
// eviction gives back.
TEST(TextureAtlas, SmallPicturesShareAPageBigOnesKeepTheirOwnAndEvictionFreesThePage) {
    HeadlessBackend target(64, 64);  // for its software renderer
    ASSERT_TRUE(target.ok());
    // Room for the two 64 x 64 pictures, not for a third.
    TextureCache cache(target.renderer(), 64 * 64 * 4 * 2 + 100, /*atlas=*/true);
    const int page = cache.atlas()->pageSize();
    ASSERT_EQ(page, 512) << "the smallest page: the target is small";
    Sprite a = Svg("a", kDisc), b = Svg("b", kDisc), c = Svg("c", kDisc), big = Svg("big", kDisc), opaque = Svg("o", kFull);

    cache.BeginFrame();
    const TextureCache::Picture* pa = cache.Get(a, 64, 64, TextureCache::Look::Plain);
    const TextureCache::Picture* pb = cache.Get(b, 64, 64, TextureCache::Look::Plain);
    ASSERT_TRUE(pa && pb);
    EXPECT_TRUE(pa->shared && pb->shared);
    EXPECT_EQ(pa->texture, pb->texture) << "one page";
    EXPECT_TRUE(pa->width == 64 && pa->height == 64 && pa->textureWidth == page);
    EXPECT_FALSE(pa->opaque);
    EXPECT_FALSE(pa->x == pb->x && pa->y == pb->y);
    EXPECT_EQ(cache.atlas()->pages(), 1);

    // Too big for a page (more than half of it): a texture of its own, its rectangle the whole.
    TextureCache roomy(target.renderer(), 64u << 20, true);
    roomy.BeginFrame();
    const TextureCache::Picture* pbig = roomy.Get(big, page / 2, 40, TextureCache::Look::Plain);
    ASSERT_TRUE(pbig);
    EXPECT_FALSE(pbig->shared);
    EXPECT_TRUE(pbig->x == 0 && pbig->y == 0 && pbig->textureWidth == page / 2 && pbig->textureHeight == 40);
    // Opaque: a texture of its own, copied without blending (a blend mode of its own anyway).
    const TextureCache::Picture* popaque = roomy.Get(opaque, 64, 64, TextureCache::Look::Plain);
    ASSERT_TRUE(popaque);
    EXPECT_TRUE(popaque->opaque && !popaque->shared);
    EXPECT_EQ(roomy.atlas()->pages(), 0);

    // A third picture in a later frame evicts the least recent, and takes its place.
    const int ax = pa->x, ay = pa->y;
    cache.BeginFrame();
    cache.Get(b, 64, 64, TextureCache::Look::Plain);
    const TextureCache::Picture* pc = cache.Get(c, 64, 64, TextureCache::Look::Plain);
    ASSERT_TRUE(pc);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(pc->shared && pc->x == ax && pc->y == ay) << "the evicted picture's place is reused";
    EXPECT_EQ(cache.atlas()->pages(), 1);

    // Everything gone: the page is dropped.
    cache.Clear();
    EXPECT_EQ(cache.atlas()->pages(), 0);
    EXPECT_EQ(cache.atlas()->bytes(), 0u);
}

// What is kept follows what is shown: a picture not drawn for a while goes when another is
// made, and a page it emptied is given back, however roomy the budget.
TEST(TextureAtlas, PicturesNoLongerDrawnGoAndTheirEmptiedPageIsGivenBack) {
    HeadlessBackend target(64, 64);
    ASSERT_TRUE(target.ok());
    TextureCache cache(target.renderer(), 64u << 20, /*atlas=*/true);
    // Translucent pictures share a page; opaque ones have textures of their own.
    Sprite a = Svg("a", kDisc), b = Svg("b", kDisc), shown = Svg("shown", kFull), later = Svg("later", kFull);
    cache.BeginFrame();
    cache.Get(a, 64, 64, TextureCache::Look::Plain);
    cache.Get(b, 64, 64, TextureCache::Look::Plain);
    cache.Get(shown, 64, 64, TextureCache::Look::Plain);
    EXPECT_EQ(cache.atlas()->pages(), 1);
    for (std::uint64_t i = 0; i < TextureCache::kKeepFrames; ++i) {
        cache.BeginFrame();
        cache.Get(shown, 64, 64, TextureCache::Look::Plain);
    }
    EXPECT_EQ(cache.size(), 3u) << "nothing goes until another picture is made";
    cache.BeginFrame();
    cache.Get(shown, 64, 64, TextureCache::Look::Plain);
    cache.Get(later, 64, 64, TextureCache::Look::Plain);
    EXPECT_EQ(cache.size(), 2u) << "the pictures not drawn for a while went";
    EXPECT_EQ(cache.atlas()->pages(), 0) << "and the page they were on";
    EXPECT_EQ(cache.bytes(), 2u * 64 * 64 * 4);
}

// A picture keeps the box of what of it is not wholly transparent; tinted, its pixels are
// multiplied by the tint (as a renderer's colour modulation), a texture derived like a turned
// one; made at a size bucket, it keeps its pixels for resampling when asked.
TEST(TextureCache, CropsTintsAndPixelsKeptForResampling) {
    HeadlessBackend target(64, 64);
    ASSERT_TRUE(target.ok());
    TextureCache cache(target.renderer());
    cache.SetKeepScaledPixels(true);
    Sprite disc = Svg("disc", kDisc), full = Svg("full", kFull);
    cache.BeginFrame();
    const TextureCache::Picture* d = cache.Get(disc, 64, 64, TextureCache::Look::Plain);
    const TextureCache::Picture* f = cache.Get(full, 64, 64, TextureCache::Look::Plain);
    ASSERT_TRUE(d && f);
    EXPECT_TRUE(f->cropX == 0 && f->cropY == 0 && f->cropWidth == 64 && f->cropHeight == 64) << "opaque: the whole";
    EXPECT_GT(d->cropX, 0) << "a disc inside its square leaves a border";
    EXPECT_LT(d->cropWidth, 64);
    EXPECT_EQ(d->cropX * 2 + d->cropWidth, 64) << "centred";
    EXPECT_EQ(d->pixels, nullptr) << "made at its size at first sight: no pixels kept";

    const std::size_t derived = cache.derivedBytes();
    const TextureCache::Picture* tinted = cache.Get(full, 64, 64, TextureCache::Look::Plain, 0, 0, 0, 0x804020);
    ASSERT_TRUE(tinted);
    EXPECT_NE(tinted->serial, f->serial) << "a picture of its own";
    EXPECT_EQ(cache.derivedBytes(), derived + 64 * 64 * 4);
    EXPECT_EQ(cache.Get(full, 64, 64, TextureCache::Look::Plain, 0, 0, 0, 0x804020), tinted) << "made once";

    // A new size, asked for on the next frames: bucketed until it settles, pixels kept.
    const TextureCache::Picture* scaled = nullptr;
    for (int i = 0; i < 3; ++i) {
        cache.BeginFrame();
        scaled = cache.Get(disc, 70 + i, 70 + i, TextureCache::Look::Plain);
    }
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, TextureCache::Bucket(72));
    ASSERT_NE(scaled->pixels, nullptr);
}

// The gutter repeats the picture's edge pixels, so filtering at its edge never reads a
// neighbour; a page is dropped with its last picture.
TEST(TextureAtlas, TheGutterRepeatsThePicturesEdgeAndTheLastPictureTakesThePage) {
    PixelImage img{4, 3, std::vector<std::uint8_t>(4 * 3 * 4)};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = static_cast<std::uint8_t>(60 * x);
            p[1] = static_cast<std::uint8_t>(80 * y);
            p[2] = 7;
            p[3] = static_cast<std::uint8_t>(100 + 10 * x);
        }
    }
    std::vector<std::uint8_t> padded;
    TextureAtlas::WithGutter(img, kGutter, padded);
    const int pw = 4 + 2 * kGutter, ph = 3 + 2 * kGutter;
    ASSERT_EQ(padded.size(), static_cast<std::size_t>(pw * ph * 4));
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            const std::uint8_t* want = img.At(std::clamp(x - kGutter, 0, 3), std::clamp(y - kGutter, 0, 2));
            const std::uint8_t* got = padded.data() + (y * pw + x) * 4;
            ASSERT_TRUE(std::equal(want, want + 4, got)) << "at " << x << "," << y;
        }
    }

    HeadlessBackend target(64, 64);
    ASSERT_TRUE(target.ok());
    TextureAtlas atlas(target.renderer(), 64, 1, kGutter);
    auto slot = atlas.Add(img);
    auto other = atlas.Add(img);
    ASSERT_TRUE(slot && other);
    EXPECT_EQ(other->texture, slot->texture);
    EXPECT_EQ(atlas.pages(), 1);
    EXPECT_FALSE(atlas.Add(PixelImage{40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255)})) << "more than half the page";
    atlas.Remove(*slot);
    EXPECT_EQ(atlas.pages(), 1) << "one picture still on it";
    atlas.Remove(*other);
    EXPECT_EQ(atlas.pages(), 0);
    EXPECT_TRUE(atlas.Add(img)) << "a new page when one is allowed again";
}

// The biggest board drawn by the software renderer from atlas pages looks as it does from a
// texture a picture: the same rectangles of the same pixels, blended the same way.
TEST(TextureAtlas, ABoardDrawnFromThePagesLooksAsWithoutThem) {
    GameWorld g({.level = 200, .drawing = true, .shippedLevels = true});
    g.Step(2);
    auto& backend = static_cast<HeadlessBackend&>(g.engine().backend());
    SceneRenderer& scene = *backend.sceneRenderer();
    TextureCache& textures = scene.textures();
    ASSERT_FALSE(textures.atlasOn()) << "the software renderer draws each copy alone: no atlas";
    const PixelImage plain = backend.Capture(g.engine());
    const auto calls = scene.drawCalls();
    scene.UseAtlas(true);
    backend.DrawFrame(g.engine());
    const auto callsPaged = scene.drawCalls() - calls;
    const PixelImage paged = backend.Capture(g.engine());
    // The background (opaque, a texture of its own), then merged draws of the pages in turn
    // (two pages of 1024 at this size), against one a picture without them.
    EXPECT_LE(callsPaged, 6u) << "draw calls, as a renderer that merges draws makes them";
    EXPECT_GT(calls, 100u);
    ASSERT_GT(textures.atlas()->pages(), 0);
    ASSERT_EQ(plain.rgba.size(), paged.rgba.size());
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.rgba.size(); ++i) {
        const int d = std::abs(plain.rgba[i] - paged.rgba[i]);
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // Pictures and fills give the same pixels; strings differ by at most 2 of 255 here and
    // there (the software renderer blends a page's RGBA in other steps than the font's ARGB).
    EXPECT_LE(worst, 2) << differing << " channels differ";
    EXPECT_LE(differing, plain.rgba.size() / 200);
    PngCodec::Write((ScreenshotDir() / "atlas-level200.png").string(), paged);
    PngCodec::Write((ScreenshotDir() / "atlas-level200-plain.png").string(), plain);
}

// Strings not drawn for a while are forgotten (a level's label, a counter's old values), not
// only when the cache is full; so are the fonts of sizes no longer drawn.
TEST(TextCache, StringsNoLongerDrawnAreForgotten) {
    HeadlessBackend target(64, 64);
    ASSERT_TRUE(target.ok());
    TextCache texts(target.renderer(), "");
    if (!texts.HasFont()) GTEST_SKIP() << "no font on this machine";
    TextCache::Request level, shown;
    level.text = "LEVEL 5";
    shown.text = "2";
    level.pixelSize = shown.pixelSize = 24;
    level.color = shown.color = Color(1, 1, 1, 1);
    texts.BeginFrame();
    ASSERT_TRUE(texts.Get(level).texture);
    for (int i = 0; i < 2200; ++i) {
        texts.BeginFrame();
        texts.Get(shown);
    }
    EXPECT_EQ(texts.size(), 1u) << "the label went; the string still drawn stays";
    const auto renders = texts.renders();
    texts.Get(shown);
    EXPECT_EQ(texts.renders(), renders) << "not made again";

    // A string drawn through a tween's sizes opens a font at each; those no longer used are
    // closed too, and a size used again opens again and draws the same.
    const auto atSize = [&](int px) {
        TextCache::Request r = level;
        r.pixelSize = px;
        return texts.Get(r);
    };
    const std::size_t fonts = texts.fontCount();
    const TextCache::Rendered at30 = atSize(30);
    for (int px = 31; px < 60; ++px) atSize(px);
    EXPECT_EQ(texts.fontCount(), fonts + 30);
    for (int i = 0; i < 2200; ++i) {
        texts.BeginFrame();
        texts.Get(shown);
    }
    EXPECT_EQ(texts.fontCount(), fonts) << "only the fonts still drawn with stay open";
    const TextCache::Rendered again = atSize(30);
    EXPECT_EQ(again.width, at30.width);
    EXPECT_EQ(again.height, at30.height);
}
