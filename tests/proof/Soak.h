#pragma once
// A long seeded session of the whole game on the virtual clock: random presses on cages and
// on the board's background, undos, restarts, extra cages, skips, visits to the shop that
// choose owned skins (and now and then claim one), the result screen's buttons and the
// gift popup, with rewarded ads from the recording ad doubles watched, declined or failing.
// On some boards it plays the solver's win instead, so that levels are won and the game
// moves on. Everything goes through pointer input.
//
// Checked after every frame: each kind's cats are conserved (cats on the board, plus four
// for each cage being cleared or cleared since the board was built) except that a cat skin
// choice may turn one kind into another; no seat holds two cats; each seat's cached kind is
// its cat's (a cage being cleared keeps its four until its refresh; a skin swap refreshes
// 0.05 s late). After every action: the three skin files parse and agree with the
// catalogues in memory, with one cage skin, one background and one cat per SkinID in use.
// At every board build the live nodes, routines and tweens are sampled: no build of a level file
// may have more than its first by more than a small bounded slack.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CageController;
class GameWorld;
class pfb_GamePlay;

class Soak {
public:
    struct Options {
        std::uint64_t seed = 1;
        long actions = 3000;
    };

    struct Sample {
        std::size_t nodes = 0;
        int routines = 0;
        int tweens = 0;
    };

    struct Summary {
        long actions = 0;
        std::uint64_t frames = 0;
        double gameSeconds = 0;
        std::map<std::string, long> done;  // actions by name
        long boards = 0;                   // boards built
        long wins = 0;                     // result screens
        long fullCages = 0;                // cages that cleared
        long adsWatched = 0, adsDeclined = 0, adsFailed = 0, interstitials = 0;
        long shopChoices = 0, skinClaims = 0, catSwaps = 0;
        int highestLevel = 0;
        std::size_t maxNodes = 0;
        int maxRoutines = 0, maxTweens = 0;
        // The first and the largest sample at a build of each level file (past the last
        // file a level number draws one of several), for the growth check.
        std::map<std::string, Sample> firstOfLevel, largestOfLevel;
        std::map<std::string, int> buildsOfLevel;
    };

    // What a later build of a level may have over its first, all of it bounded: the
    // floating-text pool grows to the most texts ever up at once; the shop's 32 tiles start
    // their claim buttons' pulses on the shop's first showing; ad retry, interstitial pause,
    // popup and floating-text timers may be in flight. A leak grows with every build.
    static constexpr std::size_t kNodeSlack = 16;
    static constexpr int kTweenSlack = 32 + 16;
    static constexpr int kRoutineSlack = 2;

    explicit Soak(Options options);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Runs the actions; stops at the first broken invariant.
    void Run();
    // The first broken invariant, or empty.
    const std::string& violation() const { return violation_; }
    const Summary& summary() const { return summary_; }
    std::string Report() const;

private:
    // ---- actions
    void Act();
    void PressCage();
    void PressBackground();
    void PressButton(engine::Button* b, const char* name);
    void PlayPlan();
    void ShopVisit();
    void ResultAction();
    void GiftAction();
    bool ResolveAds();
    void RandomWait();

    // ---- input, with the checks after every frame
    void Frames(int n);
    void PressAt(engine::Vec2 screen);
    void PressNode(engine::Node* n);
    void DragAt(engine::Vec2 from, engine::Vec2 to);
    engine::Vec2 ScreenOf(const engine::Node* n) const;
    bool Reachable(engine::Node* n) const;

    // ---- invariants
    void CheckFrame();
    void CheckFiles();
    void OnBoardBuilt(pfb_GamePlay* game);
    void Violation(std::string what);

    bool Chance(double p);
    int Pick(int n);

    Options options_;
    std::unique_ptr<GameWorld> g_;
    std::mt19937_64 rng_;
    Summary summary_;
    std::string violation_;

    // The board being watched.
    engine::Ref<CageController> firstCage_;
    std::map<TYPE_CAT, int> totals_;  // per kind: on the board + 4 per cage clearing or cleared
    std::map<TYPE_CAT, int> cleared_;
    std::vector<std::pair<engine::Ref<CageController>, TYPE_CAT>> clearing_;
    std::uint64_t swapUntilFrame_ = 0;  // a cat skin may change kinds on the board until then
    std::size_t seenCalls_ = 0;         // ad calls already looked at
    void CountEvents();

    // The solver's win being played, if any.
    std::vector<int> plan_;
    std::size_t planNext_ = 0;
};
