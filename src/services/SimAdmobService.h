#pragma once
// Desktop simulator of the AdMob ads service: banner strips and full-screen overlays, with
// loads that fill, fail or hang as the settings say. Any unit identifier of the right form
// is accepted.

#include <memory>

#include "services/AdmobService.h"
#include "services/SimAdNetwork.h"

namespace engine {

class SimAdmobService : public AdmobService {
public:
    static constexpr float kInitSeconds = 0.2f;

    explicit SimAdmobService(std::shared_ptr<SimAdNetwork> network);

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

private:
    std::shared_ptr<SimAdNetwork> network_;
};

}  // namespace engine
