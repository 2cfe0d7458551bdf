/*
 * Boots the whole game on a TestWorld from an assets folder made for this one test, then lets the
 * test press cages and look at the board, the ads and the sound. Construction runs in a fixed
 * order: assets folder, fixture check, engine, devices, stored values and ad services, and only
 * then the boot and one frame. Board state is read through the game's singletons, while the sound
 * questions are answered from the lists a recording audio device keeps. Destruction goes the other
 * way, world before folder.
 */
#include "support/GameWorld.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "board/CageController.h"
#include "board/GameManager.h"
#include "board/LevelLoader.h"
#include "content/GameBoot.h"
#include "render/HeadlessBackend.h"
#include "services/DesktopServices.h"
#include "services/NoAdNetwork.h"
#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A sound device that only writes down what it is asked to play.
class RecordingAudioDevice : public AudioDevice {
public:
    // The returned id is the count of starts so far, so the first clip gets 1 and the third gets
    // 3. Names and volumes are pushed together, which keeps equal indexes paired for LastVolume.
    int Play(int, const AudioClip& clip, bool, float volume) override {
        started.push_back(clip.name);
        volumes.push_back(volume);
        return static_cast<int>(started.size());
    }
    void StopSource(int sourceId) override { stopped.push_back(sourceId); }
    void Pause(bool p) override { paused = p; }
    bool paused = false;
    std::vector<std::string> started;
    std::vector<float> volumes;
    std::vector<int> stopped;
};

// The shipped assets, linked entry by entry, with the test's own levels and tutorial.
std::string MakeAssets(const GameWorld::Options& o) {
    std::string dir = (fs::temp_directory_path() / "cattery-game-XXXXXX").string();
    // mkdtemp replaces the X's inside dir itself. An empty result tells the destructor that there
    // is no folder to remove.
    if (!::mkdtemp(dir.data())) return {};
    const fs::path shipped = CATTERY_SOURCE_ASSETS;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(shipped, ec)) {
        const std::string name = entry.path().filename().string();
        // A link named NewLevels would lead the level files written below into the shipped folder,
        // so both names stay free for the test's own content.
        if (!o.shippedLevels && (name == "NewLevels" || name == "TutorialConfig.json")) continue;
        if (o.catalogues.count(name)) continue;
        fs::create_symlink(entry.path(), fs::path(dir) / name, ec);
    }
    for (const auto& [name, text] : o.catalogues) Files::WriteAllText((fs::path(dir) / name).string(), text);
    if (o.shippedLevels) return dir;
    fs::create_directories(fs::path(dir) / "NewLevels", ec);
    for (const auto& [n, text] : o.levels) {
        Files::WriteAllText((fs::path(dir) / "NewLevels" / ("Level_" + std::to_string(n) + ".json")).string(), text);
    }
    // With no tutorial text the file is absent altogether, rather than present and empty.
    if (!o.tutorial.empty()) Files::WriteAllText((fs::path(dir) / "TutorialConfig.json").string(), o.tutorial);
    return dir;
}

// 'A' gives CALICO and 'C' gives GREY; '.' and any other character outside 'A' to 'H' gives NULL_,
// the empty seat.
TYPE_CAT GroupKind(char c) {
    // Level kinds are only group labels; any distinct numbers do.
    static const TYPE_CAT kinds[] = {TYPE_CAT::CALICO, TYPE_CAT::KITSUNE, TYPE_CAT::GREY,  TYPE_CAT::BLACK,
                                     TYPE_CAT::PINK,   TYPE_CAT::SIAMESE, TYPE_CAT::BOOM, TYPE_CAT::PERSIAN};
    if (c >= 'A' && c <= 'H') return kinds[c - 'A'];
    return TYPE_CAT::NULL_;
}

// Each character becomes one entry, empty seats included, so a cat's place in the list is its seat
// number: in "A..B" the B stays at seat 3.
std::string CageJson(int index, const std::string& seats) {
    std::string cats;
    for (char c : seats) {
        if (!cats.empty()) cats += ", ";
        cats += "{\"_type\": " + std::to_string(ToInt(GroupKind(c))) + ", \"isConverted\": false}";
    }
    return "{\"index\": " + std::to_string(index) + ", \"listCats\": [" + cats + "]}";
}

std::string WallJson(int type, const std::vector<std::string>& cages) {
    std::string list;
    for (std::size_t i = 0; i < cages.size(); ++i) {
        if (i) list += ", ";
        list += CageJson(static_cast<int>(i), cages[i]);
    }
    return "{\"_type\": " + std::to_string(type) + ", \"listCages\": [" + list + "]}";
}

// A fixture the loader refuses is played as a fallback board from 10 to 49: the test would
// go on passing on a board it never meant. Only a level declared damaged may be refused.
void CheckFixtures(const GameWorld::Options& o) {
    for (const auto& [n, text] : o.levels) {
        std::string why;
        auto data = LevelLoader::Parse(text, &why);
        // Once parsing succeeds, the answer of Unwinnable replaces why, and an empty string means
        // the level can be played.
        if (data) why = LevelLoader::Unwinnable(*data);
        const bool refused = !why.empty();
        const bool meant = o.damagedOnPurpose.count(n) > 0;
        if (refused && !meant) {
            ADD_FAILURE() << "GameWorld: level " << n << " would be refused by the loader (" << why
                          << "); fix the fixture, or list it in damagedOnPurpose";
        } else if (!refused && meant) {
            ADD_FAILURE() << "GameWorld: level " << n << " is listed in damagedOnPurpose but the loader plays it";
        }
    }
    // The loop above visits only given levels, so a listed number without a level file has to be
    // caught here.
    for (int n : o.damagedOnPurpose) {
        if (!o.levels.count(n)) ADD_FAILURE() << "GameWorld: level " << n << " is listed in damagedOnPurpose but not given";
    }
}

// Gives null when a test has put another audio device in place; the sound queries then answer with
// 0, -1, false or an empty list.
RecordingAudioDevice* Recorder(Engine& e) { return dynamic_cast<RecordingAudioDevice*>(&e.audioDevice()); }

}  // namespace

std::string GameWorld::Level(const std::vector<std::string>& left, const std::vector<std::string>& right) {
    return "{\"LEFT_WALL\": " + WallJson(0, left) + ", \"RIGHT_WALL\": " + WallJson(1, right) + "}";
}

std::string GameWorld::Tutorial(int level, const std::vector<std::pair<TYPE_WALL, int>>& steps) {
    std::string list;
    for (const auto& [wall, cage] : steps) {
        if (!list.empty()) list += ", ";
        list += "{\"PosTut\": {\"TypeWall\": " + std::to_string(static_cast<int>(wall)) +
                ", \"CageNumber\": " + std::to_string(cage) + "}, \"isCompleted\": false}";
    }
    return "{\"data\": [{\"Level\": " + std::to_string(level) + ", \"Steps\": [" + list + "]}]}";
}

GameWorld::GameWorld() : GameWorld(Options{}) {}

GameWorld::GameWorld(Options o) : assets_(MakeAssets(o)) {
    // With shippedLevels set, MakeAssets ignores the given levels, so there is nothing of the
    // test's to check.
    if (!o.shippedLevels) CheckFixtures(o);
    TestWorld::Options wo;
    wo.seed = o.seed;
    wo.assetsDir = assets_;
    wo.dataDir = o.dataDir;
    world_ = std::make_unique<TestWorld>(wo);
    Engine& e = world_->engine();
    if (o.drawing) e.SetBackend(std::make_unique<HeadlessBackend>(540, 960));
    e.SetAudioDevice(std::make_unique<RecordingAudioDevice>());
    // A data folder passed in keeps its store untouched. Otherwise the values are written before
    // the boot, so the game starts on them.
    if (o.dataDir.empty()) {
        if (o.startedBefore) e.prefs().SetString("BundleVersion", "0.9.0");
        e.prefs().SetInt("CurrentLevel", o.level);
        if (o.undos >= 0) e.prefs().SetInt("NumberUndo", o.undos);
        // Written last, so an entry here for "CurrentLevel" or "NumberUndo" wins over the level
        // and undos options.
        for (const auto& [key, value] : o.prefs) e.prefs().SetInt(key, value);
    }
    // simulatedAds takes precedence over adNetwork. Only the middle branch fills ads_, which is
    // why mediation is tested for null below.
    if (o.simulatedAds) {
        DesktopServices::Install(e, *o.simulatedAds);
    } else if (o.adNetwork) {
        ads_ = TestAdServices::Install(e);
    } else {
        e.services().Set<NoAdNetwork>(std::make_shared<NoAdNetwork>());
    }
    GameBoot::Boot(e);
    world_->StepFrames(1);  // the first frame: screens, move engine, pool, the first board
    if (ads_.mediation) {
        ads_.mediation->FireInitialized();
        ads_.mediation->rewardedReady = o.rewardReady;
    }
}

// The world goes first, so no engine is still running on the assets folder when it is deleted.
GameWorld::~GameWorld() {
    world_.reset();
    std::error_code ec;
    // remove_all deletes the symlinks themselves and does not follow them, so the shipped assets
    // stay.
    if (!assets_.empty()) fs::remove_all(assets_, ec);
}

// These accessors go through process-wide instances, not through world_. Creating a TestWorld
// resets the singletons, so keep one GameWorld alive at a time.
pfb_GamePlay* GameWorld::game() const { return ui()->pfb_GamePlay; }
UIManager* GameWorld::ui() const { return UIManager::Instance(); }
PlayerData* GameWorld::player() const { return Facade::Instance()->PlayerData; }
GameManager* GameWorld::gm() const { return GameManager::Instance(); }

CageController* GameWorld::Cage(TYPE_WALL wall, int index) const { return game()->GetCage(wall, index); }

// A cage that does not exist is skipped without stepping a frame; a real press steps one.
void GameWorld::PressCage(TYPE_WALL wall, int index) {
    CageController* c = Cage(wall, index);
    if (c) world_->Press(c->TouchZone);
}

// The list of seen kinds is shared by all cages, so a letter means the same kind across the whole
// board. If the first cage holds GREY, GREY, PINK and an empty seat, it reads "AAB.", and a PINK
// in a later cage is again B.
std::vector<std::string> GameWorld::Board() const {
    std::vector<TYPE_CAT> seen;
    std::vector<std::string> out;
    for (CageController* c : game()->CageList) {
        std::string s;
        for (const auto& seat : c->StandPositionLists) {
            TYPE_CAT k = seat->TYPE_CAT;
            if (k == TYPE_CAT::NULL_) {
                s += '.';
                continue;
            }
            auto it = std::find(seen.begin(), seen.end(), k);
            // insert returns an iterator into the vector as it is after growing, so the
            // subtraction below stays valid.
            if (it == seen.end()) it = seen.insert(seen.end(), k);
            s += static_cast<char>('A' + (it - seen.begin()));
        }
        out.push_back(s);
    }
    return out;
}

// Needs the recording doubles, since mediation is used without a null check. The callbacks fire in
// the order display, reward, close, next load; the 0.25 s step then runs 15 frames, enough to pass
// the 0.2 s delay before the reward is granted.
void GameWorld::WatchRewardedAd() {
    const std::string unit = AdManager::Instance()->RewardAdUnitId;
    ads_.mediation->FireDisplayed(true, unit);
    ads_.mediation->FireReward(unit);
    ads_.mediation->FireHidden(true, unit);
    ads_.mediation->FireLoaded(true, unit);  // the next one is in at once
    world_->Step(0.25f);
}

// Takes the bare effect name: "CLICK" counts the starts of "sfx/CLICK". Volume is not looked at,
// so muted starts count too.
int GameWorld::Played(const std::string& effect) const {
    auto* r = Recorder(world_->engine());
    if (!r) return 0;
    return static_cast<int>(std::count(r->started.begin(), r->started.end(), "sfx/" + effect));
}

int GameWorld::MusicStarts() const {
    auto* r = Recorder(world_->engine());
    return r ? static_cast<int>(std::count(r->started.begin(), r->started.end(), "music/main")) : 0;
}

// sourceId is the number Play returned, which is the clip's 1-based position in Sounds().
int GameWorld::Stops(int sourceId) const {
    auto* r = Recorder(world_->engine());
    return r ? static_cast<int>(std::count(r->stopped.begin(), r->stopped.end(), sourceId)) : 0;
}

// Walks back from the newest start. Unlike Played, it needs the full clip name, such as
// "sfx/CLICK".
float GameWorld::LastVolume(const std::string& clip) const {
    auto* r = Recorder(world_->engine());
    if (!r) return -1;
    for (std::size_t i = r->started.size(); i-- > 0;) {
        if (r->started[i] == clip) return r->volumes[i];
    }
    return -1;
}

// The static empty list gives the returned reference something lasting to point at when no
// recorder is installed.
const std::vector<std::string>& GameWorld::Sounds() const {
    static const std::vector<std::string> none;
    auto* r = Recorder(world_->engine());
    return r ? r->started : none;
}

bool GameWorld::SoundPaused() const {
    auto* r = Recorder(world_->engine());
    return r && r->paused;
}

// The new device starts with empty lists, so counts return to zero and source ids begin again at
// 1.
void GameWorld::RecordSound() { world_->engine().SetAudioDevice(std::make_unique<RecordingAudioDevice>()); }
