#pragma once
// A reward target that records what the ad managers grant, in order ("AddCage",
// "AddUndo 2", "UpdateUIUndo", "SkipLevel", "ClaimSkin"). The ad-free flag comes from the
// preference store, as the game's own target reads it.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdRewardTarget.h"
#include "platform/Platform.h"

class RecordingRewardTarget : public AdRewardTarget {
public:
    void AddCage() override { calls.push_back("AddCage"); }
    void AddUndo(int count) override { calls.push_back("AddUndo " + std::to_string(count)); }
    void UpdateUIUndo() override { calls.push_back("UpdateUIUndo"); }
    void SkipLevel() override { calls.push_back("SkipLevel"); }
    void ClaimSkin() override { calls.push_back("ClaimSkin"); }
    bool IsShopVisible() const override { return shopVisible; }

    static std::shared_ptr<RecordingRewardTarget> Install(engine::Engine& engine) {
        auto t = std::make_shared<RecordingRewardTarget>();
        engine.services().Set<AdRewardTarget>(t);
        return t;
    }

    std::vector<std::string> calls;
    bool shopVisible = false;
};
