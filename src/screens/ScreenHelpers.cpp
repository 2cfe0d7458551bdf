/*
 * Gathers small steps that several screens share. A reward button's request first asks
 * RewardAvailable, then either shows the notice and stops, or runs the caller's callback and
 * passes on to RequestRewarded.
 */
#include "screens/ScreenHelpers.h"

#include "ads/AdManager.h"
#include "ads/AdRewardTarget.h"
#include "progress/Facade.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_PopupText.h"

namespace screen {

void Click() { SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::CLICK, true); }

::PlayerData* Player() { return Facade::Instance()->PlayerData; }

int Level() {
    const ::PlayerData* p = Facade::HasInstance() ? Facade::Instance()->PlayerData : nullptr;
    return p ? p->CurrentLevel() : 1;
}

void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->node()->SetActive(shown);
}

bool RewardAvailable() {
    // Asked before the ad manager, so an ad-free player counts as ready even when no manager
    // exists.
    if (AdRewardTarget::IsAdFree()) return true;
    return AdManager::HasInstance() && AdManager::Instance()->IsRewardReady();
}

void ShowNoVideoNotice(engine::Button* at) {
    if (!at || !UIManager::HasInstance()) return;
    if (pfb_PopupText* layer = UIManager::Instance()->pfb_PopupText) layer->ShowText(at->node());
}

void RequestRewarded(ADRewardConfig type) {
    if (AdManager::HasInstance()) {
        // The result handed to the callback is ignored, so callers of this function do not learn
        // how the advertisement ended.
        AdManager::Instance()->ShowRewardedAd(type, [](bool) {});
    } else if (AdRewardTarget::IsAdFree()) {
        AdRewardTarget::Grant(type);
    }
}

bool RequestRewardedOrNotice(ADRewardConfig type, engine::Button* at, const std::function<void()>& asking) {
    if (!RewardAvailable()) {
        ShowNoVideoNotice(at);
        return false;
    }
    // Runs before the request, so it has happened even if the advertisement then fails to show.
    if (asking) asking();
    RequestRewarded(type);
    return true;
}

}  // namespace screen
