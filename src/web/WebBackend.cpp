#include "web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Camera.h"
#include "platform/DebugPanel.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/SaveStatus.h"

// The page's side (WebPage.js forwards each to cattery-page.js).
extern "C" {
int cattery_js_draw(const double* records, int count, int stride);
void cattery_js_sprite(int id, const char* svg, int length, double width, double height, const char* name);
void cattery_js_clip(int id, const std::int16_t* samples, int count, int rate);
int cattery_js_play(int source, int clip, int loop, double volume);
void cattery_js_stop(int source);
void cattery_js_volume(int source, double volume);
void cattery_js_vibrate(int ms);
void cattery_js_panel(int visible);
}

namespace engine {
namespace {

WebBackend* g_current = nullptr;

// One draw record: numbers only, read by the page as a Float64Array (see cattery-page.js).
enum Field {
    kKind, kX, kY, kW, kH, kRotation, kFlags, kR, kG, kB, kA,
    kClipX0, kClipY0, kClipX1, kClipY1, kSprite, kMaterial, kMatR, kMatG, kMatB, kMatA, kMatWidth,
    kFillMethod, kFillAmount, kText, kTextLength, kFontSize, kAlign, kOutR, kOutG, kOutB, kOutA, kOutWidth,
    kNode, kOrdinal,  // which command it is, from one frame to the next: its node, and its place among the node's
    kStride
};
enum Flag { kFlipX = 1, kFlipY = 2, kFromEnd = 4, kBold = 8, kWrap = 16, kHasClip = 32 };

class WebAudioDevice : public AudioDevice {
public:
    bool IsReal() const override { return true; }
    int Play(int sourceId, const AudioClip& clip, bool loop, float volume) override {
        if (clip.waiting()) {
            // A loop asked for before its clip is made (the music, at start-up) starts once the
            // page has had it made, between frames; a one-shot is made now, to be heard now.
            if (loop) {
                waitingLoops_.push_back({sourceId, &clip, volume});
                return -1;
            }
            clip.Realise();
        }
        auto [it, fresh] = clips_.try_emplace(&clip, static_cast<int>(clips_.size()) + 1);
        if (fresh) {
            if (clip.samples.empty()) return -1;  // nothing to sound
            cattery_js_clip(it->second, clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate);
        }
        return cattery_js_play(sourceId, it->second, loop ? 1 : 0, volume);
    }
    void StopSource(int sourceId) override {
        std::erase_if(waitingLoops_, [sourceId](const WaitingLoop& w) { return w.sourceId == sourceId; });
        cattery_js_stop(sourceId);
    }
    void SetSourceVolume(int sourceId, float volume) override {
        for (WaitingLoop& w : waitingLoops_) {
            if (w.sourceId == sourceId) w.volume = volume;
        }
        cattery_js_volume(sourceId, volume);
    }
    void Poll() override {
        if (waitingLoops_.empty()) return;
        std::vector<WaitingLoop> ready;
        std::erase_if(waitingLoops_, [&ready](const WaitingLoop& w) {
            if (w.clip->waiting()) return false;
            ready.push_back(w);
            return true;
        });
        for (const WaitingLoop& w : ready) Play(w.sourceId, *w.clip, true, w.volume);
    }

private:
    // Clips live as long as the resources that registered them, which is the whole run.
    std::map<const AudioClip*, int> clips_;
    struct WaitingLoop {
        int sourceId;
        const AudioClip* clip;
        float volume;
    };
    std::vector<WaitingLoop> waitingLoops_;
};

class WebHaptics : public HapticsDevice {
public:
    void Vibrate() override { cattery_js_vibrate(400); }
    void LightImpact() override { cattery_js_vibrate(12); }
};

Input* CurrentInput() { return Engine::HasCurrent() ? &Engine::Current().input() : nullptr; }

}  // namespace

WebBackend::WebBackend() { g_current = this; }

WebBackend::~WebBackend() {
    if (g_current == this) g_current = nullptr;
}

WebBackend* WebBackend::Current() { return g_current; }

std::unique_ptr<AudioDevice> WebBackend::CreateAudioDevice() { return std::make_unique<WebAudioDevice>(); }

std::unique_ptr<HapticsDevice> WebBackend::CreateHapticsDevice() { return std::make_unique<WebHaptics>(); }

void WebBackend::SetProbe(const std::string& name, std::function<std::string()> probe) { probes_[name] = std::move(probe); }

std::string WebBackend::Probe(const std::string& name) const {
    auto it = probes_.find(name);
    return it == probes_.end() ? std::string("null") : it->second();
}

int WebBackend::SpriteId(const Sprite& sprite) {
    auto [it, fresh] = spriteIds_.try_emplace(sprite.get(), static_cast<int>(sprites_.size()) + 1);
    if (fresh) {
        sprites_.push_back(sprite);
        std::string svg = sprite->svgText;
        if (svg.empty() && !sprite->path.empty()) {
            if (auto text = Files::ReadAllText(sprite->path)) {
                svg = std::move(*text);
            } else {
                Log::Error("Picture " + sprite->name + " cannot be read: " + sprite->path);
            }
        }
        cattery_js_sprite(it->second, svg.data(), static_cast<int>(svg.size()), sprite->size.x, sprite->size.y,
                          sprite->name.c_str());
    }
    return it->second;
}

void WebBackend::Render(Engine& engine) {
    BuildDrawList(engine.root(), list_);
    const bool panel = DebugPanel::Current().visible();
    if (panel != panelShown_) {
        cattery_js_panel(panel ? 1 : 0);
        panelShown_ = panel;
    }
    const std::uint64_t digest = list_.Digest();
    if (!dirty_ && digest == lastDigest_) {
        ++skipped_;
        return;
    }
    Vec2 camera;
    if (Camera* cam = engine.mainCamera()) camera = {cam->node()->position().x, cam->node()->position().y};
    const float ox = kCanvasWidth / 2 - camera.x, oy = kCanvasHeight / 2 - camera.y;  // world to screen units
    records_.assign(list_.commands.size() * kStride, 0.0);
    double* r = records_.data();
    const Node* lastNode = nullptr;
    int ordinal = 0;
    for (const DrawCommand& c : list_.commands) {
        const bool text = c.kind == DrawCommand::Kind::Text;
        ordinal = c.node == lastNode ? ordinal + 1 : 0;
        lastNode = c.node;
        r[kNode] = static_cast<double>(reinterpret_cast<std::uintptr_t>(c.node));
        r[kOrdinal] = ordinal;
        r[kKind] = text ? 1 : 0;
        r[kX] = c.center.x + ox;
        r[kY] = c.center.y + oy;
        r[kW] = c.size.x;
        r[kH] = c.size.y;
        r[kRotation] = c.rotation;
        int flags = (c.flipX ? kFlipX : 0) | (c.flipY ? kFlipY : 0) | (c.fillFromEnd ? kFromEnd : 0) |
                    (c.bold ? kBold : 0) | (c.wrap ? kWrap : 0);
        if (c.clip) {
            flags |= kHasClip;
            r[kClipX0] = c.clip->x + ox;
            r[kClipY0] = c.clip->y + oy;
            r[kClipX1] = c.clip->x + c.clip->w + ox;
            r[kClipY1] = c.clip->y + c.clip->h + oy;
        }
        r[kFlags] = flags;
        r[kR] = c.color.r;
        r[kG] = c.color.g;
        r[kB] = c.color.b;
        r[kA] = c.color.a;
        if (text) {
            r[kText] = static_cast<double>(reinterpret_cast<std::uintptr_t>(c.text.data()));
            r[kTextLength] = static_cast<double>(c.text.size());
            r[kFontSize] = c.fontSize;
            r[kAlign] = c.align == TextAlign::Left ? 0 : c.align == TextAlign::Right ? 2 : 1;
            r[kOutR] = c.outlineColor.r;
            r[kOutG] = c.outlineColor.g;
            r[kOutB] = c.outlineColor.b;
            r[kOutA] = c.outlineColor.a;
            r[kOutWidth] = c.outlineWidth;
        } else {
            r[kSprite] = c.sprite ? SpriteId(c.sprite) : 0;
            if (c.material) {
                r[kMaterial] = c.material->kind == MaterialKind::Outline ? 1 : c.material->kind == MaterialKind::Greyed ? 2 : 0;
                r[kMatR] = c.material->outlineColor.r;
                r[kMatG] = c.material->outlineColor.g;
                r[kMatB] = c.material->outlineColor.b;
                r[kMatA] = c.material->outlineColor.a;
                r[kMatWidth] = c.material->outlineWidth;
            }
            r[kFillMethod] = static_cast<int>(c.fillMethod);
            r[kFillAmount] = c.fillAmount;
        }
        r += kStride;
    }
    // Incomplete (a picture still decoding): drawn again next frame until it is whole. The page
    // draws only what changed, and says when that was nothing.
    const int drawn = cattery_js_draw(records_.data(), static_cast<int>(list_.commands.size()), kStride);
    if (drawn == 1) {
        ++drawn_;
    } else {
        ++skipped_;
    }
    lastDigest_ = digest;
    dirty_ = drawn == 0;
}

FramePacer::Next WebBackend::Tick(double timeMs, FramePacer::Source came) {
    Engine& e = *engine_;
    // A long gap (a hidden tab, a debugger) counts as one slow frame, as on the desktop.
    const double dt = lastTime_ < 0 ? 1.0 / 60 : std::clamp((timeMs - lastTime_) / 1000.0, 0.0, 0.1);
    lastTime_ = timeMs;
    e.audioDevice().Poll();
    PumpEvents(e);
    e.Frame(static_cast<float>(dt));
    const std::uint64_t drawnBefore = drawn_;
    // Paused (hidden, or behind the card that asks for the phone upright): nothing is seen, so
    // nothing is drawn; the page draws again when it is shown (MarkDirty).
    if (e.paused()) {
        ++skipped_;
    } else {
        Render(e);
    }
    return pacer_.AfterFrame(e, came, drawn_ != drawnBefore, dirty_);
}

bool WebBackend::OnAnimationFrame(double timeMs, void* self) {
    auto* w = static_cast<WebBackend*>(self);
    if (w->stopped_) return false;
    const FramePacer::Next next = w->Tick(timeMs, FramePacer::Source::AnimationFrame);
    if (w->engine_->quitRequested()) return false;
    if (next.source == FramePacer::Source::Timer) {
        w->StartResting(next.ms);
        return false;
    }
    return true;
}

void WebBackend::OnRestTimer(void* self) {
    auto* w = static_cast<WebBackend*>(self);
    w->restTimer_ = 0;
    if (!w->resting_ || w->stopped_) return;
    const FramePacer::Next next = w->Tick(emscripten_get_now(), FramePacer::Source::Timer);
    if (w->engine_->quitRequested()) return;
    if (next.source == FramePacer::Source::Timer) {
        w->StartResting(next.ms);
    } else {
        w->resting_ = false;
        w->StartAnimationFrames();
    }
}

void WebBackend::StartAnimationFrames() {
    emscripten_request_animation_frame_loop(
        [](double t, void* self) -> EM_BOOL { return OnAnimationFrame(t, self) ? EM_TRUE : EM_FALSE; }, this);
}

void WebBackend::StartResting(double ms) {
    resting_ = true;
    restTimer_ = emscripten_set_timeout(&WebBackend::OnRestTimer, ms, this);
}

void WebBackend::Stop() {
    stopped_ = true;
    resting_ = false;
    if (restTimer_) emscripten_clear_timeout(restTimer_);
    restTimer_ = 0;
}

void WebBackend::Wake() {
    pacer_.Wake();
    if (!resting_ || stopped_) return;
    resting_ = false;
    if (restTimer_) emscripten_clear_timeout(restTimer_);
    restTimer_ = 0;
    StartAnimationFrames();
}

void WebBackend::Run(Engine& engine) {
    engine_ = &engine;
    StartAnimationFrames();
}

}  // namespace engine

using engine::Engine;
using engine::Key;

// ---- called by the page
namespace {
// An input brings the frames back from their rest before it is queued.
void WakeFrames() {
    if (auto* web = engine::WebBackend::Current()) web->Wake();
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void cattery_web_pointer(int kind, float sx, float sy) {
    engine::Input* input = engine::CurrentInput();
    if (!input) return;
    WakeFrames();
    if (kind == 0) input->QueuePointerDown({sx, sy});
    if (kind == 1) input->QueuePointerMove({sx, sy});
    if (kind == 2) input->QueuePointerUp({sx, sy});
}

// `key`: the engine's Key as a number, from the page's table of key names.
EMSCRIPTEN_KEEPALIVE void cattery_web_key(int key, int down, int repeat) {
    engine::Input* input = engine::CurrentInput();
    if (!input || key < 0 || key > static_cast<int>(Key::Other)) return;
    WakeFrames();
    const Key k = static_cast<Key>(key);
    if (k == Key::F1 && down && !repeat) {
        engine::DebugPanel::Current().Toggle();
        if (auto* web = engine::WebBackend::Current()) web->MarkDirty();
    }
    const bool editing = k == Key::Backspace || k == Key::Left || k == Key::Right;
    if (repeat && !editing) return;
    if (down && repeat) input->QueueKey(k, false);  // a held editing key types again
    input->QueueKey(k, down != 0);
}

EMSCRIPTEN_KEEPALIVE void cattery_web_text(const char* utf8) {
    WakeFrames();
    if (engine::Input* input = engine::CurrentInput()) input->QueueText(utf8);
}

// Page hidden (another tab, the phone's home screen): the engine pauses, as on a phone.
EMSCRIPTEN_KEEPALIVE void cattery_web_visible(int visible) {
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    e.focused = visible != 0;
    e.SetPaused(visible == 0);
    e.SetVisible(visible != 0);
    if (auto* web = engine::WebBackend::Current()) web->MarkDirty();
}

// Why the browser's storage does not take the saved folder in words ("the browser's storage is
// full"), or "" once a write-back worked again: the game's notice shows it.
EMSCRIPTEN_KEEPALIVE void cattery_web_save_trouble(const char* reason) {
    if (!Engine::HasCurrent()) return;
    engine::SaveStatus& status = Engine::Current().saveStatus();
    const std::string why = reason ? reason : "";
    if (why.empty()) {
        status.Worked("the browser's storage");
    } else {
        status.Failed("the browser's storage", why);
    }
    if (auto* web = engine::WebBackend::Current()) web->MarkDirty();
}

// Another tab took the saved folder over: the game stops here (its last changes are being
// written back by the page), silent and still.
EMSCRIPTEN_KEEPALIVE void cattery_web_stop() {
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    e.SetPaused(true);
    if (auto* web = engine::WebBackend::Current()) web->Stop();
}

// The page's idle time: one piece of the game's idle work; 0 once none is left.
EMSCRIPTEN_KEEPALIVE int cattery_web_idle_work() {
    auto* web = engine::WebBackend::Current();
    return web && web->RunIdleWork() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void cattery_web_dirty() {
    if (auto* web = engine::WebBackend::Current()) web->MarkDirty();
}

// The probe's JSON; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* cattery_web_probe(const char* name) {
    static std::string out;
    auto* web = engine::WebBackend::Current();
    out = web ? web->Probe(name) : std::string("null");
    return out.c_str();
}

// The debug panel as the page's overlay shows it: groups of entries with their values.
EMSCRIPTEN_KEEPALIVE const char* cattery_web_panel_state() {
    static std::string out;
    using engine::DebugPanel;
    nlohmann::json groups = nlohmann::json::array();
    for (const DebugPanel::Group& g : DebugPanel::Current().Groups()) {
        nlohmann::json entries = nlohmann::json::array();
        for (const DebugPanel::Entry* e : g.entries) {
            nlohmann::json j{{"name", e->name}};
            switch (e->kind) {
                case DebugPanel::Kind::Integer:
                    j["kind"] = "int";
                    j["value"] = e->getInt ? e->getInt() : 0;
                    break;
                case DebugPanel::Kind::Text:
                    j["kind"] = "text";
                    j["value"] = e->getText ? e->getText() : std::string();
                    break;
                case DebugPanel::Kind::Boolean:
                    j["kind"] = "bool";
                    j["value"] = e->getBool ? e->getBool() : false;
                    break;
                case DebugPanel::Kind::Operation: j["kind"] = "op"; break;
            }
            entries.push_back(std::move(j));
        }
        groups.push_back({{"label", g.label}, {"entries", std::move(entries)}});
    }
    out = groups.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// A field edited or a button pressed in the overlay: the same calls the desktop panel makes.
EMSCRIPTEN_KEEPALIVE int cattery_web_panel_edit(const char* name, const char* kind, const char* value) {
    using engine::DebugPanel;
    DebugPanel& p = DebugPanel::Current();
    const std::string k = kind, v = value;
    bool ok = false;
    if (k == "op") ok = p.Invoke(name);
    if (k == "bool") ok = p.SetBoolean(name, v == "1" || v == "true");
    if (k == "text") ok = p.SetText(name, v);
    if (k == "int") {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        ok = end != v.c_str() && *end == 0 && p.SetInteger(name, static_cast<int>(std::clamp(n, -2147483647L, 2147483647L)));
    }
    if (k == "visible") p.SetVisible(v == "1");
    if (auto* web = engine::WebBackend::Current()) web->MarkDirty();
    return ok ? 1 : 0;
}

}  // extern "C"
