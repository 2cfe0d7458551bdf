#pragma once
// The popups' templates, registered by name:
//
//   "pfb_Result"    the result screen: the next skin's preview under its veil, the bar and
//                   percentage, next / claim / free claim buttons and the late skip button
//   "pfb_Shop"      the shop: three tabs, a zone of tile pages per tab (swiped page by
//                   page, with dots), its own claim button and a close control
//   "ItemSkin"      a shop tile (the zones add its behaviour); "SkinPage" a page of 3 x 3
//   "pfb_Settings"  the settings: music, sound and vibration switches, the ban-ads button,
//                   a close control
//   "pfb_GetGift"   the gift popup: the new cat over a turning burst, a pulsing button
//   "Item_Undo"     the undo picture the result screen offers when no skin is left
//   material "LockItemMat"   the greyed look of a locked cat tile

void RegisterPopupScreens();
