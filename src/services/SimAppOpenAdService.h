#pragma once
// Desktop simulator of the app-open ads service: loads fill, fail or hang as the settings
// say; a loaded ad shows as an overlay that can be left at once. Any unit identifier of the
// right form is accepted.

#include <memory>

#include "services/AppOpenAdService.h"
#include "services/SimAdNetwork.h"

namespace engine {

class SimAppOpenAdService : public AppOpenAdService {
public:
    explicit SimAppOpenAdService(std::shared_ptr<SimAdNetwork> network);
    void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
              LoadCallback callback) override;

private:
    std::shared_ptr<SimAdNetwork> network_;
};

}  // namespace engine
