/*
 * Creates one fake of each ad service and registers it with the engine, returning shared handles
 * so a test drives the same objects the engine uses.
 */
#include "support/TestAdServices.h"

#include "platform/Engine.h"

namespace engine {

TestAdServices TestAdServices::Install(Engine& engine) {
    TestAdServices t;
    t.mediation = std::make_shared<FakeMediationService>();
    t.admob = std::make_shared<FakeAdmobService>();
    t.appOpen = std::make_shared<FakeAppOpenAdService>();
    engine.services().Set<MediationService>(t.mediation);
    engine.services().Set<AdmobService>(t.admob);
    engine.services().Set<AppOpenAdService>(t.appOpen);
    return t;
}

}  // namespace engine
