#pragma once
// One cage: four seats in a row from the closed end (seat 0) to the open end (seat 3). Cats
// are picked from the open end and dropped into the lowest empty seats, so a cage is a
// stack whose top is its highest occupied seat. Every query reads the seats' caches only.

#include <cstdint>
#include <vector>

#include "board/BoardRules.h"
#include "board/CatController.h"
#include "board/Handed.h"
#include "board/StandPos.h"
#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CageController;
class CustomButton;

// What a cage tells the move engine that plays it. Each cage is handed one when it is made
// (the board builder's move engine); a cage without one ignores presses.
class CagePlayer {
public:
    virtual ~CagePlayer() = default;
    virtual void OnCagePressed(CageController& cage) = 0;
    // Its full-cage effect has begun: nothing goes into it or back out of it until it clears.
    virtual void OnCageFilled(CageController& cage) = 0;
    // Its cats leave now.
    virtual void OnCageLeaving(CageController& cage) = 0;
    // It counts as empty now (its seats need refreshing).
    virtual void OnCageCleared(CageController& cage) = 0;
};

class CageController : public engine::Component, public LandingSpot {
public:
    static constexpr float kFullCageLeaveAt = 1.5f;    // seconds after the cage filled
    static constexpr float kFullCageRefreshAt = 3.0f;
    static constexpr float kLeaveStagger = 0.05f;
    static constexpr float kPlatformDrop = 15.f;
    static constexpr float kPlatformBumpTime = 0.3f;

    std::int32_t Index = 0;
    StandPosList StandPositionLists;  // element i is seat i
    CustomButton* btnCage = nullptr;
    engine::Node* TouchZone = nullptr;  // the tap area of btnCage
    engine::Image* platform = nullptr;
    engine::Vec3 PlatformInitialPos;
    engine::Node* DecorZone = nullptr;
    float timeCallAnim = 0;  // take-off stagger of the move in progress
    StandPosList listStandPos;

    void Start() override;
    // The move engine this cage reports to (none once that engine is gone).
    void SetPlayer(CagePlayer* player) { player_.Set(player); }
    CagePlayer* Player() const { return player_.Get(); }

    // The seats' cached kinds as the rules read them: 0 for an empty seat (a missing seat
    // counts as empty), the kind's number + 1 otherwise.
    board_rules::CageSeats Seats() const;
    static std::uint8_t SeatKind(::TYPE_CAT kind) {
        return kind == ::TYPE_CAT::NULL_ ? 0 : static_cast<std::uint8_t>(ToInt(kind) + 1);
    }

    bool IsEmptyCage() const;
    bool CheckFullCage() const;
    bool IsShortCage() const { return !CheckFullCage(); }
    bool IsFullCats() const;
    bool CheckDoingAnim() const;
    StandPos* GetEmptyPos() const;
    bool IsOwnedTheCat(const CatController* _cat) const;
    std::vector<::TYPE_CAT> GetTypeCats() const;

    // The run at the open end, top first, into the cage's own list; no outline change.
    const StandPosList& DetermineTheSameCats();
    // The run into one of the move engine's lists: the list's old cats lose their outline,
    // and the cats of `picked` (the engine's picked run, which may be `list`) gain it.
    void DetermineTheSameCats(StandPosList& list, const StandPosList& picked);

    void SetPlatform(engine::Sprite spr);
    engine::Image* GetPlatform() const { return platform; }
    void DoAnimPlatform();
    void OnCatLanded() override { DoAnimPlatform(); }
    void DoActionFullCats();
    // From the start of its full-cage effect until the effect's refresh, the cage keeps its
    // seats as they were (full of one kind), while its cats leave one by one.
    bool IsClearing() const { return clearing_; }
    void onClickCage();

private:
    void CollectRun(StandPosList& out) const;
    void LeaveNow();
    bool clearing_ = false;
    Handed<CagePlayer> player_;
};
