// One engine frame of a busy scene: 500 nodes, 100 running tweens, 50 pending delayed calls.
#include <benchmark/benchmark.h>

#include "platform/DrawList.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Turns its node on each update, so transforms keep changing while frames are timed.
struct Spinner : Component {
    void Update() override { node()->Rotate(20 * Time::deltaTime()); }
};

// Ten columns of 49 items, each counted with its column node, make 500 nodes under the board. Both
// benchmarks construct their TestWorld before calling this.
void BuildBusyScene() {
    Node* root = Node::Create("board");
    for (int col = 0; col < 10; ++col) {
        Node* column = Node::Create("column", root);
        for (int i = 0; i < 49; ++i) {
            Node* n = Node::Create("item", column);
            n->SetSize({100, 100});
            n->SetLocalPosition({col * 100.f - 450, i * 30.f - 700, 0});
            auto* img = n->AddComponent<Image>();
            // i runs from 0 to 48, so each test picks ten items a column: 100 spinners and 100
            // buttons, never on the same item.
            if (i % 5 == 0) n->AddComponent<Spinner>();
            if (i % 5 == 1) n->AddComponent<Button>();
            (void)img;
        }
    }
    int tweens = 0;
    for (auto* img : root->GetComponentsInChildren<Image>()) {
        if (tweens == 100) break;
        // Even counts scale and odd ones fade, 50 of each. They loop without end so the load stays
        // level however many iterations run.
        if (tweens % 2 == 0) {
            Tweens::Scale(img->node(), 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        } else {
            Tweens::Fade(img, 0.2f, 0.7f).SetLoops(-1, LoopType::Yoyo);
        }
        ++tweens;
    }
    // Due over a million seconds ahead, so they stay pending while the frames are timed.
    for (int i = 0; i < 50; ++i) Tweens::DelayedCall(1e6f + i, [] {});
}

void BM_EngineFrame(benchmark::State& state) {
    Log::SetEcho(false);
    TestWorld world;
    BuildBusyScene();
    world.StepFrames(2);  // starts and first-frame work out of the way
    for (auto _ : state) world.engine().Frame(TestWorld::kFrame);
    state.counters["nodes"] = static_cast<double>(world.engine().LiveNodeCount());
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawListOfBusyScene(benchmark::State& state) {
    Log::SetEcho(false);
    TestWorld world;
    BuildBusyScene();
    world.StepFrames(2);
    DrawList list;
    // No frame is stepped in this loop, so each pass builds from the same tree.
    for (auto _ : state) {
        BuildDrawList(world.engine().root(), list);
        benchmark::DoNotOptimize(list.Digest());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_DrawListOfBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
