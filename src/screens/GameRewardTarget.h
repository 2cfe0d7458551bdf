#pragma once
// What a paid reward does to the game: the extra cage and the skip act on the game screen,
// undos on the player data, a skin on the shop.

#include <memory>

#include "ads/AdRewardTarget.h"

namespace engine {
class Engine;
}

class GameRewardTarget : public AdRewardTarget {
public:
    void AddCage() override;
    void AddUndo(int count) override;
    void UpdateUIUndo() override;
    void SkipLevel() override;
    void ClaimSkin() override;
    bool IsShopVisible() const override;
    bool IsRemoveAds() const override;

    static std::shared_ptr<GameRewardTarget> Install(engine::Engine& engine);
};
