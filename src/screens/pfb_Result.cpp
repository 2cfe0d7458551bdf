/*
 * Runs the win screen, which offers the next locked cat skin or, when none is ahead, extra undos.
 * UpdateUI makes the choice, stores it in LockCat and shows the buttons that fit; the claim
 * handlers read LockCat later, so the offer on screen is the one acted on. The next and skip
 * buttons raise the level and rebuild the board, while a skin claim goes through the shop's tile
 * for that cat.
 */
#include "screens/pfb_Result.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/AdManager.h"
#include "ads/FirebaseManager.h"
#include "common/Utils.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Shop.h"

namespace Tweens = engine::Tweens;

namespace {

using screen::Click;
using screen::Level;
using screen::Player;

}  // namespace

void pfb_Result::Start() {
    if (btnNextLevel) btnNextLevel->onClick.AddListener([this] { onClickBtnNextLevel(); });
    if (btnSkip) btnSkip->onClick.AddListener([this] { onClickBtnNextLevel(); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { onclickBtnClaim(); });
    if (btnClaimFree) btnClaimFree->onClick.AddListener([this] { OnClickBtnClaimFree(); });
}

// Replaces the base: a refresh, then the feedback of the win.
void pfb_Result::OnShown() {
    UpdateUI();
    Facade::Instance()->Vibrate();
    FirebaseManager::LogEvent(FirebaseManager::m_win_level, "level", FirebaseManager::LevelParam(Level()));
}

// The pulses loop without end, so they have to be stopped when the screen goes.
void pfb_Result::OnDisable() { StopButtonAnimations(); }

// Falls from 1 at distance 0 by an equal share per level and stops at 0. If kLevelsShown were 4, a
// skin one level away would give 0.75. Distance 0 gives exactly 1, which is why UpdateUI can
// compare with 1 directly.
float pfb_Result::Progress(int distance) {
    const float p = static_cast<float>(std::abs(distance)) / -static_cast<float>(kLevelsShown) + 1.f;
    return p < 0 ? 0.f : p;
}

std::string pfb_Result::PercentText(float p) {
    char buf[32];
    // The g format drops trailing zeros, so 0.75 reads 75% and not 75.00000%.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(p * 100.f));
    return std::string(buf) + "%";
}

void pfb_Result::UpdateUI() {
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::WIN, true);
    StopButtonAnimations();
    const int level = Level();
    LockCat = nullptr;
    for (const auto& e : Facade::Instance()->_DataCats) {
        // The first match in list order wins. A locked skin whose level has already passed is not
        // offered here; one whose LevelUnLock equals the current level counts as reached.
        if (!e->isUnlocked && e->LevelUnLock >= level) {
            LockCat = e;
            break;
        }
    }
    if (PreviewZone) Utils::DestroyChildren(PreviewZone);
    if (VeiledPreviewZone) Utils::DestroyChildren(VeiledPreviewZone);

    // The two fills are opposites: at a progress of 0.75 toGo is 0.25, so FilledImg gets 0.25 and
    // ProgressFill 0.75.
    auto setFill = [this](float toGo) {
        if (FilledImg) FilledImg->fillAmount = toGo;
        if (ProgressFill) ProgressFill->fillAmount = 1 - toGo;
    };

    if (LockCat) {
        engine::SkeletonAnimation* anim = nullptr;
        if (PreviewZone && LockCat->PreviewCat) {
            if (engine::Node* preview = engine::Resources::Instantiate(LockCat->PreviewCat, PreviewZone)) {
                anim = preview->GetComponentInChildren<engine::SkeletonAnimation>(true);
            }
        }
        if (anim) anim->timeScale = 0;
        const float p = Progress(LockCat->LevelUnLock - level);
        if (p != 1) VeilPreview();
        setFill(std::abs(1 - p));
        if (RatioTxt) RatioTxt->text = PercentText(p);
        if (p != 1) {
            SetShown(btnClaim, false);
            SetShown(btnNextLevel, true);
            PopIn(btnNextLevel);
            SetShown(btnSkip, false);
            SetShown(btnClaimFree, false);
            return;
        }
        if (anim) anim->timeScale = 1;
        if (level == kFreeClaimLevel) {
            // The free claim is the only way on: no late skip button.
            SetShown(btnNextLevel, false);
            SetShown(btnClaimFree, true);
            PopIn(btnClaimFree);
            SetShown(btnClaim, false);
            SetShown(btnSkip, false);
            return;
        }
        LateSkip();
        SetShown(btnClaim, true);
        PopIn(btnClaim);
        SetShown(btnClaimFree, false);
        return;
    }

    // No skin is ahead. LockCat stays null, which makes the claim button ask for the undo reward.
    if (PreviewZone && Item_Undo) engine::Resources::Instantiate(Item_Undo, PreviewZone);
    if (RatioTxt) RatioTxt->text = kUndoOffer;
    setFill(0);
    LateSkip();
    SetShown(btnClaim, true);
    PopIn(btnClaim);
    SetShown(btnClaimFree, false);
}

// Needs LockCat to be set, which UpdateUI has tested before it calls this.
void pfb_Result::VeilPreview() {
    if (!VeiledPreviewZone || !LockCat->PreviewCat) return;
    engine::Node* copy = engine::Resources::Instantiate(LockCat->PreviewCat, VeiledPreviewZone);
    if (!copy) return;
    engine::MaterialRef grey = engine::Resources::LoadMaterial(ItemSkin::kOpaqueMaterial);
    for (auto* anim : copy->GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
        anim->timeScale = 0;
        anim->material = grey;
        anim->color = engine::Color{0.72f, 0.72f, 0.72f, 1};  // a shade darker than the panel
    }
}

void pfb_Result::LateSkip() {
    SetShown(btnNextLevel, false);
    SetShown(btnSkip, true);
    if (!btnSkip) return;
    engine::Node* n = btnSkip->node();
    engine::Vec3 p = n->position();
    // The button is put at kSkipStartX first and slides to x 0 only after kSkipDelay.
    n->SetPosition({kSkipStartX, p.y, p.z});
    Tweens::MoveX(n, 0, kSkipSlideTime).SetDelay(kSkipDelay);
}

void pfb_Result::PopIn(engine::Button* b) {
    if (!b) return;
    engine::Node* n = b->node();
    // An old pulse would fight the new pop-in over the scale.
    Tweens::Kill(n);
    n->SetLocalScale({0, 0, 0});
    Tweens::Scale(n, 1.f, kPopInTime).OnComplete([n] {
        Tweens::Scale(n, {kPulseScale, kPulseScale, kPulseScale}, kPulseTime)
            .From(engine::Vec3{1, 1, 1})
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void pfb_Result::StopButtonAnimations() {
    for (engine::Button* b : {btnNextLevel, btnClaim, btnSkip, btnClaimFree}) {
        if (b) Tweens::Kill(b->node());
    }
}

void pfb_Result::SetShown(engine::Button* b, bool shown) {
    if (b) b->node()->SetActive(shown);
}

void pfb_Result::onClickBtnNextLevel() {
    ::PlayerData* player = Player();
    if (!player) return;
    const int next = player->CurrentLevel() + 1;
    // Set before CreateMap, which builds whatever level the player is on.
    player->CurrentLevel(next);
    if (::pfb_GamePlay* game = UIManager::Instance()->pfb_GamePlay) game->CreateMap();
    ActiveNormalPopup(false);
    Click();
    if (next >= kFirstInterstitialLevel && AdManager::HasInstance()) AdManager::Instance()->ShowInterstitial();
}

// Callers use the shop's claim calls only after this returns true, which also proves that the shop
// exists.
bool pfb_Result::ChooseLockCat() {
    pfb_Shop* shop = UIManager::Instance()->pfb_Shop;
    ItemSkin_Cat* tile = shop && LockCat ? shop->CatTileOf(LockCat->TYPE_CAT) : nullptr;
    if (!tile) {
        engine::Log::Warning("Result: the shop has no tile for the skin on offer");
        return false;
    }
    shop->Choose(tile);
    return true;
}

void pfb_Result::onclickBtnClaim() {
    Click();
    // Checked before closing, so without a video the popup stays and the notice appears at the
    // button.
    if (!screen::RewardAvailable()) {
        screen::ShowNoVideoNotice(btnClaim);
        return;
    }
    ActiveNormalPopup(false);
    // The offer on screen decides what is claimed: the skin shown, or the undos.
    if (!LockCat) {
        screen::RequestRewarded(ADRewardConfig::R_UNDOX3);
        return;
    }
    if (!ChooseLockCat()) {
        // The popup is already closed, so the game still moves on to the next level when the shop
        // has no tile.
        if (::pfb_GamePlay* game = UIManager::Instance()->pfb_GamePlay) game->SkipLevel();
        return;
    }
    UIManager::Instance()->pfb_Shop->onClickBtnClaim();
}

// The same path as onclickBtnClaim, but with no check for an available reward: it calls ClaimSkin
// directly.
void pfb_Result::OnClickBtnClaimFree() {
    Click();
    ActiveNormalPopup(false);
    if (!ChooseLockCat()) {
        if (::pfb_GamePlay* game = UIManager::Instance()->pfb_GamePlay) game->SkipLevel();
        return;
    }
    UIManager::Instance()->pfb_Shop->ClaimSkin();
}
