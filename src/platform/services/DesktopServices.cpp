#include "platform/services/DesktopServices.h"

#include <memory>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/services/SimAdmobService.h"
#include "platform/services/SimAnalytics.h"
#include "platform/services/SimAppOpenAdService.h"
#include "platform/services/SimAttribution.h"
#include "platform/services/SimMediationService.h"

namespace engine {

void DesktopServices::Install(Engine& engine, const AdSimSettings& settings) {
    // One network serves all three ad services, so the same settings govern them all.
    auto network = std::make_shared<SimAdNetwork>(engine, settings);
    auto& services = engine.services();
    services.Set<MediationService>(std::make_shared<SimMediationService>(network));
    services.Set<AdmobService>(std::make_shared<SimAdmobService>(network));
    services.Set<AppOpenAdService>(std::make_shared<SimAppOpenAdService>(network));
    // Analytics and attribution are given the same log object, so their events go to one file in
    // the persistent directory.
    auto file = std::make_shared<EventLogFile>(Files::Join(engine.config().persistentDir, SimAnalytics::kFileName));
    services.Set<AnalyticsService>(std::make_shared<SimAnalytics>(engine, file));
    services.Set<AttributionService>(std::make_shared<SimAttribution>(engine, file));
    const char* mode = settings.mode == AdSimSettings::Mode::Off    ? "off"
                       : settings.mode == AdSimSettings::Mode::Fail ? "fail"
                                                                    : "sim";
    Log::Info(fmt::format("Ads: desktop simulator, mode {}, fill {:g}, load delay {:g} s", mode, settings.fillRate,
                          settings.loadDelay));
}

}  // namespace engine
