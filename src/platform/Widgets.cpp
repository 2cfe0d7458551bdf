/*
 * Pointer handlers here change widget state at once and invoke the widget's events, while
 * LateUpdate turns that state into what is shown: a button's tint and rim, a text field's string.
 * Those outputs are rewritten on each LateUpdate, so values set on them from outside do not last.
 * Layout works apart from this, placing active children from their current sizes when Apply runs.
 */
#include "platform/Widgets.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

Vec2 Graphic::RectSize() const {
    Vec2 s = node()->size();
    // Only a size of zero on both axes falls back, so (200, 0) is returned as it stands.
    if (s.x == 0 && s.y == 0) return NaturalSize();
    return s;
}

Vec2 Image::NaturalSize() const { return sprite ? sprite->size : Vec2{}; }

void Image::SetNativeSize() {
    if (sprite) node()->SetSize(sprite->size);
}

// ---- Button

void Button::Awake() {
    if (!targetGraphic) targetGraphic = node()->GetComponent<Graphic>();
}

MaterialRef Button::HoverMaterial() {
    // One material serves all buttons, and comparing pointers with it is how LateUpdate and
    // OnDisable recognise a rim they may remove.
    static const MaterialRef rim = [] {
        auto m = std::make_shared<Material>();
        m->name = "ButtonHover";
        m->kind = MaterialKind::Outline;
        m->outlineColor = Color{1, 0.98f, 0.88f, 1};  // warm white, like light on the rim
        m->outlineWidth = 8;
        return m;
    }();
    return rim;
}

bool Button::ShowsLooks() const {
    const auto* img = dynamic_cast<const Image*>(targetGraphic);
    return img && img->sprite && img->color.a > 0 && img->node() == node();
}

bool Button::IsHovered() const {
    const Node* h = Engine::Current().input().hovered();
    return h && (h == node() || h->IsChildOf(node()));
}

void Button::Shrink(bool pressed) {
    // A repeated press stops here; otherwise the shrunk scale would be saved as restScale_.
    if (pressed == shrunk_ || !ShowsLooks()) return;
    if (pressed) {
        restScale_ = node()->localScale();
        // A rest scale of 2 becomes 1.88. If a tween has moved it to 1.5 by the release, 1.5
        // stays.
        node()->SetLocalScale(restScale_ * kPressedScale);
    } else if (node()->localScale() == restScale_ * kPressedScale) {
        node()->SetLocalScale(restScale_);  // unless something else has scaled it meanwhile
    }
    shrunk_ = pressed;
}

void Button::LateUpdate() {
    if (!targetGraphic) return;
    if (!interactable) {
        targetGraphic->tint = disabledTint;
    } else if (pressed_) {
        targetGraphic->tint = pressedTint;
    } else {
        targetGraphic->tint = Color{1, 1, 1, 1};
    }
    // The rim is worn over the default look only, and taken off only if still worn.
    const MaterialRef& rim = HoverMaterial();
    // Pressing ends the hover look, and it returns after release if the pointer is still over the
    // button.
    const bool hover = interactable && !pressed_ && ShowsLooks() && IsHovered();
    if (hover && !targetGraphic->material) {
        targetGraphic->material = rim;
    } else if (!hover && targetGraphic->material == rim) {
        targetGraphic->material = nullptr;
    }
}

void Button::OnDisable() {
    // A press cut short by disabling invokes no onRelease: a later pointer-up finds pressed_ false
    // and returns.
    pressed_ = false;
    Shrink(false);
    if (targetGraphic && targetGraphic->material == HoverMaterial()) targetGraphic->material = nullptr;
}

void Button::OnPointerDown(PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    Shrink(true);
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEvent&) {
    // This tests pressed_ and not interactable, so a button disabled in mid-press still regains
    // its scale and invokes onRelease.
    if (!pressed_) return;
    pressed_ = false;
    Shrink(false);
    onRelease.Invoke();
}

void Button::OnPointerClick(PointerEvent&) {
    if (!interactable) return;
    onClick.Invoke();
}

// ---- Toggle

void Toggle::Awake() {
    if (checkmark) checkmark->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    // Set before the group is searched. With tab A on and B chosen, A reports false first, then B
    // reports true. The nested calls pass false, so they search no further.
    isOn_ = on;
    if (checkmark) checkmark->SetActive(on);
    if (on && !group.empty() && node()->parent()) {
        // Turn the other toggles of the group off (siblings and cousins under one parent).
        for (Toggle* other : node()->parent()->GetComponentsInChildren<Toggle>(true)) {
            if (other != this && other->group == group && other->isOn_) other->SetIsOn(false, notify);
        }
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!interactable) return;
    // Only clicks are held back; SetIsOn(false) can still leave a group with nothing on.
    if (!group.empty() && isOn_) return;  // a tab stays on until another one is chosen
    SetIsOn(!isOn_);
}

// ---- TextInput

void TextInput::SetText(std::string t, bool notify) {
    // maxLength counts bytes. With a limit of 4, "abc" plus a two-byte character is 5 bytes; t[4]
    // is a continuation byte, so the cut moves back to 3 and leaves "abc".
    if (t.size() > maxLength) {
        // Cut at a character boundary, never inside a multi-byte character.
        std::size_t cut = maxLength;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
    }
    if (t == text_) return;
    text_ = std::move(t);
    if (notify) onValueChanged.Invoke(text_);
}

void TextInput::Append(const std::string& utf8) {
    if (!interactable) return;
    SetText(text_ + utf8);
}

void TextInput::Backspace() {
    if (!interactable || text_.empty()) return;
    // Edit a copy: changing text_ itself would make SetText see no difference and skip the event.
    std::string t = text_;
    // Remove one UTF-8 code point.
    std::size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.erase(i);
    SetText(t);
}

void TextInput::OnPointerClick(PointerEvent&) {
    if (!interactable) return;
    Engine::Current().input().SetFocus(this);
}

bool TextInput::IsFocused() const { return Engine::Current().input().focused() == this; }

void TextInput::LateUpdate() {
    if (!textComponent) return;
    bool focused = IsFocused();
    if (text_.empty() && !focused) {
        textComponent->text = placeholder;
    } else {
        // A caret blinks at the end while focused.
        bool caret = focused && (static_cast<long long>(Time::realtimeSinceStartup() * 2) % 2 == 0);
        // Twice the seconds, cut to a whole number, shows the caret when even: 3.2 s gives 6,
        // shown; 3.7 s gives 7, hidden. It joins the displayed string only, never text_.
        textComponent->text = text_ + (caret ? "|" : "");
    }
}

// ---- LayoutGroup

void LayoutGroup::Apply() {
    Node* n = node();
    std::vector<Node*> kids;
    for (const auto& c : n->children()) {
        if (c->activeSelf()) kids.push_back(c.get());
    }
    if (kids.empty()) return;
    Vec2 box = n->size();
    // Absolute scale keeps a mirrored child, with a scale of -1, from counting as negative space.
    auto childSize = [](Node* c) {
        Vec2 s = c->size();
        Vec3 sc = c->localScale();
        return Vec2{s.x * std::abs(sc.x), s.y * std::abs(sc.y)};
    };
    switch (mode) {
        case Mode::Vertical:
        case Mode::Horizontal: {
            bool vertical = mode == Mode::Vertical;
            float total = 0;
            for (Node* c : kids) total += vertical ? childSize(c).y : childSize(c).x;
            float gap = spacing;
            float extent = vertical ? box.y : box.x;
            // Three children of 100 in a box of 500 get gaps of (500 - 300) / 2 = 100. Children
            // too big for the box give a negative gap and overlap.
            if (spread && kids.size() > 1 && extent > 0) gap = (extent - total) / static_cast<float>(kids.size() - 1);
            if (spread && kids.size() == 1) gap = 0;
            total += gap * static_cast<float>(kids.size() - 1);
            // Vertical lists run top to bottom (y up), horizontal ones left to right.
            float cursor = vertical ? total / 2 : -total / 2;
            // The run is centred on the pivot. Heights 100 and 50 with gap 10 total 160: from the
            // top at 80, the centres fall at 30 and -55; reversed, from -80, at -30 and 55.
            if (vertical && reverse) cursor = -total / 2;
            for (Node* c : kids) {
                Vec2 s = childSize(c);
                Vec3 p = c->localPosition();
                if (vertical) {
                    float h = s.y;
                    if (reverse) {
                        p.y = cursor + h / 2;
                        cursor += h + gap;
                    } else {
                        p.y = cursor - h / 2;
                        cursor -= h + gap;
                    }
                    p.x = 0;
                } else {
                    p.x = cursor + s.x / 2;
                    cursor += s.x + gap;
                    p.y = 0;
                }
                c->SetLocalPosition(p);
            }
            break;
        }
        case Mode::Grid: {
            int cols = std::max(1, columns);
            // Rounds up, so 7 children in 3 columns take 3 rows. Clamping cols to 1 prevents a
            // division by zero.
            int rows = static_cast<int>((kids.size() + cols - 1) / cols);
            float h = rows * cellSize.y + (rows - 1) * gridSpacing.y;
            float top = box.y > 0 ? box.y / 2 : h / 2;  // rows start at the top of the box
            float fullW = cols * cellSize.x + (cols - 1) * gridSpacing.x;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                int r = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
                Vec3 p = kids[i]->localPosition();
                // Three columns of 100 with spacing 10 are 320 wide, with centres at -110, 0 and
                // 110. A short last row still starts at the left, and the children's own sizes are
                // not consulted.
                p.x = -fullW / 2 + cellSize.x / 2 + col * (cellSize.x + gridSpacing.x);
                p.y = top - cellSize.y / 2 - r * (cellSize.y + gridSpacing.y);
                kids[i]->SetLocalPosition(p);
            }
            break;
        }
    }
}

}  // namespace engine
