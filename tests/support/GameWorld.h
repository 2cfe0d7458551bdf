#pragma once
// The whole game booted on a headless TestWorld, as the executable boots it: the content
// registered, the main scene built, the recording ad doubles installed (the mediation SDK
// initialised, a rewarded ad ready unless told otherwise). Tests press real cages and
// buttons and step the clock.
//
// Levels and tutorials come from a private assets folder: the shipped assets, with the
// level files and the tutorial configuration the test gives (none by default), or the
// shipped ones. A given level the game would refuse fails the test, unless the test names
// it in `damagedOnPurpose`.
//
//   GameWorld g({.levels = {{1, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})}}});
//   g.PressCage(TYPE_WALL::LEFT, 0);

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/TYPE_CAT.h"
#include "services/AdSimSettings.h"
#include "support/TestAdServices.h"
#include "support/TestWorld.h"

class CageController;
class GameManager;
class PlayerData;
class UIManager;
class pfb_GamePlay;

class GameWorld {
public:
    struct Options {
        std::uint64_t seed = 12345;
        int level = 1;                       // the stored current level at the start
        int undos = -1;                      // the stored undo count (-1: the default, 2)
        std::map<int, std::string> levels;   // level files "NewLevels/Level_<n>"
        // The levels above given damaged or unwinnable on purpose. Every other one must be a
        // level the game plays: a refused fixture would silently put a fallback board in its
        // place, so the test fails instead (and a level listed here that plays fails too).
        std::set<int> damagedOnPurpose;
        std::string tutorial;                // "TutorialConfig" text ("" for none)
        bool drawing = false;                // a drawing backend, for screenshots
        bool rewardReady = true;             // a rewarded advertisement is loaded
        bool startedBefore = true;           // not the first start after an installation
        std::map<std::string, int> prefs;    // more stored values ("SoundState", ...)
        bool shippedLevels = false;          // the shipped levels and tutorial instead
        // Catalogues of the test's own ("SkinCat.json" -> its text) in place of the shipped ones.
        std::map<std::string, std::string> catalogues;
        // A player's data folder, started on as it stands: nothing above is written to its
        // store first (empty: a fresh folder set up from the values above).
        std::string dataDir;
        // The desktop's ad simulators (overlays, banner) in place of the recording doubles;
        // sdk() and appOpen() are then not to be used, nor the recorded analytics.
        std::optional<engine::AdSimSettings> simulatedAds;
        // A build with no ad network at all (a build for players): no ad services, every
        // reward paid at once. The recording doubles (sdk(), appOpen()) are then absent.
        bool adNetwork = true;
    };

    GameWorld();
    explicit GameWorld(Options options);
    ~GameWorld();

    // A level file: each cage written as its seats from 0 (closed end) to 3, a letter per
    // kind group ('A' to 'H') and '.' for an empty seat.
    static std::string Level(const std::vector<std::string>& left, const std::vector<std::string>& right);
    // A tutorial configuration of one level: each step (column, cage number).
    static std::string Tutorial(int level, const std::vector<std::pair<TYPE_WALL, int>>& steps);

    TestWorld& world() { return *world_; }
    engine::Engine& engine() { return world_->engine(); }
    engine::FakeMediationService& sdk() { return *ads_.mediation; }  // not with simulated ads
    engine::FakeAppOpenAdService& appOpen() { return *ads_.appOpen; }
    pfb_GamePlay* game() const;
    UIManager* ui() const;
    PlayerData* player() const;
    GameManager* gm() const;

    CageController* Cage(TYPE_WALL wall, int index) const;
    void PressCage(TYPE_WALL wall, int index);
    void Press(engine::Node* n) { world_->Press(n); }
    void Press(engine::Component* c) { world_->Press(c->node()); }
    void Step(float seconds) { world_->Step(seconds); }
    void StepFrames(int frames) { world_->StepFrames(frames); }

    // The seats of a cage as group letters: each kind on the board gets the next letter
    // in board order (left column, then right, seats from 0), so a board reads the same
    // whatever kinds the substitution chose.
    std::vector<std::string> Board() const;
    // Completes the rewarded ad now on screen: reward earned, then closed; the reward is
    // granted 0.2 s later.
    void WatchRewardedAd();
    // How many times an effect ("CLICK", "WIN", ...) was started since the start, heard or
    // muted; `music` counts starts of the music.
    int Played(const std::string& effect) const;
    int MusicStarts() const;
    // A recording sound device again, after a backend of the test's own took its place.
    void RecordSound();
    // Whether the sound device holds every voice (the app is in the background).
    bool SoundPaused() const;
    // Every clip started, in order, by clip name ("sfx/CLICK", "music/main").
    const std::vector<std::string>& Sounds() const;
    // How many times a source was stopped.
    int Stops(int sourceId) const;
    // The volume the newest start of a clip was given (0 when muted), or -1.
    float LastVolume(const std::string& clip) const;

private:
    std::string assets_;
    std::unique_ptr<TestWorld> world_;
    engine::TestAdServices ads_;
};
