// The game's start-up, called by the executable once its backend and services are set.
#include "content/GameBoot.h"
#include "platform/Platform.h"

void CatteryGameBoot(engine::Engine& engine) { GameBoot::Boot(engine); }
