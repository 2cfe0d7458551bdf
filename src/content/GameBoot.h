#pragma once
// Starts the game in an engine: registers the content, installs what paid rewards act on
// and builds the main scene. The executable calls it once its backend and the outside
// services are in place; the tests call it on a headless world.

namespace engine {
class Engine;
class Node;
}  // namespace engine

class GameBoot {
public:
    // The main scene's root.
    static engine::Node* Boot(engine::Engine& engine);
};
