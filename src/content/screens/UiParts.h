#pragma once
// Small builders shared by the screen templates: pictures, labels, picture buttons, the veil
// under a popup and a screen's drawing layer.

#include <string>

#include "platform/Platform.h"

namespace ui {

inline const engine::Color kInk = engine::Color::Rgb(74, 44, 34);  // the art's outline brown
inline const engine::Color kInkSoft = engine::Color::Rgb(107, 69, 54);  // softer lines under a title
inline const engine::Color kWhite = engine::Color::Rgb(255, 255, 255);

engine::Image* Picture(engine::Node* parent, const char* name, const std::string& art, engine::Vec3 pos,
                       engine::Vec2 size);
engine::Text* Label(engine::Node* parent, const char* name, std::string text, engine::Vec3 pos, engine::Vec2 size,
                    float fontSize, engine::Color color);
// White text with the ink outline, as on the buttons and titles.
engine::Text* Caption(engine::Node* parent, const char* name, std::string text, engine::Vec3 pos, engine::Vec2 size,
                      float fontSize);
engine::Button* PictureButton(engine::Node* parent, const char* name, const std::string& art, engine::Vec3 pos,
                              engine::Vec2 size);
// An invisible area round a small widget that takes its presses: every tap target is at least
// layout::kMinTap across on a phone.
void HitArea(engine::Node* widget, engine::Vec2 size, engine::Vec3 at = {});
// A full-screen veil under a popup: it dims the board and keeps presses off it.
void Veil(engine::Node* root, float alpha);
engine::DrawLayer* ScreenLayer(engine::Node& root, int order);

}  // namespace ui
