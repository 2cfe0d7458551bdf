#pragma once
// Draws the debug-options panel with Dear ImGui (inside an ImGui frame).

namespace engine {

class DebugPanel;

class DebugPanelView {
public:
    // One window listing the groups; returns false when the user closed it.
    static bool Draw(DebugPanel& panel);
};

}  // namespace engine
