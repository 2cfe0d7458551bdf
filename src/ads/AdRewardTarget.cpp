/*
 * Pays out rewards and answers whether the player is ad-free, even with no game screen to ask.
 * Grant finds the installed target through the current engine's services and turns one reward type
 * into calls on it. The ad-free answer comes from the build first, then the target, then the
 * stored preference.
 */
#include "ads/AdRewardTarget.h"

#include <string>

#include "platform/Platform.h"
#include "services/NoAdNetwork.h"

namespace {
const std::string kRemoveAds = "RemoveAds";

std::string NameOf(ADRewardConfig type) {
    // A negative value wraps to a huge size_t, so the one bound check sends every unnamed value to
    // the numeric fallback.
    auto i = static_cast<std::size_t>(type);
    const auto& names = EnumTraits<ADRewardConfig>::names;
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(type));
}
}  // namespace

bool AdRewardTarget::IsRemoveAds() const { return engine::Prefs::GetInt(kRemoveAds) == 1; }

AdRewardTarget* AdRewardTarget::Current() { return engine::Engine::Current().services().Get<AdRewardTarget>(); }

bool AdRewardTarget::HasAdNetwork() { return !engine::Engine::Current().services().Get<engine::NoAdNetwork>(); }

bool AdRewardTarget::IsAdFree() {
    if (!HasAdNetwork()) return true;
    if (AdRewardTarget* t = Current()) return t->IsRemoveAds();
    return engine::Prefs::GetInt(kRemoveAds) == 1;
}

void AdRewardTarget::Grant(ADRewardConfig type) {
    // Leaves before the target lookup, so DEFAULT logs no warning even with no target installed.
    if (type == ADRewardConfig::DEFAULT) return;
    AdRewardTarget* t = Current();
    if (!t) {
        engine::Log::Warning("Ads: no reward target to grant " + NameOf(type) + " to");
        return;
    }
    switch (type) {
        case ADRewardConfig::R_ADD_CAGE: t->AddCage(); break;
        case ADRewardConfig::R_UNDO:
            t->AddUndo(2);
            t->UpdateUIUndo();
            break;
        case ADRewardConfig::R_SKIP: t->SkipLevel(); break;
        case ADRewardConfig::R_SKIN: t->ClaimSkin(); break;
        case ADRewardConfig::R_UNDOX3:
            t->AddUndo(3);
            t->UpdateUIUndo();
            t->SkipLevel();
            break;
        case ADRewardConfig::DEFAULT: break;
    }
}
