#include "screens/pfb_Result.h"

#include "ads/AdManager.h"
#include "ads/FirebaseManager.h"
#include "board/pfb_GamePlay.h"
#include "progress/Facade.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"

namespace Tweens = engine::Tweens;

void pfb_Result::Start() {
    if (btnNextLevel) btnNextLevel->onClick.AddListener([this] { onClickBtnNextLevel(); });
}

// Replaces the base: a refresh, then the feedback of the win.
void pfb_Result::OnShown() {
    UpdateUI();
    Facade* f = Facade::Instance();
    f->Vibrate();
    const int level = f->PlayerData ? f->PlayerData->CurrentLevel() : 1;
    FirebaseManager::LogEvent(FirebaseManager::m_win_level, "level", FirebaseManager::LevelParam(level));
}

void pfb_Result::UpdateUI() {
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::WIN, true);
    if (btnNextLevel) {
        btnNextLevel->node()->SetActive(true);
        PopIn(btnNextLevel);
    }
}

void pfb_Result::PopIn(engine::Button* b) {
    engine::Node* n = b->node();
    Tweens::Kill(n);
    n->SetLocalScale({0, 0, 0});
    Tweens::Scale(n, 1.f, kPopInTime).OnComplete([n] {
        Tweens::Scale(n, {kPulseScale, kPulseScale, kPulseScale}, kPulseTime)
            .From(engine::Vec3{1, 1, 1})
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void pfb_Result::onClickBtnNextLevel() {
    Facade* f = Facade::Instance();
    if (!f->PlayerData) return;
    const int next = f->PlayerData->CurrentLevel() + 1;
    f->PlayerData->CurrentLevel(next);
    if (::pfb_GamePlay* game = UIManager::Instance()->pfb_GamePlay) game->CreateMap();
    ActiveNormalPopup(false);
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::CLICK, true);
    if (next > 3) AdManager::Instance()->ShowInterstitial();
}
