// One full headless frame at 540 x 960: 60 pictures (a third outlined, a few greyed or
// filled) and 20 texts, caches warm. Also the cost of a frame that did not change (the
// digest check a still window pays every frame).
#include <benchmark/benchmark.h>

#include "app/demo/DemoScene.h"
#include "render/HeadlessBackend.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Everything is placed from the loop index with nothing random, so the two benchmarks that call
// this measure the same scene, and a change to it moves both their figures.
void BuildScene(Engine& e) {
    Node& root = e.root();
    const char* furs[] = {"#f4a259", "#9aa0b5", "#3b3347", "#e9e4da", "#c98b5e", "#f7c6d9"};
    std::vector<Sprite> cats;
    for (int i = 0; i < 6; ++i) {
        SpriteAsset s;
        s.name = "bench/cat" + std::to_string(i);
        s.svgText = DemoScene::CatSvg(furs[i], "#fff4e6");
        s.size = {240, 240};
        // The asset is copied into shared, constant storage, so ten pictures share each of the six
        // sprites.
        cats.push_back(std::make_shared<const SpriteAsset>(s));
    }
    auto outline = std::make_shared<Material>();
    outline->kind = MaterialKind::Outline;
    outline->outlineColor = Color(1, 0.9f, 0.3f, 1);
    auto greyed = std::make_shared<Material>();
    greyed->kind = MaterialKind::Greyed;
    for (int i = 0; i < 60; ++i) {
        Node* n = Node::Create("pic", &root);
        // Six columns by ten rows: i = 13 is column 1, row 2, at (-270, -490). As the sprite also
        // goes by i % 6, each column has one fur.
        n->SetLocalPosition({-450.f + (i % 6) * 180.f, -850.f + (i / 6) * 180.f, 0});
        n->SetSize({170, 170});
        auto* img = n->AddComponent<Image>();
        img->sprite = cats[i % 6];
        if (i % 3 == 0) img->material = outline;
        // This must follow the outline test, since it replaces the material: 21 and 51 match both
        // and end up greyed, which leaves 18 outlined and 6 greyed.
        if (i % 10 == 1) img->material = greyed;
        // Hits 2, 17, 32 and 47, none of which has a material, so the partial fill is measured on
        // plain pictures.
        if (i % 15 == 2) {
            img->fillMethod = FillMethod::Radial360;
            img->fillAmount = 0.6f;
        }
    }
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::Create("text", &root);
        n->SetLocalPosition({0, -900.f + i * 95.f, 0});
        n->SetSize({900, 80});
        auto* t = n->AddComponent<Text>();
        t->text = "Level " + std::to_string(i + 1) + " - cats in cages";
        t->fontSize = 44;
        // Five of the twenty texts are outlined, the first being "Level 1".
        if (i % 4 == 0) {
            t->outlineColor = Color(0.3f, 0.2f, 0.4f, 1);
            t->outlineWidth = 4;
        }
    }
}

void BM_HeadlessFrame_60Pictures20Texts(benchmark::State& state) {
    Log::SetEcho(false);
    TestWorld w;
    auto backend = std::make_unique<HeadlessBackend>(540, 960);
    // Taken before the move below: the engine then owns the backend, and the reference holds as
    // long as w does.
    HeadlessBackend& headless = *backend;
    w.engine().SetBackend(std::move(backend));
    BuildScene(w.engine());
    w.StepFrames(1);
    headless.DrawFrame(w.engine());  // warm the caches
    for (auto _ : state) {
        // DrawFrame draws even though nothing has changed; Render would skip the repeat.
        headless.DrawFrame(w.engine());
        benchmark::ClobberMemory();
    }
    // The rate divides by CPU time, as UseRealTime is not set: 200 frames in 2 s give 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame_60Pictures20Texts)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame_DigestOnly(benchmark::State& state) {
    Log::SetEcho(false);
    TestWorld w;
    auto backend = std::make_unique<HeadlessBackend>(540, 960);
    HeadlessBackend& headless = *backend;
    w.engine().SetBackend(std::move(backend));
    BuildScene(w.engine());
    w.StepFrames(1);
    // Draws once and leaves a digest to match, so the first timed pass is already an unchanged
    // frame.
    headless.Render(w.engine());
    for (auto _ : state) {
        headless.Render(w.engine());  // collects and digests, draws nothing
    }
}
BENCHMARK(BM_UnchangedFrame_DigestOnly)->Unit(benchmark::kMicrosecond);

void BM_DemoSceneFrame(benchmark::State& state) {
    Log::SetEcho(false);
    TestWorld w;
    auto backend = std::make_unique<HeadlessBackend>(540, 960);
    HeadlessBackend& headless = *backend;
    w.engine().SetBackend(std::move(backend));
    DemoScene::Build(w.engine().root());
    w.StepFrames(1);
    headless.DrawFrame(w.engine());
    for (auto _ : state) {
        // The step is inside the timing, so the figure is update plus draw.
        w.StepFrames(1);  // the skeleton moves: a real frame each time
        headless.DrawFrame(w.engine());
    }
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
