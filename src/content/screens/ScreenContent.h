#pragma once
// The screens and the services of the main scene, registered by name:
//
//   "pfb_GamePlay", "pfb_Result", "pfb_Shop", "pfb_Settings", "pfb_GetGift", "pfb_PopupText"
//                    the six screens (the game screen and the floating-text layer are
//                    stored visible, the others hidden); the four popups and the shop's
//                    tiles are built in PopupScreens
//   "PopupText"      the floating text ("ObjectPooling" keeps a few ready)
//   "ObjectPooling"  the object pool with its entries
//   "SoundManager"   the sound manager with its two sources and its clip list, filled from
//                    the registered clips "sfx/<SoundType name>" and "music/main"
//   "MainScene"      the services of a run: Facade, UIManager, SoundManager, AdManager,
//                    AppOpenAdsManager

void RegisterScreenContent();
