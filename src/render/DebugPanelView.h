#pragma once
// Draws the debug-options panel with Dear ImGui (inside an ImGui frame).

namespace engine {

class DebugPanel;

class DebugPanelView {
public:
    // One window listing the groups; returns false when the user closed it.
    static bool Draw(DebugPanel& panel);
    // Where the window was last drawn (window points) and whether it has the keyboard, so
    // that input meant for the panel is kept from the game beneath it.
    static bool Covers(float x, float y);
    static bool Focused();
    static void Forget();  // the panel is hidden: it covers nothing

private:
    static inline float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    static inline bool focused_ = false;
};

}  // namespace engine
