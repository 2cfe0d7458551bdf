/*
 * Passes each reward on to the screen or data that carries it out, looked up at the moment of the
 * call. When that target is absent the reward is dropped, and only a skin claim logs a warning.
 * Install registers the object with the engine's services.
 */
#include "screens/GameRewardTarget.h"

#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

namespace {
pfb_GamePlay* Game() { return UIManager::HasInstance() ? UIManager::Instance()->pfb_GamePlay : nullptr; }
}  // namespace

void GameRewardTarget::AddCage() {
    if (pfb_GamePlay* g = Game()) g->AddCage();
}

void GameRewardTarget::AddUndo(int count) {
    // Changes the count alone; the game screen is refreshed separately through UpdateUIUndo.
    if (::PlayerData* p = Facade::Instance()->PlayerData) p->NumberUndo(p->NumberUndo() + count);
}

void GameRewardTarget::UpdateUIUndo() {
    if (pfb_GamePlay* g = Game()) g->UpdateUIUndo();
}

void GameRewardTarget::SkipLevel() {
    if (pfb_GamePlay* g = Game()) g->SkipLevel();
}

void GameRewardTarget::ClaimSkin() {
    if (!UIManager::HasInstance() || !UIManager::Instance()->pfb_Shop) {
        engine::Log::Warning("Ads: a skin reward arrived, but there is no shop to claim it");
        return;
    }
    UIManager::Instance()->pfb_Shop->ClaimSkin();
}

bool GameRewardTarget::IsShopVisible() const {
    if (!UIManager::HasInstance()) return false;
    pfb_Shop* shop = UIManager::Instance()->pfb_Shop;
    return shop && shop->IsShown();
}

bool GameRewardTarget::IsRemoveAds() const {
    // Only the value 1 counts as ads removed; without player data the base class answers.
    if (Facade::HasInstance() && Facade::Instance()->PlayerData) return Facade::Instance()->PlayerData->RemoveAds() == 1;
    return AdRewardTarget::IsRemoveAds();
}

std::shared_ptr<GameRewardTarget> GameRewardTarget::Install(engine::Engine& engine) {
    auto t = std::make_shared<GameRewardTarget>();
    // Registered under the base type, which is the key for looking it up.
    engine.services().Set<AdRewardTarget>(t);
    return t;
}
