#pragma once
// What the ad managers act on when a reward pays out: the game screen, the shop and the
// player data, behind one narrow interface so the reward table stays in one place. The game
// installs its implementation in the engine's services (Set<AdRewardTarget>).

#include "ads/ADRewardConfig.h"

class AdRewardTarget {
public:
    virtual ~AdRewardTarget() = default;

    virtual void AddCage() = 0;            // one extra cage on the board
    virtual void AddUndo(int count) = 0;   // NumberUndo + count
    virtual void UpdateUIUndo() = 0;       // refresh the game screen's undo counter
    virtual void SkipLevel() = 0;          // CurrentLevel + 1 and the next board
    virtual void ClaimSkin() = 0;          // the shop's chosen skin becomes the player's
    virtual bool IsShopVisible() const = 0;
    // The ad-free flag: "RemoveAds" == 1 in the preference store.
    virtual bool IsRemoveAds() const;

    // The installed target, or null.
    static AdRewardTarget* Current();
    // Ad-free player? Read from the preference store when no target is installed; every
    // player is, in a build with no ad network.
    static bool IsAdFree();
    // Whether the build has an ad network at all. Without one no rewarded offer plays an
    // advertisement, so none wears the advertisement mark.
    static bool HasAdNetwork();
    // Grants what `type` stands for, at once.
    static void Grant(ADRewardConfig type);
};
