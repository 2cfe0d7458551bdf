#pragma once
// What every screen does the same way: the click sound, the player's data and level, and
// the rewarded-or-notice request of the reward buttons (game screen, shop, tile, result).

#include <functional>

#include "ads/ADRewardConfig.h"
#include "platform/Platform.h"

class PlayerData;

namespace screen {

void Click();            // the button click sound
::PlayerData* Player();  // the run's player data (null before the start-up made it)
int Level();             // the current level, 1 while there is no player data

// Shows or hides a widget's node; null is left alone.
void SetShown(engine::Component* widget, bool shown);

// A reward can be had: an ad is ready, or the player is ad-free (paid without one).
bool RewardAvailable();
// The "no video" notice, floating up from the button pressed.
void ShowNoVideoNotice(engine::Button* at);
// Asks the ad manager for a rewarded advertisement of `type`, asked even when none is ready
// (it then logs the attempt and loads one). With no ad manager an ad-free player is paid.
void RequestRewarded(ADRewardConfig type);
// When a reward can be had, `asking` runs (the screen's analytics) and the advertisement is
// requested; else the notice shows at `at`. True when it was requested.
bool RequestRewardedOrNotice(ADRewardConfig type, engine::Button* at, const std::function<void()>& asking = {});

}  // namespace screen
