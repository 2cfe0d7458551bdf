/*
 * Hands both start-up steps to the screen manager; ShowBackground does nothing while there is no
 * game screen, so MakeScreens comes first.
 */
#include "screens/GameScreenStart.h"

#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"

void GameScreenStart::MakeScreens() const { UIManager::Instance()->Initialize(); }

void GameScreenStart::ShowBackground(engine::Sprite sprite) const {
    if (UIManager* ui = UIManager::Instance(); ui->pfb_GamePlay) ui->pfb_GamePlay->SetBackground(sprite);
}
