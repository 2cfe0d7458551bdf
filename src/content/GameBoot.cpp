/*
 * Registers the content before instantiating "MainScene" by name; a missing template is logged and
 * returned as null, yet the debug options still start.
 */
#include "content/GameBoot.h"

#include "content/Content.h"
#include "debug/DebugOptions.h"
#include "platform/Platform.h"
#include "screens/GameRewardTarget.h"

engine::Node* GameBoot::Boot(engine::Engine& engine) {
    RegisterContent();
    GameRewardTarget::Install(engine);
    engine::Node* scene = engine::Resources::Instantiate("MainScene");
    if (!scene) engine::Log::Error("The main scene's template \"MainScene\" is missing");
    DebugOptions::OnStartup();
    return scene;
}
