#pragma once
// Where things sit on the 1080 x 1920 canvas (origin at the centre, y up), after the screen
// mock-ups: the top row (settings, level plate, shop), the board, the bottom row of round
// buttons (add cage, undo, restart, skip) above the banner strip.

#include "platform/Math.h"

namespace layout {

// The board area: under the bunting and the top row, above the button row. Pillars stand
// on its floor; every cage of a column of six lies inside it.
inline constexpr float kBoardTop = 650;
inline constexpr float kBoardBottom = -575;
inline constexpr engine::Vec3 kBoardCentre{0, (kBoardTop + kBoardBottom) / 2, 0};
inline constexpr float kBoardHeight = kBoardTop - kBoardBottom;
// Each column is a cage (520 wide) and its pillar beside the closed end (90), scaled to fit
// two side by side with a small gap between their open ends, and six cages (with their roof
// ornaments) one above the other.
inline constexpr float kColumnScale = 0.82f;
inline constexpr float kColumnGap = 30;
inline constexpr float kColumnX = kColumnGap / 2 + 260 * kColumnScale;  // centre of a cage picture
inline constexpr float kColumnLocalHeight = kBoardHeight / kColumnScale;

inline constexpr float kTopRowY = 828;
inline constexpr float kCornerButtonX = 425;
inline constexpr float kBottomRowY = -705;
inline constexpr float kBottomButtonX[4] = {-363, -121, 121, 363};
inline constexpr engine::Vec2 kRoundButton{170, 170};
// The badge and the ad mark sit on a round button's upper-right rim, at (150, 26) of it.
inline constexpr engine::Vec3 kBadgeOffset{65, 59, 0};

// The least a tap target spans each way: 44 CSS pixels on the narrowest phone held upright
// (360 wide: a third of a pixel a unit), with a little to spare.
inline constexpr float kMinTap = 140;
static_assert(kMinTap >= 44 * 3, "a tap target under 44 CSS pixels on a 360-pixel-wide phone");

// The notice of a board with no move left: above the three buttons that help (extra cage,
// undo, restart), its tags' tips just over their rims.
inline constexpr engine::Vec3 kNoticeCentre{(kBottomButtonX[0] + kBottomButtonX[2]) / 2, kBottomRowY + 159, 0};
inline constexpr engine::Vec2 kNoticeSize{700, 140};

// Draw orders of the screens above the board (flying cats are drawn at 20).
inline constexpr int kHandOrder = 50;
inline constexpr int kResultOrder = 100;
inline constexpr int kShopOrder = 110;
inline constexpr int kSettingsOrder = 120;
inline constexpr int kProgressCardOrder = 125;  // over the settings card it comes from
inline constexpr int kLicencesOrder = 126;       // the settings' Licences card, over them too
inline constexpr int kGiftOrder = 130;
inline constexpr int kPopupTextOrder = 140;
inline constexpr int kSaveNoticeOrder = 150;  // above everything: it is about the whole game
inline constexpr float kSaveNoticeY = -880;   // the floor strip under the button row

}  // namespace layout
