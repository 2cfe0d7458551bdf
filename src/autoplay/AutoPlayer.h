#pragma once
// A player that plays the running game through its pointer input, as a person would: it
// reads the board from the game screen's cages and seats, plans the shortest win with the
// solver, presses the cages at their screen positions, and then presses whatever the game
// puts in front of it: the result screen's way on (next level, the free claim, the claim
// through a rewarded ad, or the late skip when no ad is ready), the gift popup's button and
// the close control of each simulated full-screen ad once its countdown has ended.
//
// It never calls a game operation: every effect goes through engine::Input. Call Tick()
// before each frame; it queues at most one press per call.
//
//   AutoPlayer player(engine, {.levels = 30});
//   AutoPlayer::PlayHeadless(engine, player);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

class CageController;
class pfb_GamePlay;
namespace engine {
class SimAdOverlay;
}

class AutoPlayer {
public:
    struct Options {
        int levels = 1;             // levels to win, from the level the game opens on
        float pressGap = 0;         // seconds of real time between two presses (a watchable pace)
        float stallSeconds = 180;   // nothing to press for this long: give up
        float settleSeconds = 0.15f;  // the board counts as at rest after this long without a cat moving
    };

    struct LevelRecord {
        int level = 0;
        int moves = 0;      // the solver's shortest win
        int presses = 0;    // cage presses it took
        double seconds = 0; // real time from the first press to the result screen
    };

    struct Stats {
        std::vector<LevelRecord> won;
        int cagePresses = 0;
        int buttonPresses = 0;  // result screen, gift popup
        int claims = 0;         // claim presses that opened an ad or claimed at once
        int freeClaims = 0;
        int lateSkips = 0;      // claims declined through the late skip (no ad ready)
        int rewardedAds = 0, interstitials = 0, appOpenAds = 0;  // simulated ads closed
        int gifts = 0;
        std::uint64_t solverStates = 0;
    };

    AutoPlayer(engine::Engine& engine, Options options);

    // Looks at the scene and queues the next press, if one is due.
    void Tick();

    // Called with each level won, as its result screen comes up.
    std::function<void(const LevelRecord&)> onLevelWon;

    bool done() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const Stats& stats() const { return stats_; }

    // Runs frames of `frameSeconds` on the virtual clock until the player is done or has
    // failed, or one level has taken `maxSeconds` of game time (a failure; the cap is per
    // level, so a long run of levels never meets it).
    static bool PlayHeadless(engine::Engine& engine, AutoPlayer& player, float frameSeconds = 1.f / 60.f,
                             double maxSeconds = 3600);

private:
    bool HandleAd();
    bool HandleGift();
    bool HandleResult();
    void HandleBoard(pfb_GamePlay* game);
    bool BoardAtRest(pfb_GamePlay* game) const;
    bool BoardChanged(pfb_GamePlay* game) const;
    bool Plan(pfb_GamePlay* game);
    // A press at the centre of `target`; fails the run when something else would take it.
    bool PressNode(engine::Node* target, const engine::Node* expectedUnder, const std::string& what);
    static bool Settled(const engine::Node* button);
    void Fail(std::string why);
    std::string Scene() const;
    int CurrentLevel() const;

    engine::Engine& engine_;
    Options options_;
    Stats stats_;
    std::string error_;
    bool done_ = false;

    double now_ = 0;
    double nextActionAt_ = 0;
    double lastProgressAt_ = 0;
    double restSince_ = -1;   // when the board last came to rest, -1 while it moves
    double idleSince_ = -1;   // when nothing was left to do after the last level

    // The board being played.
    std::vector<engine::Ref<CageController>> cages_;
    int plannedLevel_ = 0;
    std::vector<int> presses_;
    std::size_t nextPress_ = 0;
    int planMoves_ = 0;
    double levelStartedAt_ = 0;
    bool planned_ = false;

    // The popups.
    bool resultSeen_ = false;
    bool claimTried_ = false;
    bool giftPressed_ = false;
    engine::Ref<engine::SimAdOverlay> ad_;
};
