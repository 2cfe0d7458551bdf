/*
 * Plays the shipped levels with seeded random actions, through pointer input and fake ads, and
 * stops at the first broken rule. Run repeats Act, which handles a requested ad first, then the
 * topmost popup, then a step of a solver's win or a random press. Game time passes only through
 * Frames, which checks the board after each engine frame; the skin files are checked after each
 * action. A new board resets the cat counts, is measured for leaks and may get a new plan. The
 * first violation is kept and ends the loops.
 */
#include "proof/Soak.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/StandPos.h"
#include "editor/PressPlan.h"
#include "editor/Solver.h"
#include "platform/Camera.h"
#include "progress/Facade.h"
#include "progress/SkinBackground.h"
#include "progress/SkinCage.h"
#include "progress/SkinCat.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/SkinZone.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

constexpr std::uint64_t kSwapFrames = 12;  // a swap's refresh comes 0.05 s later
// Limits the search for each board. When no win is found, the plan stays empty and the board is
// played by random presses.
constexpr std::uint64_t kSolverStates = 300'000;

// A null screen counts as not shown, so Act can ask about a popup without testing its pointer
// first.
bool Shown(const UIBehavior* s) { return s && s->IsShown(); }
bool Active(const Button* b) { return b && b->node()->activeInHierarchy(); }

std::string KindName(TYPE_CAT k) { return std::to_string(ToInt(k)); }

}  // namespace

// One seed feeds both the game world and the soak's own choices. CheckFrame runs before any frame
// or press, so that the first board is recorded as it was built.
Soak::Soak(Options options) : options_(options), rng_(options.seed) {
    GameWorld::Options o;
    o.seed = options.seed;
    o.shippedLevels = true;
    g_ = std::make_unique<GameWorld>(o);
    CheckFrame();
}

// Defined here, where GameWorld is a complete type, because the owning pointer g_ has to delete
// it.
Soak::~Soak() = default;

bool Soak::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
// Gives 0 to n - 1. For n of 1 or less it gives 0 without drawing a number, so callers must rule
// out an empty list before they use the result as an index.
int Soak::Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

// Keeps the first violation only, since later ones may just follow from it. The action number
// counts finished actions: a fault found by a frame check during the first action says "after
// action 0", one found by the file check that follows it says "after action 1".
void Soak::Violation(std::string what) {
    if (!violation_.empty()) return;
    violation_ = fmt::format("after action {} (frame {}, level {}): {}", summary_.actions,
                             g_->engine().clock().frameCount, g_->player()->CurrentLevel(), what);
}

void Soak::Run() {
    for (long i = 0; i < options_.actions && violation_.empty(); ++i) {
        // The action is counted after it is done, and the files are read only between actions,
        // when the game is not halfway through one.
        Act();
        ++summary_.actions;
        CountEvents();
        if (violation_.empty()) CheckFiles();
    }
    // Filled in once the loop ends, so a report made earlier lacks the frames and the game time.
    summary_.frames = g_->engine().clock().frameCount;
    summary_.gameSeconds = g_->engine().clock().time;
}

// Wins and claims, from the analytics the game sent (the record is emptied as it is read).
void Soak::CountEvents() {
    auto& events = g_->world().analytics().events;
    for (const auto& e : events) {
        if (e.name == "win_level") ++summary_.wins;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "reward_skin_12" counts, "reward_attempt" does not.
        if (e.name.rfind("reward_skin_", 0) == 0 || e.name.rfind("reward_cage_", 0) == 0 ||
            e.name.rfind("reward_background_", 0) == 0) {
            ++summary_.skinClaims;
        }
    }
    events.clear();
}

// ---- input

Vec2 Soak::ScreenOf(const Node* n) const { return g_->world().ScreenPointOf(n); }

// A press there would reach the node (nothing covers it).
bool Soak::Reachable(Node* n) const {
    if (!n || !n->activeInHierarchy()) return false;
    // Asks the game's own hit test, so popups and other covers count as they would for a player. A
    // hit on a child, such as a picture on a button, counts as a hit on the node.
    Node* hit = g_->engine().input().HitTest(g_->engine().root(), ScreenOf(n));
    return hit && (hit == n || hit->IsChildOf(n));
}

// Every wait and every press goes through here, so no frame passes unchecked. It stops early on a
// violation and may then run fewer than n frames.
void Soak::Frames(int n) {
    for (int i = 0; i < n && violation_.empty(); ++i) {
        g_->engine().Frame(TestWorld::kFrame);
        CheckFrame();
    }
}

// Press and release are both queued before one frame, so the game gets the whole tap within it.
void Soak::PressAt(Vec2 screen) {
    g_->engine().input().QueuePointerDown(screen);
    g_->engine().input().QueuePointerUp(screen);
    Frames(1);
}

// Presses the node's place on the screen, whatever lies on top there. Callers that need the node
// itself to take the press ask Reachable first.
void Soak::PressNode(Node* n) { PressAt(ScreenOf(n)); }

// Takes eight frames: one for the press, six for equal moves and one for the release. A drag of
// 600 units moves 100 in each of the six, so the game sees a motion and not a jump.
void Soak::DragAt(Vec2 from, Vec2 to) {
    Input& in = g_->engine().input();
    in.QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        in.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 6.f));
        Frames(1);
    }
    in.QueuePointerUp(to);
    Frames(1);
}

void Soak::RandomWait() {
    // In 70% of cases 1 to 10 frames, in 25% 10 to 59, and in 5% 60 to 239. The short waits let
    // the next press land while cats still move; the long ones let the board settle.
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    int frames = r < 0.7 ? 1 + Pick(10) : r < 0.95 ? 10 + Pick(50) : 60 + Pick(180);
    Frames(frames);
}

// ---- actions

void Soak::Act() {
    // Ads come and go now and then, as on a real network.
    if (Chance(0.03)) g_->sdk().rewardedReady = Chance(0.85);
    if (Chance(0.03)) g_->sdk().interstitialReady = Chance(0.5);

    // The ad needs its callbacks before anything else is pressed. Playing it out uses up the whole
    // action, and any popup waits for the next one.
    if (ResolveAds()) return;
    UIManager* ui = g_->ui();
    // The popups from the top down: the gift, the settings, the shop, then the result screen
    // (a win can come up under a shop opened just before it).
    if (Shown(ui->pfb_GetGift)) return GiftAction();
    // No wait follows here or for the shop: if the popup is still shown at the next action, its
    // close button is pressed again.
    if (Shown(ui->pfb_Settings)) return PressButton(ui->pfb_Settings->btnClose, "close the settings");
    if (Shown(ui->pfb_Shop)) return PressButton(ui->pfb_Shop->btnClose, "close the shop");
    if (Shown(ui->pfb_Result)) return ResultAction();
    // Goes on with the win one press per action, and only while no popup is up. Once the steps are
    // used up, random play takes over.
    if (planNext_ < plan_.size()) return PlayPlan();

    pfb_GamePlay* game = g_->game();
    ++summary_.done["random"];
    // Out of 100: 50 cage presses, 7 background presses, 9 undos, 3 restarts, 4 extra cages, 2
    // skips, 4 shop visits and 21 plain waits. Each is also counted under "random", so the counts
    // in the report add up to more than the actions.
    const int r = Pick(100);
    if (r < 50) {
        PressCage();
    } else if (r < 57) {
        PressBackground();
    } else if (r < 66) {
        PressButton(game->btnBack, "undo");
    } else if (r < 69) {
        PressButton(game->btnRestart, "restart");
    } else if (r < 73) {
        PressButton(game->btnAddCage, "extra cage");
    } else if (r < 75) {
        PressButton(game->btnSkipLevel, "skip");
    } else if (r < 79) {
        ShopVisit();
    } else {
        ++summary_.done["wait"];
    }
    RandomWait();
}

// Takes any cage, even one whose cats are moving or being cleared, unlike PlayPlan, which waits
// for them.
void Soak::PressCage() {
    const auto& cages = g_->game()->CageList;
    if (cages.empty()) return;
    CageController* c = cages[static_cast<std::size_t>(Pick(static_cast<int>(cages.size())))];
    ++summary_.done["press a cage"];
    PressNode(c->TouchZone);
}

void Soak::PressBackground() {
    // Anywhere over the board: the nearest cage takes it, or a button that happens to be there.
    const float x = std::uniform_real_distribution<float>(40, kCanvasWidth - 40)(rng_);
    // The margins, 40 at the sides and 300 above and below, keep the press off the edges of the
    // canvas.
    const float y = std::uniform_real_distribution<float>(300, kCanvasHeight - 300)(rng_);
    ++summary_.done["press the background"];
    PressAt({x, y});
}

// An inactive button is passed over and not counted. One that is covered is still pressed, and the
// cover gets the press.
void Soak::PressButton(Button* b, const char* name) {
    if (!b || !b->node()->activeInHierarchy()) return;
    ++summary_.done[name];
    PressNode(b->node());
}

void Soak::PlayPlan() {
    pfb_GamePlay* game = g_->game();
    // The patient player: every cat landed and the cage to press not on its way out.
    for (int waited = 0; waited < 600 && violation_.empty(); ++waited) {
        // Tried for up to 600 frames, then the press is made anyway. One moving cage is enough to
        // keep waiting, since the solver's steps assume that the moves before them are complete.
        bool moving = false;
        for (CageController* c : game->CageList) moving = moving || c->CheckDoingAnim();
        const int index = plan_[planNext_];
        if (!moving && index < static_cast<int>(game->CageList.size()) &&
            !game->CageList[static_cast<std::size_t>(index)]->IsClearing()) {
            break;
        }
        Frames(1);
    }
    const int index = plan_[planNext_++];
    // The plan names a cage that this board does not have, so the rest of it is worthless. With
    // the plan empty, Act goes back to random play.
    if (index >= static_cast<int>(game->CageList.size())) {
        plan_.clear();
        return;
    }
    ++summary_.done["play the solver's win"];
    PressNode(game->CageList[static_cast<std::size_t>(index)]->TouchZone);
    // Gives the press time to set cats moving, so the next step sees them and waits.
    Frames(10);
}

void Soak::GiftAction() {
    pfb_GetGift* gift = g_->ui()->pfb_GetGift;
    // Presses in about three of ten actions, and only when the button can be reached. Either way
    // 10 to 49 frames pass, so the gift is met at different points of its show.
    if (Chance(0.3) && Reachable(gift->btnClaim->node())) {
        ++summary_.done["press the gift's button"];
        PressNode(gift->btnClaim->node());
    } else {
        ++summary_.done["gift: wait"];
    }
    Frames(10 + Pick(40));
}

void Soak::ResultAction() {
    pfb_Result* result = g_->ui()->pfb_Result;
    std::vector<std::pair<Button*, const char*>> ways;
    for (auto [b, name] : {std::pair<Button*, const char*>{result->btnNextLevel, "result: next level"},
                           {result->btnClaim, "result: claim"},
                           {result->btnClaimFree, "result: free claim"},
                           {result->btnSkip, "result: late skip"}}) {
        // Which buttons are offered depends on the level and on how far the screen has come in, so
        // only those a player could press now are candidates, each equally likely.
        if (Reachable(b->node())) ways.emplace_back(b, name);
    }
    if (ways.empty()) {
        ++summary_.done["result: wait"];
        Frames(5 + Pick(30));  // popping in, or the skip still sliding in
        return;
    }
    auto [b, name] = ways[static_cast<std::size_t>(Pick(static_cast<int>(ways.size())))];
    ++summary_.done[name];
    PressNode(b->node());
    Frames(1 + Pick(20));
}

// Shows the shop, picks a tab, chooses one to three skins (now and then claims one), closes.
void Soak::ShopVisit() {
    pfb_Shop* shop = g_->ui()->pfb_Shop;
    // Something may cover the shop button; then there is no visit and nothing is counted.
    if (!Reachable(g_->game()->btnShop->node())) return;
    ++summary_.done["shop visit"];
    PressNode(g_->game()->btnShop->node());
    Frames(40);
    const int tab = Pick(3);
    Toggle* toggles[] = {shop->tgToCat, shop->tgToCage, shop->tgToBG};
    // If the tab cannot be pressed, the loop below still picks from its tiles, but they fail the
    // Reachable test and are passed over.
    if (toggles[tab] && Reachable(toggles[tab]->node())) PressNode(toggles[tab]->node());
    Frames(3);

    const int choices = 1 + Pick(3);
    // Stops as soon as the shop is no longer shown, because its tiles are then out of reach.
    for (int c = 0; c < choices && violation_.empty() && Shown(shop); ++c) {
        std::vector<ItemSkin*> tiles;
        SkinZone* zone = nullptr;
        if (tab == 0) {
            zone = shop->CatZone;
            for (auto* t : shop->CatZone->ListItemSkinCats) tiles.push_back(t);
        } else if (tab == 1) {
            zone = shop->CageZone;
            for (auto* t : shop->CageZone->ListItemSkinCages) tiles.push_back(t);
        } else {
            zone = shop->BackgroundZone;
            for (auto* t : shop->BackgroundZone->ListItemSkinBackgrounds) tiles.push_back(t);
        }
        if (tiles.empty() || !zone) break;
        ItemSkin* tile = tiles[static_cast<std::size_t>(Pick(static_cast<int>(tiles.size())))];
        // The claim button of a claimable skin, otherwise the tile itself (owned: choose it).
        Node* target = Active(tile->btnClaim) && Chance(0.3) ? tile->btnClaim->node() : tile->node();
        for (int tries = 0; tries < 3 && !Reachable(target) && violation_.empty(); ++tries) {
            // On another page: swipe there and let the pages settle.
            const Vec2 from = ScreenOf(zone->node());
            // The finger moves against the direction of the target: for a tile to the right it
            // drags left, by 0.4 of a page, which pulls the later pages in.
            const float dir = ScreenOf(target).x > from.x ? 1.f : -1.f;
            DragAt(from, from - Vec2{dir * 0.4f * SkinZone::kPageSpacing, 0});
            Frames(35);
        }
        // Still out of reach after three swipes: this choice is given up and the next one picks
        // another tile.
        if (!Reachable(target)) continue;
        // Choosing a cat skin changes the seats' cached kinds and the cats on them at different
        // frames. Until the window ends, CheckFrame accepts that mismatch. It is opened before the
        // press, whose own frame is already checked: pressed at frame 1000, it lasts through frame
        // 1052 (12 + 40).
        if (tab == 0) swapUntilFrame_ = g_->engine().clock().frameCount + kSwapFrames + 40;
        ++summary_.shopChoices;
        PressNode(target);
        // A claim may have asked for an ad, which takes frames and pays the skin near its end, so
        // the window is counted again from here.
        if (ResolveAds()) {
            if (tab == 0) swapUntilFrame_ = g_->engine().clock().frameCount + kSwapFrames + 40;
        }
        Frames(5 + Pick(20));
    }
    // If the close button is covered, the shop stays open and a later Act closes it.
    if (Shown(shop) && Reachable(shop->btnClose->node())) PressNode(shop->btnClose->node());
    Frames(30);
}

// Plays out any ad the game asked the ad doubles to show: watched to the end, closed early
// or failing to display. True when there was one.
bool Soak::ResolveAds() {
    FakeMediationService& sdk = g_->sdk();
    bool rewarded = false, interstitial = false;
    // seenCalls_ marks the first call not yet looked at, so each request for an ad is played once.
    for (; seenCalls_ < sdk.calls.size(); ++seenCalls_) {
        const std::string& call = sdk.calls[seenCalls_];
        rewarded = rewarded || call.rfind("ShowRewardedAd", 0) == 0;
        interstitial = interstitial || call.rfind("ShowInterstitial", 0) == 0;
    }
    // Keeps the list from growing over a long run. All of it has been read by now, and the index
    // must go back to 0 with it, or the next calls would be missed.
    if (sdk.calls.size() > 4096) {
        sdk.calls.clear();
        seenCalls_ = 0;
    }
    if (!rewarded && !interstitial) return false;
    ++summary_.done["ad"];
    AdManager* ads = AdManager::Instance();
    if (interstitial) {
        const std::string& unit = ads->InterstitialUnitId;
        // The first argument tells the kinds of ad apart: false for an interstitial, true for a
        // rewarded one.
        sdk.FireDisplayed(false, unit);
        Frames(2);
        sdk.FireHidden(false, unit);
        ++summary_.interstitials;
        Frames(1);
    }
    if (rewarded) {
        const std::string& unit = ads->RewardAdUnitId;
        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        // Of the rewarded ads 5% fail to show, 75% are watched and 20% are closed early. The
        // reward comes before the close, and an ad closed early sends none.
        if (r < 0.05) {
            sdk.FireDisplayFailed(true, unit);
            ++summary_.adsFailed;
        } else {
            sdk.FireDisplayed(true, unit);
            Frames(2);
            if (r < 0.8) {
                sdk.FireReward(unit);
                ++summary_.adsWatched;
            } else {
                ++summary_.adsDeclined;
            }
            sdk.FireHidden(true, unit);
        }
        Frames(1);
        // Sent after a failed ad too, so that one failure does not leave the game without ads for
        // the rest of the run.
        sdk.FireLoaded(true, unit);  // the next one is in
        sdk.rewardedReady = Chance(0.9);
        Frames(15);  // the reward is paid 0.2 s after the close
    }
    return true;
}

// ---- invariants

void Soak::OnBoardBuilt(pfb_GamePlay* game) {
    // CheckFrame knows a new board by its first cage. The counts and the cages being cleared
    // belong to the old board and would not fit this one.
    firstCage_ = game->CageList.front();
    totals_.clear();
    cleared_.clear();
    clearing_.clear();
    ++summary_.boards;
    const int level = g_->player()->CurrentLevel();
    summary_.highestLevel = std::max(summary_.highestLevel, level);

    // Live objects at the start of this board.
    Sample s{g_->engine().LiveNodeCount(), g_->engine().scheduler().RunningCount(), Tweens::ActiveCount()};
    summary_.maxNodes = std::max(summary_.maxNodes, s.nodes);
    summary_.maxRoutines = std::max(summary_.maxRoutines, s.routines);
    summary_.maxTweens = std::max(summary_.maxTweens, s.tweens);
    // The level's content is the key, not its number, so that builds are compared only with builds
    // of the same board.
    const std::string file = nlohmann::ordered_json(game->CurrentData).dump();
    const int builds = ++summary_.buildsOfLevel[file];
    // try_emplace keeps the first sample, and later builds are compared with that one, not with
    // the build before. A leak of one node per build therefore adds up: build 11 stands 10 above
    // the first, and it is reported once past the slack.
    const Sample first = summary_.firstOfLevel.try_emplace(file, s).first->second;
    Sample& largest = summary_.largestOfLevel.try_emplace(file, s).first->second;
    largest.nodes = std::max(largest.nodes, s.nodes);
    largest.routines = std::max(largest.routines, s.routines);
    largest.tweens = std::max(largest.tweens, s.tweens);
    if (s.nodes > first.nodes + kNodeSlack || s.tweens > first.tweens + kTweenSlack ||
        s.routines > first.routines + kRoutineSlack) {
        Violation(fmt::format("build {} of level {}'s file: {} nodes, {} routines, {} tweens; the first had {}, {}, {}",
                              builds, level, s.nodes, s.routines, s.tweens, first.nodes,
                              first.routines, first.tweens));
    }

    // Half the boards that start untouched are played by the solver's win, so levels get won.
    plan_.clear();
    // The old steps were worked out for another board.
    planNext_ = 0;
    if (!Chance(0.5)) return;
    SolverBoard board;
    for (CageController* c : game->CageList) {
        // Cages go in the order of CageList, so the cage numbers in the solution serve as indexes
        // into that list when the plan is played.
        std::array<int, SolverBoard::kSeats> seats;
        for (std::size_t i = 0; i < seats.size(); ++i) seats[i] = ToInt(c->StandPositionLists[i]->TYPE_CAT);
        board.cages.push_back(seats);
    }
    Solver::Options so;
    so.maxStates = kSolverStates;
    SolveResult r = Solver::Solve(board, so);
    if (r.solvable) plan_ = PressPlan::FromMoves(board, r.solution);
}

// The rule is that, for each kind, the cats on the seats plus four for each cage cleared stay
// equal to the count taken when the board was built. Seats are also checked one by one along the
// way.
void Soak::CheckFrame() {
    if (!violation_.empty()) return;
    pfb_GamePlay* game = g_->game();
    if (!game || game->CageList.empty()) return;
    // The board may be rebuilt during any frame, so this is tested before anything is counted.
    const bool built = firstCage_.Get() != game->CageList.front();
    if (built) OnBoardBuilt(game);
    const bool swapping = g_->engine().clock().frameCount <= swapUntilFrame_;

    // cleared_ counts cages, not cats: two cleared cages of kind 3 start that kind at 8.
    std::map<TYPE_CAT, int> totals = cleared_;
    for (auto& [kind, n] : totals) n *= 4;
    for (std::size_t ci = 0; ci < game->CageList.size(); ++ci) {
        CageController* cage = game->CageList[ci];
        const bool clearing = cage->IsClearing();
        auto tracked = std::find_if(clearing_.begin(), clearing_.end(), [&](const auto& p) { return p.first == cage; });
        // First frame of a clearing. The kind is noted now, while the seats still hold it, because
        // the cats disappear before the clearing ends.
        if (clearing && tracked == clearing_.end()) {
            const TYPE_CAT k = cage->StandPositionLists[0]->TYPE_CAT;
            for (const auto& s : cage->StandPositionLists) {
                if (s->TYPE_CAT != k || k == TYPE_CAT::NULL_) {
                    return Violation(fmt::format("cage {} is being cleared but its seats do not hold four of a kind", ci));
                }
            }
            clearing_.emplace_back(cage, k);
            // Adding to the vector may move its elements, so the iterator is taken afresh.
            tracked = clearing_.end() - 1;
        } else if (!clearing && tracked != clearing_.end()) {
            // The kind is copied out before the erase, which ends the iterator's use.
            const TYPE_CAT k = tracked->second;
            clearing_.erase(tracked);
            tracked = clearing_.end();
            // totals was filled from cleared_ before this cage was added, so this frame needs the
            // four cats added by hand; later frames get them from cleared_.
            ++cleared_[k];
            totals[k] += 4;
            ++summary_.fullCages;
            for (const auto& s : cage->StandPositionLists) {
                if (!s->IsEmpty() || s->SeatedCat()) {
                    return Violation(fmt::format("cage {} is still not empty after its full-cage refresh", ci));
                }
            }
        }
        // A cage being cleared counts as its four cats however many are still there. Its seats are
        // not counted again below.
        if (clearing) totals[tracked->second] += 4;

        for (std::size_t si = 0; si < cage->StandPositionLists.size(); ++si) {
            StandPos* seat = cage->StandPositionLists[si].Get();
            // A cat already marked for destruction can still be a child of the seat, so it is left
            // out; otherwise a seat changing its cat would seem to hold two.
            int cats = 0;
            for (const auto& child : seat->node()->children()) {
                if (!child->IsPendingDestroy() && child->GetComponent<CatController>()) ++cats;
            }
            if (cats > 1) return Violation(fmt::format("seat {} of cage {} holds {} cats", si, ci, cats));
            CatController* cat = seat->SeatedCat();
            const TYPE_CAT scene = cat ? cat->TYPE_CAT : TYPE_CAT::NULL_;
            // During a clearing a seat may be empty already or still hold its cat, but not one of
            // another kind.
            if (clearing) {
                if (scene != TYPE_CAT::NULL_ && scene != tracked->second) {
                    return Violation(fmt::format("a cat of kind {} sits in cage {}, which is clearing kind {}",
                                                 KindName(scene), ci, KindName(tracked->second)));
                }
                continue;
            }
            // Counts the cat that is really on the seat, not the cached kind; the cache is
            // compared with it on its own.
            if (scene != TYPE_CAT::NULL_) ++totals[scene];
            if (!swapping && seat->TYPE_CAT != scene) {
                return Violation(fmt::format("seat {} of cage {} caches kind {} but holds {}", si, ci,
                                             KindName(seat->TYPE_CAT), cat ? KindName(scene) : "no cat"));
            }
        }
    }
    // A kind with no cats has to be absent, or two equal counts would differ as maps.
    std::erase_if(totals, [](const auto& p) { return p.second == 0; });
    if (built) {
        // Cats leave only in fours, so a kind with 6 would leave 2 that can never go. Counts that
        // pass become the baseline for this board.
        for (const auto& [kind, n] : totals) {
            if (n % 4) return Violation(fmt::format("a new board has {} cats of kind {}", n, KindName(kind)));
        }
        totals_ = totals;
        return;
    }
    if (totals == totals_) return;
    // A cat skin choice turns every cat of one kind on the board into another kind.
    if (swapping) {
        // A swap shows as exactly two changed kinds with opposite amounts: 8 cats of kind 2 turned
        // into kind 5 give -8 and +8. A lost cat changes one kind only and is reported even within
        // the window.
        std::vector<std::pair<TYPE_CAT, int>> changed;
        std::map<TYPE_CAT, int> all = totals_;
        // Adds the kinds that were not on the board before, with a count of 0, so their change is
        // seen as well.
        for (const auto& [k, n] : totals) all.try_emplace(k, 0);
        for (const auto& [k, was] : all) {
            const int now = totals.count(k) ? totals.at(k) : 0;
            if (now != was) changed.emplace_back(k, now - was);
        }
        if (changed.size() == 2 && changed[0].second == -changed[1].second) {
            ++summary_.catSwaps;
            // Cleared cages keep the kind they had; only the board's cats changed.
            totals_ = totals;
            return;
        }
    }
    // Lists each kind as before and after: " 2:8->7" means that one cat of kind 2 is gone.
    std::string diff;
    for (const auto& [k, n] : totals_) diff += fmt::format(" {}:{}->{}", KindName(k), n, totals.count(k) ? totals.at(k) : 0);
    for (const auto& [k, n] : totals) {
        if (!totals_.count(k)) diff += fmt::format(" {}:0->{}", KindName(k), n);
    }
    Violation("cats not conserved:" + diff);
}

void Soak::CheckFiles() {
    Facade* f = Facade::Instance();
    std::vector<SkinCat> cats;
    std::vector<SkinCage> cages;
    std::vector<SkinBackground> backgrounds;
    // By now each file must exist and be whole, so any other status is a violation, not only a
    // damaged file.
    if (SkinStateFile::Read("Skin_Cat", cats) != SkinStateFile::Status::Read ||
        SkinStateFile::Read("Skin_Cage", cages) != SkinStateFile::Status::Read ||
        SkinStateFile::Read("Skin_Background", backgrounds) != SkinStateFile::Status::Read) {
        return Violation("a skin file does not parse");
    }
    // Compares a file with the catalogue in memory position by position, so records in another
    // order fail as well. It records the violation itself and returns false, which keeps the later
    // files from being checked.
    auto agree = [this](const char* file, const auto& records, const auto& catalogue) {
        if (records.size() != catalogue.size()) {
            Violation(fmt::format("{} has {} records for {} skins", file, records.size(), catalogue.size()));
            return false;
        }
        int used = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& e = *catalogue[i];
            if (records[i].Index != e.Index || records[i].isUnlocked != e.isUnlocked || records[i].isUsed != e.isUsed) {
                Violation(fmt::format("{} record {} differs from the catalogue in memory", file, i));
                return false;
            }
            if (e.isUsed && !e.isUnlocked) {
                Violation(fmt::format("{} uses skin {} without owning it", file, e.Index));
                return false;
            }
            used += e.isUsed;
        }
        // Exactly one skin is in use per file, except for the cats, which have one per SkinID and
        // are checked below. The comma operator reports the violation and then yields false.
        return used == 1 || std::string(file) == "Skin_Cat" ||
               (Violation(fmt::format("{} has {} skins in use", file, used)), false);
    };
    if (!agree("Skin_Cat", cats, f->_DataCats) || !agree("Skin_Cage", cages, f->_DataCages) ||
        !agree("Skin_Background", backgrounds, f->_DataBackgrounds)) {
        return;
    }
    std::map<int, int> perSkin;
    // Adding 0 for unused skins still creates the entry, so a SkinID with none in use is found
    // too.
    for (const auto& e : f->_DataCats) perSkin[e->SkinID] += e->isUsed;
    for (const auto& [skin, used] : perSkin) {
        if (used != 1) return Violation(fmt::format("{} cat skins of SkinID {} are in use", used, skin));
    }
}

std::string Soak::Report() const {
    const Summary& s = summary_;
    std::string out = fmt::format(
        "soak: {} actions, {} frames ({:.0f} s of game), {} boards built, {} levels won, {} full cages cleared, "
        "highest level {}\n",
        s.actions, s.frames, s.gameSeconds, s.boards, s.wins, s.fullCages, s.highestLevel);
    out += fmt::format("soak: rewarded ads {} watched, {} declined, {} failed to show; {} interstitials; {} shop choices, "
                       "{} skins claimed, {} cat skin swaps seen on the board\n",
                       s.adsWatched, s.adsDeclined, s.adsFailed, s.interstitials, s.shopChoices, s.skinClaims,
                       s.catSwaps);
    out += "soak: actions:";
    for (const auto& [name, n] : s.done) out += fmt::format(" {} {},", name, n);
    // Turns the last comma into the line's end. With no action counted, it replaces the colon
    // instead.
    out.back() = '\n';
    std::size_t growth = 0;
    int tweenGrowth = 0, routineGrowth = 0, revisited = 0;
    for (const auto& [file, first] : s.firstOfLevel) {
        const Sample& big = s.largestOfLevel.at(file);
        if (s.buildsOfLevel.at(file) > 1) ++revisited;
        // The largest sample starts as the first and only grows, so this unsigned difference
        // cannot wrap below zero.
        growth = std::max(growth, big.nodes - first.nodes);
        tweenGrowth = std::max(tweenGrowth, big.tweens - first.tweens);
        routineGrowth = std::max(routineGrowth, big.routines - first.routines);
    }
    out += fmt::format(
        "soak: at board builds: at most {} nodes, {} routines, {} tweens; over the first build of the same level file "
        "(of {} built more than once) at most +{} nodes, +{} routines, +{} tweens\n",
        s.maxNodes, s.maxRoutines, s.maxTweens, revisited, growth, routineGrowth, tweenGrowth);
    return out;
}
