// The floor: the least a program can do to show what the game shows, measured beside the game
// by bench/process-figures. Plain SDL2 and nothing else: the same kind of renderer the game
// opens (the software renderer on a 540 x 960 surface headless, an accelerated one with vsync
// in a window), a full-screen texture and 127 blended 72-pixel sprites a frame (the biggest
// board's item count), then present. The sprites move a pixel a frame, so every frame is new.
//
//   cattery_floor [--headless] [--frames N] [--timings] [--frame-times]
//
// --timings prints the same first-frame line as `cattery --timings` (the wall clock as the
// first frame is drawn) and the peak resident memory at exit; --frame-times prints the median
// time of a frame after the first.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540, kHeight = 960, kSprites = 127, kSpriteSize = 72;

SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, bool round) {
    std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8 a = 255;
            if (round) {
                float dx = x - w / 2.f + 0.5f, dy = y - h / 2.f + 0.5f;
                float d = std::sqrt(dx * dx + dy * dy) - w / 2.f + 1;
                a = static_cast<Uint8>(std::clamp(1 - d, 0.f, 1.f) * 255);
            }
            Uint8 c = static_cast<Uint8>((x * 255 / w) ^ (y * 255 / h));
            px[static_cast<std::size_t>(y) * w + x] = (Uint32(a) << 24) | (Uint32(c) << 16) | (Uint32(255 - c) << 8) | 0x80;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, round ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return t;
}

void PrintPeakMemory() {
    long kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        }
        std::fclose(f);
    }
    if (kb == 0) {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        kb = u.ru_maxrss;
    }
    std::printf("cattery_floor: peak resident memory %.1f MB\n", kb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    bool headless = false, timings = false, frameTimes = false;
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--timings") {
            timings = true;
        } else if (a == "--frame-times") {
            frameTimes = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: cattery_floor [--headless] [--frames N] [--timings] [--frame-times]\n");
            return 2;
        }
    }

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) r = SDL_CreateSoftwareRenderer(surface);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "cattery_floor: %s\n", SDL_GetError());
            return 1;
        }
        window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!r) {
        std::fprintf(stderr, "cattery_floor: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* background = MakeTexture(r, kWidth, kHeight, false);
    SDL_Texture* sprite = MakeTexture(r, kSpriteSize, kSpriteSize, true);

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 due = SDL_GetPerformanceCounter();
    std::vector<double> took;
    for (int f = 0; f < frames; ++f) {
        if (!headless && f > 0) {
            // Paced at 60 Hz as the game's window is, whether or not vsync holds.
            due += freq / 60;
            for (Uint64 now = SDL_GetPerformanceCounter(); now + freq / 1000 < due; now = SDL_GetPerformanceCounter()) {
                SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq));
            }
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) f = frames;
            }
        }
        const Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_RenderCopy(r, background, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            SDL_Rect dst{(i % 9) * 58 + (f + i) % 16, (i / 9) * 66 + 8, kSpriteSize, kSpriteSize};
            SDL_RenderCopy(r, sprite, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        if (headless) SDL_RenderFlush(r);
        took.push_back(double(SDL_GetPerformanceCounter() - t0) / double(freq));
        if (f == 0 && timings) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
            std::printf("cattery_floor: start-up, ms after main(): drawn %.1f; first frame drawn at wall clock %lld ns\n", ms,
                        static_cast<long long>(wall));
            std::fflush(stdout);
        }
    }
    if (frameTimes && took.size() > 1) {
        std::vector<double> warm(took.begin() + 1, took.end());
        std::sort(warm.begin(), warm.end());
        std::printf("cattery_floor: %zu frames, median %.3f ms a frame\n", warm.size(), warm[warm.size() / 2] * 1000);
    }
    if (timings) PrintPeakMemory();
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
