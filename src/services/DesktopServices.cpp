/*
 * Fills the engine's service locator at boot. Analytics and attribution are installed in every
 * mode; the ad side is either a lone NoAdNetwork marker or three simulators built on one shared
 * network.
 */
#include "services/DesktopServices.h"

#include <memory>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "services/NoAdNetwork.h"
#include "services/SimAdmobService.h"
#include "services/SimAnalytics.h"
#include "services/SimAppOpenAdService.h"
#include "services/SimAttribution.h"
#include "services/SimMediationService.h"

namespace engine {

void DesktopServices::Install(Engine& engine, const AdSimSettings& settings) {
    auto& services = engine.services();
    // Both services write through one EventLogFile, so its size count covers the lines of both and
    // a rotation by one cannot leave the other on a replaced file.
    auto file = std::make_shared<EventLogFile>(Files::Join(engine.config().persistentDir, SimAnalytics::kFileName));
    services.Set<AnalyticsService>(std::make_shared<SimAnalytics>(engine, file));
    services.Set<AttributionService>(std::make_shared<SimAttribution>(engine, file));
    if (settings.mode == AdSimSettings::Mode::None) {
        services.Set<NoAdNetwork>(std::make_shared<NoAdNetwork>());
        Log::Info("Ads: no ad network; every reward is paid at once");
        return;
    }
    // Must be held by a shared_ptr, since SimAdNetwork::Post calls weak_from_this. Sharing it also
    // gives the simulators one random sequence and one pause flag.
    auto network = std::make_shared<SimAdNetwork>(engine, settings);
    services.Set<MediationService>(std::make_shared<SimMediationService>(network));
    services.Set<AdmobService>(std::make_shared<SimAdmobService>(network));
    services.Set<AppOpenAdService>(std::make_shared<SimAppOpenAdService>(network));
    Log::Info(fmt::format("Ads: desktop simulator, mode {}, fill {:g}, load delay {:g} s",
                          AdSimSettings::NameOf(settings.mode), settings.fillRate, settings.loadDelay));
}

}  // namespace engine
