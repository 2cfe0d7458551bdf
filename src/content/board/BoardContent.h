#pragma once
// The board's content, registered by name, drawn from the art in assets/art/:
//
//   "GameManager"             a node with the move engine
//   "CageController"          a cage: its platform, four seats, tap area and decor zone
//   "Cat_<KIND>"              a cat of that kind on the board ("Cat_PINK", ...)
//   "PreviewCat_<KIND>"       the same cat, large, for the result screen and the gift popup
//   "Decor_Cage_<K>"          the cage box and roof ornament of cage skin K (1 to 4)
//   "Pillar_<K>_Left/Right"   the pillars beside the columns for cage skin K
//   materials "CatOutline" (a picked cat) and "CatPlain"
//
// Cage geometry (cage units, origin at the middle of the cage picture, y up): the picture
// is 520 x 200 with the closed end on the left; seats stand on the floor line y = -70 at
// x = -157, -39, 79, 197; the platform's centre is at (0, -76). The tap area reaches 90
// units past the closed end, where the pillar stands. Pillars are drawn as long as the
// board is high (their picture stretched a little) and cut at its floor.

#include <string>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

namespace boardart {
inline constexpr float kSeatX[4] = {-157, -39, 79, 197};
inline constexpr float kFloorY = -70;
inline constexpr engine::Vec3 kPlatformPos{0, -76, 0};
inline constexpr engine::Vec2 kPlatformSize{520, 48};
inline constexpr engine::Vec3 kOrnamentPos{-215, 96, 0};
inline constexpr float kOrnamentSide = 90;
// What a cage draws, from the platform's foot to the ornament's top.
inline constexpr float kCageBoxBottom = kPlatformPos.y - kPlatformSize.y / 2;
inline constexpr float kCageBoxTop = kOrnamentPos.y + kOrnamentSide / 2;
// A hanging pillar's finial stands this far above its cage's origin, over the ornament.
inline constexpr float kPillarTop = 140;
inline constexpr float kCatScale = 0.68f;  // a 200-unit cat picture in a 118-unit seat
inline constexpr int kCatLayerOrder = 20;  // flying cats are drawn above every cage
inline constexpr int kCageSkins = 4;
}  // namespace boardart

void RegisterBoardContent();

std::string KindName(TYPE_CAT kind);
std::string CatTemplateName(TYPE_CAT kind);
std::string PreviewCatTemplateName(TYPE_CAT kind);
// Builds a cat of `kind` under `root`: with a skeletal body, or with a flat picture only.
void BuildCatTemplate(engine::Node& root, TYPE_CAT kind, bool skeletal);
void BuildCageTemplate(engine::Node& root);
