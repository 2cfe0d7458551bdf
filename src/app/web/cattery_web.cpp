// The game in a browser page. The page (cattery-page.js) has restored the saved folder from
// IndexedDB (into /data, or a folder of its own for a copy under another path) and loaded the assets into /assets before this runs; the browser's
// animation frame drives the engine from then on, so main returns at once.
//
// Arguments, from the page's address: --seed N (the engine's random source), --ads=sim|off|fail
// and the other ad simulator settings, as on the desktop (without one, no ad network: no ads,
// rewards paid at once), --debug (the debug panel, open, and on F1).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "board/CageController.h"
#include "board/StandPos.h"
#include "app/ForPlayers.h"
#include "content/audio/SoundLibrary.h"
#include "platform/DebugPanel.h"
#include "platform/KeyFocus.h"
#include "platform/Platform.h"
#include "services/DesktopServices.h"
#include "web/WebBackend.h"
#include "web/WebUserFiles.h"
#include "progress/Facade.h"
#include "progress/PlayerData.h"
#include "screens/ProgressButtons.h"
#include "screens/ProgressCard.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Result.h"

void CatteryGameBoot(engine::Engine& engine);

namespace {

int CurrentLevel() {
    Facade* f = Facade::HasInstance() ? Facade::Instance() : nullptr;
    return f && f->PlayerData ? f->PlayerData->CurrentLevel() : 0;
}

nlohmann::json Screen(float x, float y) {
    using namespace engine;
    Camera* cam = Engine::Current().mainCamera();
    Vec3 s = cam ? cam->WorldToScreenPoint({x, y, 0}) : Vec3{x + kCanvasWidth / 2, y + kCanvasHeight / 2, 0};
    return nlohmann::json::array({s.x, s.y});
}

// The result screen's way on, for the test hook: its shown buttons that have popped in.
std::string ResultProbe() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    pfb_Result* result = ui ? ui->pfb_Result : nullptr;
    nlohmann::json out{{"shown", result && result->IsShown()}, {"buttons", nlohmann::json::array()}};
    if (!result || !result->IsShown()) return out.dump();
    for (engine::Button* b : {result->btnClaimFree, result->btnNextLevel}) {
        const engine::Node* n = b ? b->node() : nullptr;
        if (!n || !n->activeInHierarchy() || n->localScale().x < 0.99f) continue;
        const engine::Rect r = engine::WorldRect(*n, n->size());
        out["buttons"].push_back({{"min", Screen(r.x, r.y)}, {"max", Screen(r.x + r.w, r.y + r.h)}});
    }
    return out.dump();
}

// The board as the test hook reports it: each cage's tap area in screen units (origin
// bottom-left, y up) and its seats' kinds, in the game screen's cage order (the level file's,
// which is the solver's).
std::string CagesProbe() {
    using namespace engine;
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    pfb_GamePlay* game = ui ? ui->pfb_GamePlay : nullptr;
    nlohmann::json out = nlohmann::json::array();
    if (!game) return out.dump();
    for (CageController* c : game->CageList) {
        const Node* zone = c->TouchZone ? c->TouchZone : c->node();
        const Rect r = WorldRect(*zone, zone->size());
        nlohmann::json seats = nlohmann::json::array();
        for (const auto& s : c->StandPositionLists) seats.push_back(s.Get() ? ToInt(s.Get()->TYPE_CAT) : -1);
        out.push_back({{"min", Screen(r.x, r.y)},
                       {"max", Screen(r.x + r.w, r.y + r.h)},
                       {"seats", std::move(seats)},
                       {"busy", c->CheckDoingAnim() || c->IsClearing()}});
    }
    return out.dump();
}

// The tap targets a press can reach now (the widgets the keyboard's ring moves between), each
// with the area where a press reaches it, in screen units.
std::string TargetsProbe() {
    using namespace engine;
    nlohmann::json out = nlohmann::json::array();
    auto* ring = Engine::Current().FindObjectOfType<KeyFocus>();
    if (!ring) return out.dump();
    for (Node* n : ring->Candidates()) {
        const Rect r = TapArea(*n);
        out.push_back({{"name", n->name()}, {"min", Screen(r.x, r.y)}, {"max", Screen(r.x + r.w, r.y + r.h)}});
    }
    return out.dump();
}

// The buttons a test presses to carry progress in and out, where they are shown (the game
// screen's settings button, the settings card's export and import, the card's OK), and the
// card's words.
std::string ProgressProbe() {
    using namespace engine;
    nlohmann::json out{{"buttons", nlohmann::json::object()}};
    auto add = [&](const char* name, const Button* b) {
        const Node* n = b ? b->node() : nullptr;
        if (!n || !n->activeInHierarchy() || n->localScale().x < 0.99f || n->parent()->localScale().x < 0.99f) return;
        const Rect r = WorldRect(*n, n->size());
        out["buttons"][name] = {{"min", Screen(r.x, r.y)}, {"max", Screen(r.x + r.w, r.y + r.h)}};
    };
    Engine& e = Engine::Current();
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (ui && ui->pfb_GamePlay) add("settings", ui->pfb_GamePlay->btnSettings);
    if (auto* b = e.FindObjectOfType<ProgressButtons>()) {
        add("export", b->btnExport);
        add("import", b->btnImport);
    }
    if (auto* card = e.FindObjectOfType<ProgressCard>(); card && card->IsShown()) {
        add("ok", card->btnOk);
        out["card"] = {{"title", card->Title ? card->Title->text : ""}, {"message", card->Message ? card->Message->text : ""}};
    }
    return out.dump();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> adArgs;
    std::uint64_t seed = 0;
    bool debug = !kForPlayers;
    std::string dataDir = "/data";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            std::string_view v = argv[++i];
            std::from_chars(v.data(), v.data() + v.size(), seed);
        } else if (a.starts_with("--data-dir=")) {
            // The saved folder the page restored, one per copy of the game on a site.
            dataDir = std::string(a.substr(std::string_view("--data-dir=").size()));
        } else if (a == "--debug") {
            debug = true;
        } else if (a.starts_with("--ad")) {
            adArgs.emplace_back(a);
        }
    }
    // No CatteryGamePrepare: its head start is a thread, and the page has none. The sounds wait
    // to be made: the page has them made one at a time while the game idles after its first
    // frame (cattery_web_idle_work), a one-shot played before that is made when played.
    engine::EngineConfig cfg;
    cfg.persistentDir = dataDir;
    cfg.assetsDir = "/assets";
    cfg.seed = seed;
    // Lives as long as the page: the animation frame keeps calling into it.
    auto* e = new engine::Engine(cfg);
    auto backend = std::make_unique<engine::WebBackend>();
    engine::WebBackend& web = *backend;
    e->SetBackend(std::move(backend));
    using Mode = engine::AdSimSettings::Mode;
    engine::DesktopServices::Install(*e, engine::AdSimSettings::FromArgs(adArgs, kForPlayers ? Mode::None : Mode::Sim));
    // The player's progress file goes out as a download and comes in through the file picker.
    e->services().Set<engine::UserFiles>(std::make_shared<engine::WebUserFiles>());
    engine::DebugPanel::Current().SetEnabled(debug);
    engine::DebugPanel::Current().SetVisible(debug && kForPlayers);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    CatteryGameBoot(*e);
    const auto bootMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    engine::Log::Info("Start-up: boot " + std::to_string(bootMs) + " ms");
    // The page's idle time makes the sounds still waiting, one at a time.
    web.SetIdleWork([] { return SoundLibrary::MakeNext(); });
    web.SetProbe("cages", CagesProbe);
    web.SetProbe("result", ResultProbe);
    web.SetProbe("targets", TargetsProbe);
    web.SetProbe("level", [] { return std::to_string(CurrentLevel()); });
    web.SetProbe("notice", [] { return nlohmann::json(engine::Engine::Current().saveStatus().Notice()).dump(); });
    web.SetProbe("progress", ProgressProbe);
    web.SetProbe("frames", [&web] {
        return nlohmann::json{{"drawn", web.framesDrawn()}, {"skipped", web.framesSkipped()}, {"resting", web.resting()}}.dump();
    });
    web.Run(*e);
    return 0;
}
