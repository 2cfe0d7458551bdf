#pragma once
// The game as the executable boots it, for the benchmarks that measure what a player's frame
// costs: the headless backend, the desktop services (so the simulated banner is loaded and
// shown, as it is in a run of the game), the sounds without samples, the player on the given
// level, and glibc's mmap threshold held as the executable holds it after the boot.
//
// BiggestShippedLevel() reads the shipped level files and names the one with the most cats
// (the lowest number on a tie, as bench/biggest-level), so the figures follow the levels when
// they are made again; CATTERY_BENCH_LEVEL=N names another.

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "board/LevelLoader.h"
#include "board/TYPE_CAT.h"
#include "content/GameBoot.h"
#include "content/audio/SoundLibrary.h"
#include "platform/Platform.h"
#include "render/HeadlessBackend.h"
#include "render/WindowBackend.h"
#include "services/DesktopServices.h"

#ifndef CATTERY_SOURCE_ASSETS
#define CATTERY_SOURCE_ASSETS "assets"
#endif

struct BiggestLevel {
    int level = 1;
    int cats = 0;
};

inline BiggestLevel BiggestShippedLevel() {
    namespace fs = std::filesystem;
    static const BiggestLevel found = [] {
        BiggestLevel best;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(fs::path(CATTERY_SOURCE_ASSETS) / "NewLevels", ec)) {
            const std::string name = f.path().stem().string();
            if (!name.starts_with("Level_")) continue;
            const int level = std::atoi(name.c_str() + 6);
            std::ifstream in(f.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto data = LevelLoader::Parse(text);
            if (!data || level <= 0) continue;
            int cats = 0;
            for (const Wall* wall : {&data->LEFT_WALL, &data->RIGHT_WALL}) {
                for (const auto& cage : wall->listCages) {
                    for (const auto& cat : cage.listCats) cats += cat._type != TYPE_CAT::NULL_;
                }
            }
            if (cats > best.cats || (cats == best.cats && level < best.level)) best = {level, cats};
        }
        if (const char* named = std::getenv("CATTERY_BENCH_LEVEL"); named && std::atoi(named) > 0) best = {std::atoi(named), -1};
        return best;
    }();
    return found;
}

class BenchWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // In a window when `window` (and a window can be opened: see ok()), headless otherwise.
    explicit BenchWorld(int level, bool window = false) {
        engine::Log::SetEcho(false);
        dir_ = std::filesystem::temp_directory_path() / ("cattery-bench-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "prefs.json") << "{\"CurrentLevel\": " << level << "}\n";
        SoundLibrary::Prepare(false);
        engine::EngineConfig cfg;
        cfg.persistentDir = dir_.string();
        cfg.seed = 12345;
        cfg.durableWrites = false;
        engine_ = std::make_unique<engine::Engine>(cfg);
        if (window) {
            engine::WindowOptions wo;
            wo.sound = false;
            wo.vsync = false;
            auto backend = engine::WindowBackend::Open(wo);
            if (!backend) return;
            engine_->SetBackend(std::move(backend));
        } else {
            auto backend = std::make_unique<engine::HeadlessBackend>(540, 960);
            headless_ = backend.get();
            engine_->SetBackend(std::move(backend));
        }
        ok_ = true;
        engine::AdSimSettings ads;
        ads.seed = 7;
        engine::DesktopServices::Install(*engine_, ads);
        GameBoot::Boot(*engine_);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // as the executable after its boot
    }
    ~BenchWorld() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Engine& engine() { return *engine_; }
    bool ok() const { return ok_; }
    engine::HeadlessBackend& headless() { return *headless_; }
    // One frame as the executable runs it: events, update, draw (skipped when unchanged).
    void Frame() {
        engine_->backend().PumpEvents(*engine_);
        engine_->Frame(kFrame);
        engine_->backend().Render(*engine_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::HeadlessBackend* headless_ = nullptr;
    bool ok_ = false;
};
