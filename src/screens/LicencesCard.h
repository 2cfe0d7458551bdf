#pragma once
// The Licences card, opened from the settings: the game's licence, the font's and the
// third-party notices, one after the other in a scrollable list of lines. The texts are
// wrapped here to the card's width (by the typeface's own advance widths, so every backend
// shows the same lines) and only the lines in view have widgets: a fixed set of line widgets
// is moved and refilled as the list scrolls. A drag, the mouse wheel and the two page buttons
// scroll it; it opens at the top each time.

#include <string>
#include <string_view>
#include <vector>

#include "screens/UIBehavior.h"

class LicencesCard : public UIBehavior, public engine::IDragHandler, public engine::IScrollHandler {
public:
    static constexpr float kOpenTime = 0.3f;
    static constexpr float kWheelLines = 3;  // lines a step of the wheel scrolls

    struct Line {
        std::string text;
        bool heading = false;
    };
    struct Document {
        std::string title;
        std::string text;
    };

    // The text's lines at most `width` canvas units wide in the regular face at `fontSize`:
    // paragraphs (split at blank lines, at indented lines and at list items) are reflowed
    // word by word; a word wider than the line is cut.
    static std::vector<std::string> Wrap(std::string_view text, float width, float fontSize);
    // The width of a line in canvas units, from Quicksand Medium's advance widths.
    static float LineWidth(std::string_view line, float fontSize);

    // Set by the template.
    engine::Node* Container = nullptr;  // the panel, popped open on showing
    engine::Node* Viewport = nullptr;   // the masked area the lines scroll in
    std::vector<engine::Text*> LineWidgets;  // enough to fill the viewport and one more
    engine::Image* Thumb = nullptr;          // the scroll bar's thumb, on its track
    float trackHeight = 0;
    engine::Button* btnUp = nullptr;
    engine::Button* btnDown = nullptr;
    engine::Button* btnClose = nullptr;
    float lineHeight = 44;
    float fontSize = 30;

    // The documents, wrapped to the viewport's width (less a margin) at `fontSize`.
    void SetDocuments(const std::vector<Document>& docs);
    const std::vector<Line>& lines() const { return lines_; }

    float scroll() const { return scroll_; }
    float maxScroll() const;
    void ScrollTo(float units);  // clamped to [0, maxScroll]
    void ScrollPage(int direction);  // a viewport less one line, down when positive
    // The index of the first line a widget shows (the topmost, maybe cut by the mask).
    std::size_t firstShown() const;

    void Start() override;
    void OnShown() override;
    void ActiveNormalPopup(bool active) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnScroll(engine::PointerEvent& e, engine::Vec2 delta) override;

private:
    float ViewHeight() const;
    void Place();

    std::vector<Line> lines_;
    float scroll_ = 0;
};
