/*
 * Runs one engine on a clock that moves only when a test steps it, and turns presses, drags and
 * keys into queued input. The constructor settles the data folder, clears the state left by an
 * earlier world, builds the engine and registers recording services. Input methods queue their
 * events first and then step frames, since the engine takes input in during a frame. All time
 * passes through StepFrames, in steps of kFrame.
 */
#include "support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/SingletonStatics.h"
#include "common/Utils.h"

using namespace engine;

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
    if (options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cattery-test-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        dataDir_ = made ? made : "cattery-test-data";
        // Marks the folder for deletion in the destructor; a folder given by the caller is kept,
        // so a later world can start on it.
        ownsDataDir_ = true;
    } else {
        dataDir_ = options.dataDir;
    }
    SingletonStatics::ResetAll();  // each world is a fresh run of the app
    Utils::ResetRng();
    EngineConfig cfg;
    cfg.persistentDir = dataDir_;
    cfg.assetsDir = options.assetsDir;
    cfg.seed = options.seed;
    cfg.durableWrites = options.durableWrites;
    cfg.version = options.version;
    engine_ = std::make_unique<Engine>(cfg);
    analytics_ = std::make_shared<RecordingAnalytics>();
    attribution_ = std::make_shared<RecordingAttribution>();
    engine_->services().Set<AnalyticsService>(analytics_);
    engine_->services().Set<AttributionService>(attribution_);
    // The player's exported files go to the test's own folder, never the machine's home.
    engine_->services().Set<UserFiles>(std::make_shared<FolderUserFiles>(dataDir_));
}

TestWorld::~TestWorld() {
    // The engine is destroyed before its persistent folder is removed, so it never runs on a
    // deleted folder.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void TestWorld::Step(float seconds) {
    // Rounds up to whole frames: 0.02 s is 1.2 frames and runs 2. The small subtraction absorbs
    // float error, so 0.25 s runs 15 frames even if the division lands just above 15.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4));
    StepFrames(std::max(frames, 0));
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrame);
}

double TestWorld::Now() const { return engine_->clock().time; }

Vec2 TestWorld::ScreenPointOf(const Node* node) const {
    Vec3 w = node->position();
    if (Camera* cam = engine_->mainCamera()) {
        Vec3 s = cam->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // Without a camera, world origin is taken as the canvas centre, so a node at (0, 0) maps to
    // half the canvas width and height.
    return {w.x + kCanvasWidth / 2, w.y + kCanvasHeight / 2};
}

void TestWorld::Press(Node* node) {
    Vec2 p = ScreenPointOf(node);
    engine_->input().QueuePointerDown(p);
    engine_->input().QueuePointerUp(p);
    StepFrames(1);
}

void TestWorld::PressDown(Node* node) {
    engine_->input().QueuePointerDown(ScreenPointOf(node));
    StepFrames(1);
}

// The point is computed anew, so if the node moved since PressDown, the release lands at its new
// place.
void TestWorld::Release(Node* node) {
    engine_->input().QueuePointerUp(ScreenPointOf(node));
    StepFrames(1);
}

void TestWorld::PressAt(Vec2 screen) {
    engine_->input().QueuePointerDown(screen);
    engine_->input().QueuePointerUp(screen);
    StepFrames(1);
}

void TestWorld::PressWorld(Vec3 world) {
    Camera* cam = engine_->mainCamera();
    Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3{world.x + kCanvasWidth / 2, world.y + kCanvasHeight / 2, 0};
    PressAt({s.x, s.y});
}

// Takes frames + 2 frames in all: with 6, one for the press, six for moves at t = 1/6 up to 1, and
// one for the release. With 0 the loop and its division are skipped, leaving a press and a release
// without moves.
void TestWorld::Drag(Vec2 from, Vec2 to, int frames) {
    engine_->input().QueuePointerDown(from);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        engine_->input().QueuePointerMove(from + (to - from) * t);
        StepFrames(1);
    }
    engine_->input().QueuePointerUp(to);
    StepFrames(1);
}

void TestWorld::Key(engine::Key key) {
    engine_->input().QueueKey(key, true);
    engine_->input().QueueKey(key, false);
    StepFrames(1);
}

Node* TestWorld::Find(std::string_view name) const { return engine_->root().FindDeep(name); }

// Reads 0 when the haptics device is not the recording one, so a zero alone does not prove that
// nothing vibrated.
int TestWorld::Vibrations() const {
    auto* h = dynamic_cast<RecordingHaptics*>(&engine_->haptics());
    return h ? h->vibrations : 0;
}

int TestWorld::LightImpacts() const {
    auto* h = dynamic_cast<RecordingHaptics*>(&engine_->haptics());
    return h ? h->lightImpacts : 0;
}

bool TestWorld::Screenshot(const std::string& path) { return engine_->backend().SaveScreenshot(*engine_, path); }
