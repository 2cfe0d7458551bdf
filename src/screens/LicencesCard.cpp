/*
 * Turns licence texts into lines that fit the viewport and scrolls through them with a small set
 * of reused text widgets. SetDocuments breaks the texts up through Wrap, Reflow and LineWidth and
 * stores the lines. Buttons, drag, wheel and opening go through ScrollTo, which clamps scroll_ and
 * calls Place to fill and position the widgets and the thumb. Widths come from a table, so
 * wrapping needs no drawn text.
 */
#include "screens/LicencesCard.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "screens/ScreenHelpers.h"

namespace Tweens = engine::Tweens;

namespace {

// Quicksand Medium's advance widths of the printable ASCII characters (32 to 126), in
// thousandths of the font size; anything else is taken as a wide letter.
constexpr short kAdvance[95] = {
    277, 233, 410, 677, 582, 799, 697, 204, 364, 364, 341, 571, 241, 394, 221, 549, 606, 351, 549, 521,
    645, 567, 543, 548, 578, 550, 237, 254, 524, 562, 527, 510, 967, 642, 653, 638, 717, 570, 564, 695,
    719, 265, 560, 663, 550, 822, 732, 762, 600, 763, 680, 582, 617, 708, 672, 953, 634, 581, 646, 403,
    549, 403, 576, 688, 245, 614, 614, 514, 614, 570, 390, 627, 579, 227, 261, 555, 253, 918, 589, 606,
    614, 614, 413, 477, 380, 580, 548, 761, 486, 579, 482, 412, 230, 412, 508};
constexpr int kOtherAdvance = 720;
constexpr const char* kIndent = "  ";

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A rule under a heading ("-----"): kept as it stands, on a line of its own.
bool IsRule(std::string_view s) {
    return s.size() >= 3 && s.find_first_not_of("-=*_") == std::string_view::npos;
}

// A heading in capitals ("PREAMBLE", "PERMISSION & CONDITIONS"): a line of its own.
bool IsHeading(std::string_view s) {
    // Measured in bytes. Three capitals are enough, so "MIT" counts, while digits and signs are
    // neither for nor against.
    if (s.size() > 32) return false;
    int letters = 0;
    for (unsigned char c : s) {
        if (std::islower(c)) return false;
        letters += std::isupper(c) != 0;
    }
    return letters >= 3;
}

// A list item ("1. ", "2) ", "- ", "(a) "), which starts a paragraph of its own.
bool IsListItem(std::string_view s) {
    if (s.empty()) return false;
    if ((s[0] == '-' || s[0] == '*') && s.size() > 1 && s[1] == ' ') return true;
    std::size_t i = 0;
    if (s[0] == '(') {
        i = s.find(')');
        // The closing bracket may stand at index 4 at most: "(iii) " passes, "(note) " does not.
        return i != std::string_view::npos && i <= 4 && i + 1 < s.size() && s[i + 1] == ' ';
    }
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i > 0 && i + 1 < s.size() && (s[i] == '.' || s[i] == ')') && s[i + 1] == ' ';
}

// The longest start of `word` (whole UTF-8 characters) that fits `width`, at least one character.
std::size_t FittingPrefix(std::string_view word, float width, float fontSize) {
    std::size_t cut = 0;
    for (std::size_t i = 1; i <= word.size(); ++i) {
        // Byte i continues a character, so cutting before it would split one.
        if (i < word.size() && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) continue;
        if (LicencesCard::LineWidth(word.substr(0, i), fontSize) > width) break;
        cut = i;
    }
    // Even a character wider than the room is taken, or the loop in Reflow would never shorten the
    // word.
    if (cut == 0) {
        cut = 1;
        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
    }
    return cut;
}

void Reflow(const std::string& paragraph, bool indented, float width, float fontSize, std::vector<std::string>& out) {
    const std::string indent = indented ? kIndent : "";
    std::string line;
    auto flush = [&] {
        if (!line.empty()) out.push_back(indent + line);
        line.clear();
    };
    const float room = width - LicencesCard::LineWidth(indent, fontSize);
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const std::size_t start = paragraph.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        std::string_view word = std::string_view(paragraph).substr(start, end - start);
        pos = end;
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (LicencesCard::LineWidth(candidate, fontSize) <= room) {
            line = candidate;
            continue;
        }
        flush();
        // A word wider than a whole line is cut into pieces, and its last piece stays open so that
        // the next word can join it.
        while (LicencesCard::LineWidth(word, fontSize) > room) {
            const std::size_t cut = FittingPrefix(word, room, fontSize);
            out.push_back(indent + std::string(word.substr(0, cut)));
            word.remove_prefix(cut);
        }
        line = std::string(word);
    }
    flush();
}

}  // namespace

// At size 20, "AB" is (642 + 653) * 20 / 1000 = 25.9 wide. Continuation bytes add nothing, so a
// two-byte letter counts once, as 720.
float LicencesCard::LineWidth(std::string_view line, float fontSize) {
    int total = 0;
    for (unsigned char c : line) {
        if (c == '\t') {
            total += 4 * kAdvance[0];
        } else if (c >= 32 && c < 127) {
            total += kAdvance[c - 32];
        } else if (c >= 0xC0) {
            total += kOtherAdvance;  // the first byte of a character beyond ASCII
        }
    }
    return static_cast<float>(total) * fontSize / 1000.f;
}

// Joins the source's own line breaks into paragraphs before fitting them, so text already broken
// at another width reflows. Several blank lines shrink to one, and those at either end vanish.
std::vector<std::string> LicencesCard::Wrap(std::string_view text, float width, float fontSize) {
    std::vector<std::string> out;
    std::string paragraph;
    bool indented = false;
    bool gap = false;  // a blank line is owed before the next paragraph
    std::size_t indent = 0;  // of the line before
    auto flush = [&] {
        if (paragraph.empty()) return;
        if (gap && !out.empty()) out.emplace_back();
        gap = false;
        Reflow(paragraph, indented, width, fontSize, out);
        paragraph.clear();
    };
    std::size_t pos = 0;
    // The <= gives the text after the last newline its turn, even when empty; pos then moves past
    // the size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (IsBlank(line)) {
            flush();
            gap = true;
            continue;
        }
        if (IsRule(line)) {
            flush();
            std::string rule(line);
            while (LineWidth(rule, fontSize) > width) rule.pop_back();
            out.push_back(rule);
            continue;
        }
        // A list item, or a line indented deeper than the one before, starts a paragraph.
        const std::size_t first = line.find_first_not_of(" \t");
        // With indents 0, 3, 3 the second line opens a paragraph and the third joins it. A blank
        // line leaves indent as it was.
        if (IsListItem(line.substr(first)) || first > indent) flush();
        indent = first;
        // Capitals inside a running paragraph are joined as text; a heading is seen only at a
        // paragraph's start.
        if (paragraph.empty() && IsHeading(line.substr(first))) {
            paragraph = std::string(line.substr(first));
            indented = first > 0;
            flush();
            continue;
        }
        if (paragraph.empty()) {
            indented = first > 0;
            paragraph = std::string(line.substr(first));
        } else {
            paragraph += " " + std::string(line.substr(first));
        }
    }
    flush();
    return out;
}

void LicencesCard::SetDocuments(const std::vector<Document>& docs) {
    lines_.clear();
    const float width = Viewport ? Viewport->size().x - 20 : 800;
    for (const Document& d : docs) {
        if (!lines_.empty()) {
            lines_.push_back({});
            lines_.push_back({});
        }
        lines_.push_back({d.title, true});
        lines_.push_back({});
        for (std::string& l : Wrap(d.text, width, fontSize)) lines_.push_back({std::move(l), false});
    }
    ScrollTo(0);
}

float LicencesCard::ViewHeight() const { return Viewport ? Viewport->size().y : 0; }

float LicencesCard::maxScroll() const {
    return std::max(0.f, static_cast<float>(lines_.size()) * lineHeight - ViewHeight());
}

void LicencesCard::ScrollTo(float units) {
    scroll_ = std::clamp(units, 0.f, maxScroll());
    Place();
}

void LicencesCard::ScrollPage(int direction) {
    // One line stays in view from page to page: a view of 1000 with lines of 40 moves by 960.
    const float page = std::max(lineHeight, ViewHeight() - lineHeight);
    ScrollTo(scroll_ + page * static_cast<float>(direction));
}

std::size_t LicencesCard::firstShown() const { return static_cast<std::size_t>(std::floor(scroll_ / lineHeight)); }

void LicencesCard::Place() {
    const float top = ViewHeight() / 2;
    const std::size_t first = firstShown();
    // Widget k shows line first + k. Lines of 40 in a view of 1000 need 26 widgets, as a line
    // partly scrolled off the top leaves another partly shown at the bottom.
    for (std::size_t k = 0; k < LineWidgets.size(); ++k) {
        engine::Text* t = LineWidgets[k];
        const std::size_t index = first + k;
        const bool shown = index < lines_.size();
        t->node()->SetActive(shown);
        if (!shown) continue;
        t->text = lines_[index].text;
        t->bold = lines_[index].heading;
        const float y = top - lineHeight / 2 - static_cast<float>(index) * lineHeight + scroll_;
        t->node()->SetLocalPosition({t->node()->localPosition().x, y, 0});
    }
    const float max = maxScroll();
    if (Thumb) {
        const float total = static_cast<float>(lines_.size()) * lineHeight;
        // Track 900, view 1000 and total 4000 give a thumb of 225. trackHeight has to be at least
        // 60, as clamp needs ordered bounds.
        const float h = total > 0 ? std::clamp(trackHeight * ViewHeight() / total, 60.f, trackHeight) : trackHeight;
        const float at = max > 0 ? scroll_ / max : 0;
        Thumb->node()->SetSize({Thumb->node()->size().x, h});
        Thumb->node()->SetLocalPosition({0, trackHeight / 2 - h / 2 - (trackHeight - h) * at, 0});
    }
    if (btnUp) btnUp->interactable = scroll_ > 0;
    // scroll_ was clamped to this same maximum, so at the end the two are equal and the button
    // goes off.
    if (btnDown) btnDown->interactable = scroll_ < max;
}

void LicencesCard::Start() {
    auto wire = [](engine::Button* b, auto action) {
        if (!b) return;
        b->onClick.AddListener(action);
        b->onClick.AddListener([] { screen::Click(); });
    };
    wire(btnUp, [this] { ScrollPage(-1); });
    wire(btnDown, [this] { ScrollPage(1); });
    // Left out of wire: ActiveNormalPopup makes the click itself.
    if (btnClose) btnClose->onClick.AddListener([this] { ActiveNormalPopup(false); });
}

void LicencesCard::OnShown() {
    UIBehavior::OnShown();
    ScrollTo(0);
    if (!Container) return;
    // Reopening during the opening animation would otherwise leave two tweens on the same scale.
    Tweens::Kill(Container);
    Container->SetLocalScale({0, 0, 0});
    Tweens::Scale(Container, 1.f, kOpenTime);
}

void LicencesCard::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    screen::Click();
}

// Place adds scroll_ to y, so the text moves by the drag's own distance until the clamp stops it.
void LicencesCard::OnDrag(engine::PointerEvent& e) { ScrollTo(scroll_ + e.delta.y); }

// The sign is opposite to a drag's: a negative delta.y moves towards the end.
void LicencesCard::OnScroll(engine::PointerEvent&, engine::Vec2 delta) {
    ScrollTo(scroll_ - delta.y * kWheelLines * lineHeight);
}
