/*
 * Rebuilds the options window from the panel's entries on each Draw, and records its rectangle and
 * keyboard focus in static members that Covers and Focused answer from. Values are read through an
 * entry's getter into a local copy, edited there by ImGui and handed straight to the setter, so no
 * option value is kept here.
 */
#include "render/DebugPanelView.h"

#include <imgui.h>

#include <cstring>
#include <string>

#include "platform/DebugPanel.h"

namespace engine {

bool DebugPanelView::Draw(DebugPanel& panel) {
    bool open = true;
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 420), ImGuiCond_FirstUseEver);
    const bool shown = ImGui::Begin("Debug options (F1)", &open);
    // Collapsed or not, the window's own area is the panel's.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    x_ = pos.x, y_ = pos.y, w_ = size.x, h_ = size.y;
    focused_ = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    // ImGui wants End after every Begin, even one that returned false, so each early return closes
    // the window first.
    if (!shown) {
        ImGui::End();
        return open;
    }
    auto groups = panel.Groups();
    if (groups.empty()) ImGui::TextDisabled("No options registered.");
    // Runs on across groups, so entries that share a name still get different ImGui ids.
    int id = 0;
    for (const auto& g : groups) {
        if (!ImGui::CollapsingHeader(g.label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (const DebugPanel::Entry* e : g.entries) {
            ImGui::PushID(id++);
            bool acted = false;
            switch (e->kind) {
                case DebugPanel::Kind::Integer: {
                    int v = e->getInt ? e->getInt() : 0;
                    if (ImGui::InputInt(e->name.c_str(), &v) && e->setInt) e->setInt(v);
                    break;
                }
                case DebugPanel::Kind::Text: {
                    // Zero-filled and copied one byte short: text of 255 bytes or more is cut at
                    // 255 and still ends in a null, which strncpy alone would not add.
                    char buf[256] = {};
                    std::string v = e->getText ? e->getText() : std::string();
                    std::strncpy(buf, v.c_str(), sizeof buf - 1);
                    if (ImGui::InputText(e->name.c_str(), buf, sizeof buf) && e->setText) e->setText(buf);
                    break;
                }
                case DebugPanel::Kind::Boolean: {
                    bool v = e->getBool && e->getBool();
                    if (ImGui::Checkbox(e->name.c_str(), &v) && e->setBool) e->setBool(v);
                    break;
                }
                case DebugPanel::Kind::Operation:
                    if (ImGui::Button(e->name.c_str(), ImVec2(-1, 0)) && e->invoke) {
                        auto fn = e->invoke;  // the call may replace the entry
                        fn();
                        acted = true;
                    }
                    break;
            }
            // Popped before the early return below, to keep ImGui's id stack balanced.
            ImGui::PopID();
            // An operation may have re-registered the options: the entry list is stale.
            if (acted) {
                ImGui::End();
                return open;
            }
        }
    }
    ImGui::End();
    return open;
}

// The right and bottom edges are excluded: a window at x 12, 340 wide, covers 12 up to but not
// including 352. With the zero size set by Forget no point passes.
bool DebugPanelView::Covers(float x, float y) { return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_; }

bool DebugPanelView::Focused() { return focused_; }

void DebugPanelView::Forget() {
    w_ = h_ = 0;
    focused_ = false;
}

}  // namespace engine
