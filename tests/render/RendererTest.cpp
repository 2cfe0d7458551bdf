// The headless renderer: PNG output, materials, fills, text and the picture cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/demo/DemoScene.h"
#include "render/HeadlessBackend.h"
#include "render/PngCodec.h"
#include "render/SceneRenderer.h"
#include "render/SvgRasterizer.h"
#include "support/Screenshots.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

HeadlessBackend& UseHeadless(TestWorld& w, int width = 540, int height = 960) {
    auto b = std::make_unique<HeadlessBackend>(width, height);
    HeadlessBackend& ref = *b;
    w.engine().SetBackend(std::move(b));
    return ref;
}

}  // namespace

TEST(HeadlessRenderer, DemoScreenshot) {
    TestWorld w;
    UseHeadless(w);
    DemoScene::Build(w.engine().root());
    w.Step(0.5f);
    std::string path = w.dataDir() + "/demo.png";
    ASSERT_TRUE(w.Screenshot(path));
    auto img = PngCodec::Read(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    if (const char* keep = std::getenv("CATTERY_KEEP_SCREENSHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}

namespace {

Sprite Svg(const std::string& name, const std::string& body, Vec2 size = {200, 200}) {
    SpriteAsset s;
    s.name = name;
    s.size = size;
    s.svgText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(int(size.x)) + "\" height=\"" +
                std::to_string(int(size.y)) + "\">" + body + "</svg>";
    return std::make_shared<const SpriteAsset>(s);
}

// A picture node at a world position.
Image* Put(Node& root, Sprite sprite, Vec3 pos, Vec2 size) {
    Node* n = Node::Create("pic", &root);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->sprite = std::move(sprite);
    return img;
}

// The pixel of the 540 x 960 frame showing a world position.
const std::uint8_t* PixelAt(const PixelImage& img, float wx, float wy) {
    int x = static_cast<int>((wx + 540) * 0.5f), y = static_cast<int>((960 - wy) * 0.5f);
    return img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
}

bool Near(const std::uint8_t* p, int r, int g, int b, int tol = 12) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

int DifferentPixels(const PixelImage& a, const PixelImage& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30) ++n;
    }
    return n;
}

const char* kDisc = R"(<circle cx="100" cy="100" r="80" fill="#ff0000"/>)";

}  // namespace

TEST(HeadlessRenderer, WritesAPngOfTheBackendsSize) {
    struct Case {
        int w, h;
    } cases[] = {{540, 960}, {270, 480}, {1080, 1920}, {600, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        TestWorld w;
        UseHeadless(w, c.w, c.h);
        Put(w.engine().root(), Svg("disc", kDisc), {0, 0, 0}, {300, 300});
        w.StepFrames(1);
        std::string path = w.dataDir() + "/shot.png";
        ASSERT_TRUE(w.Screenshot(path));
        auto img = PngCodec::Read(path);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, c.w);
        EXPECT_EQ(img->height, c.h);
        // The canvas is letterboxed: its centre is the frame's centre, showing the disc.
        EXPECT_TRUE(Near(img->At(c.w / 2, c.h / 2), 255, 0, 0));
    }
    TestWorld w;
    UseHeadless(w);
    EXPECT_FALSE(w.Screenshot(w.dataDir() + "/no/such/folder/shot.png")) << "a failed write is reported";
}

TEST(HeadlessRenderer, MaterialsChangeThePictureAsTheyShould) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    Image* img = Put(w.engine().root(), Svg("disc", kDisc), {0, 0, 0}, {400, 400});
    w.StepFrames(1);
    PixelImage plain = backend.Capture(w.engine());

    auto outline = std::make_shared<Material>();
    outline->kind = MaterialKind::Outline;
    outline->outlineColor = Color(0, 0, 1, 1);
    outline->outlineWidth = 20;
    img->material = outline;
    PixelImage outlined = backend.Capture(w.engine());
    EXPECT_GT(DifferentPixels(plain, outlined), 500) << "an outlined image differs from a plain one";
    // The disc's radius is 160 world units: just outside it is the outline's colour, far
    // outside is still the background, and the inside is unchanged.
    EXPECT_TRUE(Near(PixelAt(outlined, 170, 0), 0, 0, 255)) << "outline right of the shape";
    EXPECT_TRUE(Near(PixelAt(outlined, 0, -172), 0, 0, 255)) << "and below it";
    EXPECT_TRUE(Near(PixelAt(outlined, 200, 0), PixelAt(plain, 200, 0)[0], PixelAt(plain, 200, 0)[1], PixelAt(plain, 200, 0)[2]))
        << "the outline is as wide as the material says";
    EXPECT_TRUE(Near(PixelAt(outlined, 0, 0), 255, 0, 0)) << "the picture is drawn over its outline";
    EXPECT_TRUE(Near(PixelAt(outlined, 190, 190), PixelAt(plain, 190, 190)[0], PixelAt(plain, 190, 190)[1],
                     PixelAt(plain, 190, 190)[2]))
        << "the outline follows the shape, not the rectangle";

    auto greyed = std::make_shared<Material>();
    greyed->kind = MaterialKind::Greyed;
    img->material = greyed;
    PixelImage grey = backend.Capture(w.engine());
    const std::uint8_t* g = PixelAt(grey, 0, 0);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_LT(g[0], 0.299f * 255) << "greyed is desaturated and darker";
}

TEST(HeadlessRenderer, FillsShowThePartTheyShould) {
    struct Case {
        FillMethod method;
        bool fromEnd;
        Vec2 filled, empty;  // world points inside the 400 x 400 square at the origin
    } cases[] = {
        {FillMethod::Horizontal, false, {-100, 0}, {100, 0}},
        {FillMethod::Horizontal, true, {100, 0}, {-100, 0}},
        {FillMethod::Vertical, false, {0, -100}, {0, 100}},
        {FillMethod::Radial360, false, {100, 50}, {-100, 50}},   // clockwise from the top
        {FillMethod::Radial360, true, {-100, -50}, {100, -50}},  // counter-clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << (c.fromEnd ? " from the end" : ""));
        TestWorld w;
        auto& backend = UseHeadless(w);
        // No picture: a solid rectangle in its colour, filled like a picture.
        Image* img = Put(w.engine().root(), nullptr, {0, 0, 0}, {400, 400});
        img->color = Color(0, 1, 0, 1);
        img->fillMethod = c.method;
        img->fillFromEnd = c.fromEnd;
        img->fillAmount = 0.5f;
        w.StepFrames(1);
        PixelImage frame = backend.Capture(w.engine());
        EXPECT_TRUE(Near(PixelAt(frame, c.filled.x, c.filled.y), 0, 255, 0));
        EXPECT_FALSE(Near(PixelAt(frame, c.empty.x, c.empty.y), 0, 255, 0));
    }
    // Turned a quarter, a half-filled horizontal bar fills upward from the bottom.
    TestWorld w;
    auto& backend = UseHeadless(w);
    Image* bar = Put(w.engine().root(), nullptr, {0, 0, 0}, {400, 100});
    bar->node()->SetLocalRotation(90);
    bar->color = Color(0, 1, 0, 1);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    w.StepFrames(1);
    PixelImage frame = backend.Capture(w.engine());
    EXPECT_TRUE(Near(PixelAt(frame, 0, -100), 0, 255, 0));
    EXPECT_FALSE(Near(PixelAt(frame, 0, 100), 0, 255, 0));
    EXPECT_FALSE(Near(PixelAt(frame, -150, -20), 0, 255, 0));
}

TEST(HeadlessRenderer, MasksClipAndUnchangedFramesAreNotRedrawn) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    Node* mask = Node::Create("mask", &w.engine().root());
    mask->SetSize({200, 200});
    mask->AddComponent<RectMask>();
    Image* img = Put(*mask, nullptr, {0, 0, 0}, {600, 600});
    img->color = Color(1, 1, 0, 1);
    w.StepFrames(1);
    PixelImage frame = backend.Capture(w.engine());
    EXPECT_TRUE(Near(PixelAt(frame, 90, 90), 255, 255, 0));
    EXPECT_FALSE(Near(PixelAt(frame, 150, 0), 255, 255, 0)) << "clipped to the mask";

    auto drawn = backend.sceneRenderer()->framesDrawn();
    w.StepFrames(1);
    backend.Render(w.engine());
    EXPECT_EQ(backend.sceneRenderer()->framesDrawn(), drawn) << "nothing moved: nothing drawn";
    img->node()->SetLocalPosition({5, 0, 0});
    backend.Render(w.engine());
    EXPECT_EQ(backend.sceneRenderer()->framesDrawn(), drawn + 1);
}

TEST(HeadlessRenderer, TextIsDrawnAlignedAndPicturesAreNotRedrawnForSmallScaleSteps) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    ASSERT_TRUE(backend.sceneRenderer()->texts().HasFont()) << "fonts-quicksand or fonts-dejavu-core";
    Node* n = Node::Create("label", &w.engine().root());
    n->SetSize({1000, 200});
    auto* t = n->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 120;
    t->color = Color(1, 1, 1, 1);
    t->align = TextAlign::Left;
    w.StepFrames(1);
    PixelImage frame = backend.Capture(w.engine());
    int left = 0, right = 0;
    for (int y = 430; y < 530; ++y) {
        for (int x = 0; x < 540; ++x) {
            if (frame.At(x, y)[0] > 200) (x < 270 ? left : right)++;
        }
    }
    EXPECT_GT(left, 200) << "text drawn, on the left";
    EXPECT_EQ(right, 0);

    // A picture whose scale is tweened a little each frame is drawn from a few sizes only
    // (its own size at first sight, then buckets), and once more at its own size once it
    // has come to rest; then never again.
    Image* img = Put(w.engine().root(), Svg("disc", kDisc), {0, -400, 0}, {200, 200});
    Tweens::Scale(img->node(), 1.1f, 1.f);
    auto before = backend.sceneRenderer()->textures().rasterizations();
    for (int i = 0; i < 100; ++i) {
        img->node()->SetLocalPosition({float(i % 2), -400, 0});  // drawn every frame, also at rest
        w.StepFrames(1);
        backend.Render(w.engine());
    }
    const auto made = backend.sceneRenderer()->textures().rasterizations() - before;
    EXPECT_LE(made, 5u);
    for (int i = 0; i < 30; ++i) {
        img->node()->SetLocalPosition({float(i % 2), -400, 0});
        w.StepFrames(1);
        backend.Render(w.engine());
    }
    EXPECT_EQ(backend.sceneRenderer()->textures().rasterizations() - before, made) << "at rest, nothing is made again";
}

TEST(HeadlessRenderer, ABrokenPictureLogsOnceAndDrawsNothing) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    Log::Clear();
    SpriteAsset bad;
    bad.name = "broken";
    bad.svgText = "<svg this is not xml";
    bad.size = {100, 100};
    Put(w.engine().root(), std::make_shared<const SpriteAsset>(bad), {0, 0, 0}, {300, 300});
    SpriteAsset missing;
    missing.name = "missing";
    missing.path = w.dataDir() + "/nowhere.svg";
    missing.size = {100, 100};
    Put(w.engine().root(), std::make_shared<const SpriteAsset>(missing), {0, 300, 0}, {300, 300});
    for (int i = 0; i < 3; ++i) {
        w.StepFrames(1);
        backend.DrawFrame(w.engine());
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, "broken"), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, "nowhere.svg"), 1u);
    PixelImage frame = backend.Capture(w.engine());
    const std::uint8_t* bg = frame.At(5, 5);
    EXPECT_TRUE(Near(PixelAt(frame, 0, 0), bg[0], bg[1], bg[2]));
}

TEST(SvgRasterizer, UnPremultipliesAndKeepsTheShape) {
    // Cairo's words are premultiplied: half-transparent pure red is (a=128, r=128).
    std::uint32_t px[3] = {0x80800000u, 0x00000000u, 0xff336699u};
    PixelImage out;
    SvgRasterizer::FromCairo(reinterpret_cast<const unsigned char*>(px), sizeof px, 3, 1, out);
    EXPECT_EQ((std::vector<int>{out.rgba[0], out.rgba[1], out.rgba[2], out.rgba[3]}), (std::vector<int>{255, 0, 0, 128}));
    EXPECT_EQ(out.rgba[7], 0);
    EXPECT_EQ((std::vector<int>{out.rgba[8], out.rgba[9], out.rgba[10]}), (std::vector<int>{0x33, 0x66, 0x99}));

    SvgRasterizer r;
    SpriteAsset s;
    s.name = "half";
    s.size = {100, 100};
    s.svgText = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect x="0" y="0" width="50" height="100" fill="#00ff00" fill-opacity="0.5"/></svg>)";
    PixelImage img = r.Rasterize(s, 40, 20);  // stretched to another aspect
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 20);
    const std::uint8_t* left = img.At(5, 10);
    EXPECT_EQ(left[1], 255) << "straight colour, not darkened by its alpha";
    EXPECT_NEAR(left[3], 128, 1);
    EXPECT_EQ(img.At(35, 10)[3], 0) << "the right half is empty";

    PixelImage mask = SvgRasterizer::OutlineMask(img, 4);
    EXPECT_EQ(mask.width, 48);
    EXPECT_EQ(mask.At(4 + 20 + 3, 14)[3], 255) << "grown by the radius past the shape's edge";
    EXPECT_EQ(mask.At(4 + 20 + 5, 14)[3], 0);
}

namespace {

SpriteAsset ArtPicture(const std::string& file) {
    SpriteAsset s;
    s.name = file;
    s.path = std::string(CATTERY_SOURCE_ASSETS) + "/art/" + file;
    return s;  // no size given: the picture's own
}

std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogEntry& e : Log::Entries()) {
        if (e.level == LogLevel::Error) lines.push_back(e.text);
    }
    return lines;
}

}  // namespace

TEST(SvgRasterizer, ABatchGivesThePixelsAndLogLinesOfDrawingOneByOne) {
    SpriteAsset bg = ArtPicture("backgrounds/bg_1.svg"), cage = ArtPicture("cages/cage_1.svg"),
                cat = ArtPicture("cats/CALICO.svg"), button = ArtPicture("ui/btn_green.svg"),
                plate = ArtPicture("ui/level_plate.svg");
    SpriteAsset missing;
    missing.name = "missing";
    missing.path = std::string(CATTERY_SOURCE_ASSETS) + "/art/nowhere.svg";
    SpriteAsset broken;
    broken.name = "broken";
    broken.svgText = "<svg this is not xml";
    broken.size = {100, 100};
    using F = SvgRasterizer::Finish;
    struct Case {
        const SpriteAsset* sprite;
        int width, height;
        F finish;
        int radius;
    };
    // Real pictures at two sizes each, the same picture twice in a batch, the finishes, and
    // pictures that cannot be read among them (one of them twice).
    const std::vector<Case> cases{
        {&bg, 270, 480, F::None, 0},    {&cage, 224, 120, F::None, 0},   {&missing, 64, 64, F::None, 0},
        {&cat, 96, 96, F::None, 0},     {&cat, 160, 160, F::None, 0},    {&button, 120, 120, F::Grey, 0},
        {&broken, 50, 50, F::None, 0},  {&plate, 200, 64, F::None, 0},   {&cage, 112, 60, F::OutlineMask, 3},
        {&bg, 135, 240, F::None, 0},    {&missing, 32, 32, F::None, 0},  {&button, 60, 60, F::None, 0},
    };

    Log::Clear();
    SvgRasterizer one;
    std::vector<PixelImage> expected;
    for (const Case& c : cases) {
        PixelImage img = one.Rasterize(*c.sprite, c.width, c.height);
        if (!img.empty() && c.finish == F::Grey) SvgRasterizer::Grey(img);
        if (!img.empty() && c.finish == F::OutlineMask) img = SvgRasterizer::OutlineMask(img, c.radius);
        expected.push_back(std::move(img));
    }
    const std::vector<std::string> expectedLog = ErrorLines();
    ASSERT_EQ(expectedLog.size(), 2u) << "one line per picture that cannot be read";

    for (int threads : {4, 1}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        Log::Clear();
        SvgRasterizer batch;
        std::vector<SvgRasterizer::Job> jobs;
        for (const Case& c : cases) {
            SvgRasterizer::Job job;
            job.sprite = c.sprite;
            job.width = c.width;
            job.height = c.height;
            job.finish = c.finish;
            job.radius = c.radius;
            jobs.push_back(std::move(job));
        }
        batch.RasterizeAll(jobs, threads);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].sprite->name + " at " + std::to_string(cases[i].width));
            EXPECT_EQ(jobs[i].image.width, expected[i].width);
            EXPECT_EQ(jobs[i].image.height, expected[i].height);
            EXPECT_TRUE(jobs[i].image.rgba == expected[i].rgba) << "the same pixels";
            EXPECT_EQ(jobs[i].image.empty(), cases[i].sprite == &missing || cases[i].sprite == &broken);
        }
        EXPECT_EQ(ErrorLines(), expectedLog);
        EXPECT_EQ(batch.threadsStarted(), threads == 1 ? 0u : 3u);
        EXPECT_EQ(batch.parsedCount(), 7u);

        // The documents are kept: a picture already parsed is drawn again from it, and one that
        // cannot be read is not tried (nor logged) again.
        std::vector<SvgRasterizer::Job> again(2);
        again[0].sprite = &cat;
        again[0].width = again[0].height = 96;
        again[1].sprite = &missing;
        again[1].width = again[1].height = 96;
        batch.RasterizeAll(again, threads);
        EXPECT_TRUE(again[0].image.rgba == expected[3].rgba);
        EXPECT_TRUE(again[1].image.empty());
        EXPECT_EQ(ErrorLines(), expectedLog);
        EXPECT_EQ(batch.parsedCount(), 7u);
    }
}

// Parsed pictures not drawn from for a while are closed (a skin or background no longer shown
// held its whole parsed tree for the rest of the run); one drawn again is parsed again and
// gives the same pixels, and one that cannot be read is neither read nor reported again.
TEST(SvgRasterizer, DocumentsNotDrawnFromLatelyAreForgotten) {
    SpriteAsset bg = ArtPicture("backgrounds/bg_1.svg"), cat = ArtPicture("cats/CALICO.svg");
    SpriteAsset missing;
    missing.name = "missing";
    missing.path = std::string(CATTERY_SOURCE_ASSETS) + "/art/nowhere.svg";
    Log::Clear();
    SvgRasterizer r;
    auto draw = [&](const SpriteAsset& s, bool batch) {
        if (!batch) return r.Rasterize(s, 80, 80);
        std::vector<SvgRasterizer::Job> jobs(1);
        jobs[0].sprite = &s;
        jobs[0].width = jobs[0].height = 80;
        r.RasterizeAll(jobs, 2);
        return jobs[0].image;
    };
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a batch" : "one by one");
        r.ForgetUnusedSince(~std::uint64_t{0});
        r.SetNow(10);
        const PixelImage firstBg = draw(bg, batch), firstCat = draw(cat, !batch);
        EXPECT_TRUE(draw(missing, batch).empty());
        const std::size_t errors = ErrorLines().size();
        r.SetNow(20);
        EXPECT_TRUE(draw(cat, batch).rgba == firstCat.rgba) << "drawn from the kept document";
        r.ForgetUnusedSince(15);
        EXPECT_EQ(r.parsedCount(), 2u) << "the cat stays; the background goes; the unreadable one stays";
        r.SetNow(30);
        EXPECT_TRUE(draw(bg, batch).rgba == firstBg.rgba) << "parsed again, the same pixels";
        EXPECT_TRUE(draw(missing, !batch).empty());
        EXPECT_EQ(ErrorLines().size(), errors) << "nothing read or reported again";
        r.ForgetUnusedSince(25);
        EXPECT_EQ(r.parsedCount(), 2u) << "the cat went, the background drawn at 30 stays";
    }
}

TEST(HeadlessRenderer, TheFirstFrameDrawsItsPicturesTogetherAndLaterFramesStartNothing) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    const char* kSquare = R"(<rect x="20" y="20" width="160" height="160" fill="#2040ff"/>)";
    Put(w.engine().root(), Svg("disc", kDisc), {-300, 0, 0}, {300, 300});
    Put(w.engine().root(), Svg("square", kSquare), {300, 0, 0}, {300, 300});
    Image* greyed = Put(w.engine().root(), Svg("square", kSquare), {0, 500, 0}, {200, 200});
    auto grey = std::make_shared<Material>();
    grey->kind = MaterialKind::Greyed;
    greyed->material = grey;
    w.StepFrames(1);
    PixelImage frame = backend.Capture(w.engine());
    const TextureCache& cache = backend.sceneRenderer()->textures();
    EXPECT_EQ(cache.rasterizations(), 3u);
    EXPECT_GT(cache.rasterizer().threadsStarted(), 0u);
    EXPECT_TRUE(Near(PixelAt(frame, -300, 0), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(frame, 300, 0), 0x20, 0x40, 0xff));
    const std::uint8_t* g = PixelAt(frame, 0, 500);
    EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]) << "greyed";

    const auto threads = cache.rasterizer().threadsStarted();
    for (int i = 0; i < 5; ++i) {
        greyed->node()->SetLocalPosition({float(i), 500, 0});
        w.StepFrames(1);
        backend.Render(w.engine());
    }
    EXPECT_EQ(cache.rasterizations(), 3u);
    EXPECT_EQ(cache.rasterizer().threadsStarted(), threads) << "nothing missing: no thread started";
}

TEST(TextureCache, SizesGoToBucketsAndMemoryIsBounded) {
    EXPECT_EQ(TextureCache::Bucket(10), 10);
    EXPECT_EQ(TextureCache::Bucket(100), 104);
    EXPECT_EQ(TextureCache::Bucket(104), 104);
    EXPECT_EQ(TextureCache::Bucket(513), 576);
    for (int px : {17, 99, 250, 1000, 3000}) {
        EXPECT_GE(TextureCache::Bucket(px), px);
        EXPECT_LE(TextureCache::Bucket(px), px * 1.13);
    }

    TextureCache cache(nullptr, 64 * 64 * 4 * 2);  // room for two 64 x 64 pictures
    Sprite a = Svg("a", kDisc), b = Svg("b", kDisc), c = Svg("c", kDisc);
    // Without a renderer no texture is made, but sizes and eviction are still accounted.
    cache.BeginFrame();
    cache.Get(a, 64, 64, TextureCache::Look::Plain);
    cache.BeginFrame();
    cache.Get(b, 64, 64, TextureCache::Look::Plain);
    cache.BeginFrame();
    cache.Get(c, 64, 64, TextureCache::Look::Plain);
    EXPECT_LE(cache.bytes(), 64u * 64 * 4 * 2);
    EXPECT_EQ(cache.size(), 2u);
    auto before = cache.rasterizations();
    cache.Get(c, 64, 64, TextureCache::Look::Plain);
    EXPECT_EQ(cache.rasterizations(), before) << "a cached size is not drawn again";
}

// Turned textures are made from the upright picture's pixels (drawn once, kept on disk as
// usual), never written to the disk cache themselves, and dropped once not drawn for a while.
TEST(TextureCache, TurnedPicturesStayOffDiskAndGoWhenNoLongerDrawn) {
    TestWorld w;  // a data folder of its own
    const std::filesystem::path dir = std::filesystem::path(w.dataDir()) / "pictures";
    auto files = [&] {
        std::error_code ec;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) n += e.is_regular_file() ? 1 : 0;
        return n;
    };
    TextureCache cache(nullptr);  // no textures, but the pixels, bytes and keys are all there
    cache.SetDiskCache(std::make_unique<PictureDiskCache>(dir.string()));
    Sprite a = Svg("a", kDisc);
    cache.BeginFrame();
    cache.Get(a, 64, 64, TextureCache::Look::Plain, 0, 0, 1000);
    cache.Get(a, 64, 64, TextureCache::Look::Plain, 0, 0, 1050);
    cache.Get(a, 64, 64, TextureCache::Look::Plain, 0, TextureCache::kFlipX, 1050);
    EXPECT_EQ(cache.rasterizations(), 2u) << "the upright picture once, and once mirrored";
    EXPECT_EQ(files(), 2) << "only the upright pictures are kept on disk";
    EXPECT_GT(cache.derivedBytes(), 0u);
    cache.Get(a, 64, 64, TextureCache::Look::Plain);
    EXPECT_EQ(cache.rasterizations(), 2u) << "the upright texture read back from disk";
    const std::size_t oneTurned = cache.derivedBytes() / 3;

    for (std::uint64_t i = 0; i <= TextureCache::kDerivedKeepFrames; ++i) {
        cache.BeginFrame();
        cache.Get(a, 64, 64, TextureCache::Look::Plain);
    }
    EXPECT_EQ(cache.size(), 4u) << "nothing dropped until a turned texture is made";
    cache.BeginFrame();
    cache.Get(a, 64, 64, TextureCache::Look::Plain, 0, 0, 2000);
    EXPECT_EQ(cache.size(), 2u) << "the upright texture and the new turned one";
    EXPECT_NEAR(static_cast<double>(cache.derivedBytes()), static_cast<double>(oneTurned), oneTurned * 0.2);
    EXPECT_EQ(files(), 2);
    EXPECT_EQ(cache.rasterizations(), 2u) << "turned from the upright pixels it keeps";

    // Drawn at many angles in a row (a spinning picture), the least recent go beyond the budget.
    Sprite big = Svg("big", kDisc);
    std::size_t most = 0;
    for (int i = 1; i <= 24; ++i) {
        cache.BeginFrame();
        cache.Get(big, 400, 400, TextureCache::Look::Plain, 0, 0, i * 150);
        most = std::max(most, cache.derivedBytes());
    }
    EXPECT_GT(most, TextureCache::kDerivedMaxBytes * 3 / 4) << "the budget was reached";
    EXPECT_LE(most, TextureCache::kDerivedMaxBytes);
}

TEST(CanvasViewport, LetterboxesThePortraitCanvasAndMapsScreenUnits) {
    CanvasViewport tall = CanvasViewport::Fit(540, 960);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetX, 0);
    CanvasViewport wide = CanvasViewport::Fit(1920, 1080);
    EXPECT_FLOAT_EQ(wide.scale, 1080.f / 1920);
    EXPECT_GT(wide.offsetX, 600) << "bars left and right";
    EXPECT_FLOAT_EQ(wide.offsetY, 0);
    float sx, sy, px, py;
    wide.PixelToScreen(wide.offsetX, 1080, sx, sy);
    EXPECT_NEAR(sx, 0, 1e-3);
    EXPECT_NEAR(sy, 0, 1e-3) << "origin at the bottom-left of the canvas";
    wide.ScreenToPixel(540, 1920, px, py);
    EXPECT_NEAR(px, 960, 1e-3);
    EXPECT_NEAR(py, 0, 1e-3);
}

// Mirrored pictures come from mirrored textures (drawn as plain blits), opaque ones are copied
// without blending unless faded: what shows is the same as the picture turned by hand.
TEST(HeadlessRenderer, MirroredAndOpaquePicturesShowAsTheyShould) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    // Left half red, right half blue, top strip green: any mirroring shows.
    const std::string body = R"(<rect width="100" height="200" fill="#ff0000"/><rect x="100" width="100" height="200" fill="#0000ff"/>)"
                             R"(<rect width="200" height="40" fill="#00ff00"/>)";
    Put(w.engine().root(), Svg("halves", body), {-270, 400, 0}, {400, 400});  // plain
    Image* mirrored = Put(w.engine().root(), Svg("halves", body), {270, 400, 0}, {400, 400});
    mirrored->node()->SetLocalScale({-1, 1, 1});
    Image* upsideDown = Put(w.engine().root(), Svg("halves", body), {-270, -300, 0}, {400, 400});
    upsideDown->node()->SetLocalScale({1, -1, 1});
    Image* faded = Put(w.engine().root(), Svg("halves", body), {270, -300, 0}, {400, 400});
    faded->color.a = 0.5f;
    w.StepFrames(1);
    PixelImage frame = backend.Capture(w.engine());
    struct Case {
        const char* what;
        Vec2 at;
        int r, g, b;
    };
    const Case cases[] = {
        {"plain, left", {-270 - 100, 400}, 255, 0, 0},       {"plain, right", {-270 + 100, 400}, 0, 0, 255},
        {"plain, top", {-270 - 100, 400 + 180}, 0, 255, 0},  {"mirrored, left", {270 - 100, 400}, 0, 0, 255},
        {"mirrored, right", {270 + 100, 400}, 255, 0, 0},    {"mirrored, top", {270 + 100, 400 + 180}, 0, 255, 0},
        {"upside down, bottom", {-270 - 100, -300 - 180}, 0, 255, 0},
        {"upside down, left", {-270 - 100, -300 + 50}, 255, 0, 0},
    };
    for (const Case& c : cases) {
        const std::uint8_t* p = PixelAt(frame, c.at.x, c.at.y);
        EXPECT_TRUE(Near(p, c.r, c.g, c.b)) << c.what << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
    // Half faded over the canvas' dark background: neither the picture's red nor the background.
    const std::uint8_t* f = PixelAt(frame, 270 - 100, -300);
    EXPECT_GT(f[0], 100);
    EXPECT_LT(f[0], 200) << "a faded opaque picture is still blended";
}

// On the software renderer turned pictures are blits of textures turned in their pixels; drawn
// as the triangles of the other renderers instead, the frame is the same but for the edges'
// smoothing (the triangles sample the nearest texel): plain, mirrored, greyed, outlined,
// faded and tinted, at angles of every quadrant.
TEST(HeadlessRenderer, TurnedPicturesFromTurnedTexturesMatchTheTriangles) {
    TestWorld w;
    auto& backend = UseHeadless(w);
    const std::string body = R"(<rect x="20" y="30" width="110" height="90" fill="#e03020"/>)"
                             R"(<circle cx="130" cy="130" r="50" fill="#2050e0" fill-opacity="0.8"/>)"
                             R"(<path d="M20 180 L90 140 L100 190 Z" fill="#30c040"/>)";
    const Sprite shape = Svg("shape", body);
    struct Case {
        Vec3 at;
        float degrees;
        bool mirrored, greyed, outlined;
        Color color;
    } cases[] = {
        {{-270, 600, 0}, 23, false, false, false, Color(1, 1, 1, 1)},
        {{270, 600, 0}, -37, true, false, false, Color(1, 1, 1, 1)},
        {{-270, 0, 0}, 120, false, true, false, Color(1, 1, 1, 1)},
        {{270, 0, 0}, 200.5f, false, false, true, Color(1, 1, 1, 1)},
        {{-270, -600, 0}, 301, true, false, false, Color(1, 0.6f, 0.6f, 0.6f)},
        {{270, -600, 0}, 0.1f, false, false, false, Color(1, 1, 1, 1)},  // snaps upright
    };
    std::vector<Image*> images;
    for (const Case& c : cases) {
        Image* img = Put(w.engine().root(), shape, c.at, {360, 360});
        img->node()->SetLocalRotation(c.degrees);
        if (c.mirrored) img->node()->SetLocalScale({-1, 1, 1});
        img->color = c.color;
        if (c.greyed || c.outlined) {
            auto m = std::make_shared<Material>();
            m->kind = c.greyed ? MaterialKind::Greyed : MaterialKind::Outline;
            m->outlineColor = Color(1, 1, 0, 1);
            m->outlineWidth = 12;
            img->material = m;
        }
        images.push_back(img);
    }
    w.StepFrames(1);
    SceneRenderer& scene = *backend.sceneRenderer();
    ASSERT_TRUE(scene.turnsInPixels()) << "the headless renderer is a software one";
    PixelImage pixels = backend.Capture(w.engine());
    EXPECT_GT(scene.textures().derivedBytes(), 0u) << "turned textures drawn";
    scene.SetTurnsInPixels(false);
    backend.DrawFrame(w.engine());
    PixelImage triangles = backend.Capture(w.engine());
    scene.SetTurnsInPixels(true);

    // Edges differ (the triangles take the nearest texel: a staircase; the turned texture a
    // bilinear mix), and whole-pixel placement may move a picture by under a pixel: compared
    // after a 3 x 3 box blur, which makes both edges a ramp, only the edges' ends may differ.
    auto blurred = [](const PixelImage& img) {
        PixelImage out = img;
        for (int y = 1; y + 1 < img.height; ++y) {
            for (int x = 1; x + 1 < img.width; ++x) {
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) sum += img.At(x + dx, y + dy)[k];
                    }
                    out.At(x, y)[k] = static_cast<std::uint8_t>((sum + 4) / 9);
                }
            }
        }
        return out;
    };
    const PixelImage soft = blurred(pixels), softTriangles = blurred(triangles);
    long total = 0, off = 0, far = 0;
    for (std::size_t i = 0; i < soft.rgba.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(soft.rgba[i + k] - softTriangles.rgba[i + k]);
            total += d;
            most = std::max(most, d);
        }
        off += most > 96 ? 1 : 0;
        far += most > 160 ? 1 : 0;
    }
    // About 6,000 edge pixels in all (measured: mean 0.65, 634 off by more than 96, 4 by more
    // than 160): SDL's triangles put a picture up to a pixel and a quarter from its exact place
    // (see the next test), so their edges are not where the turned texture's are.
    EXPECT_LT(static_cast<double>(total) / (soft.rgba.size() / 4 * 3), 1.0) << "mean channel difference";
    EXPECT_LT(off, 1500) << "pixels off by more than 96 after the blur: edges only";
    EXPECT_LT(far, 25) << "pixels off by more than 160 after the blur";

    // Not vacuous: each picture really is turned (or mirrored), and shows where it should.
    for (std::size_t n = 0; n < images.size(); ++n) images[n]->node()->SetLocalRotation(0);
    w.StepFrames(1);
    backend.DrawFrame(w.engine());
    PixelImage upright = backend.Capture(w.engine());
    EXPECT_GT(DifferentPixels(upright, pixels), 20000);
    // The red rectangle's middle (75, 75 of the 200-unit picture: up-left of the centre),
    // turned 23 degrees about the centre, 360 world units wide.
    const float k = 360.f / 200, a = 23 * 3.14159265f / 180;
    const float lx = (75 - 100) * k, ly = (100 - 75) * k;
    const std::uint8_t* red = PixelAt(pixels, -270 + lx * std::cos(a) - ly * std::sin(a), 600 + lx * std::sin(a) + ly * std::cos(a));
    EXPECT_TRUE(Near(red, 0xe0, 0x30, 0x20)) << int(red[0]) << "," << int(red[1]) << "," << int(red[2]);
}

// A turned picture is where the angle puts it, within a tenth of a pixel, at every angle and
// mirrored too: the middle of what it shows (weighted by its difference from the canvas) turns
// about the picture's centre with it. So stepping the angle never makes it jump.
TEST(HeadlessRenderer, TurnedPicturesAreWhereTheAngleSays) {
    const Sprite shape = Svg("off-centre", R"(<rect x="20" y="30" width="110" height="90" fill="#e03020"/>)"
                                           R"(<circle cx="130" cy="130" r="50" fill="#2050e0"/>)");
    auto middle = [](const PixelImage& img) {
        double sum = 0, sx = 0, sy = 0;
        const std::uint8_t* bg = img.At(2, 2);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.At(x, y);
                const double wgt = std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]);
                sum += wgt;
                sx += wgt * (x + 0.5);
                sy += wgt * (y + 0.5);
            }
        }
        return Vec2{static_cast<float>(sx / sum - 270), static_cast<float>(sy / sum - 480)};  // from the picture's centre
    };
    for (bool mirrored : {false, true}) {
        Vec2 upright;
        for (float degrees : {0.f, 0.5f, 10.f, 23.f, 45.f, 90.f, 120.f, 180.f, 200.5f, 270.f, 301.f, -4.f}) {
            SCOPED_TRACE(testing::Message() << degrees << (mirrored ? " mirrored" : ""));
            TestWorld w;
            auto& backend = UseHeadless(w);
            Image* img = Put(w.engine().root(), shape, {0, 0, 0}, {360, 360});
            img->node()->SetLocalRotation(degrees);
            if (mirrored) img->node()->SetLocalScale({-1, 1, 1});
            w.StepFrames(1);
            const Vec2 m = middle(backend.Capture(w.engine()));
            if (degrees == 0) {
                upright = m;
                continue;
            }
            // Counter-clockwise as seen, with rows running down.
            const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
            EXPECT_NEAR(m.x, upright.x * c + upright.y * s, 0.1);
            EXPECT_NEAR(m.y, -upright.x * s + upright.y * c, 0.1);
        }
    }
}
