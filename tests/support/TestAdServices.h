#pragma once
// The recording doubles of the three ad services, installed in an engine for a test:
//   auto ads = TestAdServices::Install(world.engine());
//   ads.mediation->FireInitialized();
// (The analytics and attribution doubles live in platform/Analytics.h.)

#include <memory>

#include "support/FakeAdmobService.h"
#include "support/FakeAppOpenAdService.h"
#include "support/FakeMediationService.h"

namespace engine {

class Engine;

class TestAdServices {
public:
    static TestAdServices Install(Engine& engine);

    std::shared_ptr<FakeMediationService> mediation;
    std::shared_ptr<FakeAdmobService> admob;
    std::shared_ptr<FakeAppOpenAdService> appOpen;
};

}  // namespace engine
