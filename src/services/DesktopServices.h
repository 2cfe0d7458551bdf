#pragma once
// Installs the desktop simulators of the five outside services (mediation, AdMob ads,
// app-open ads, analytics, attribution) in an engine's service locator. The game executable
// calls this at boot:
//   DesktopServices::Install(engine, AdSimSettings::FromArgs(argc, argv));

#include "services/AdSimSettings.h"

namespace engine {

class Engine;

class DesktopServices {
public:
    static void Install(Engine& engine, const AdSimSettings& settings);
};

}  // namespace engine
