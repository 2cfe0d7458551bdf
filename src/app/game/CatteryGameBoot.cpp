// The game's start-up, called by the executable once its backend and services are set, and
// what of it can begin before (the sounds are made while the window opens).
#include "content/GameBoot.h"
#include "content/audio/SoundLibrary.h"
#include "platform/Platform.h"

void CatteryGamePrepare(bool sound) { SoundLibrary::Prepare(sound); }

void CatteryGameBoot(engine::Engine& engine) { GameBoot::Boot(engine); }
