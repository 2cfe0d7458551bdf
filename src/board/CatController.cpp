#include "board/CatController.h"

#include <cmath>


namespace Tweens = engine::Tweens;
using engine::Vec3;

namespace {
const engine::Object* Key(const CatController* c) { return c; }
}  // namespace

void CatController::FindParts() {
    Image = node()->GetComponent<engine::Image>();
    SpineAnim = node()->GetComponent<engine::SkeletonAnimation>();
    cvs = node()->GetComponent<engine::DrawLayer>();
}

// Parts are found at creation too, so a cat picked before its first frame can be outlined.
void CatController::Awake() { FindParts(); }

void CatController::Start() {
    FindParts();
    SetDrawOnTop(false);
    LoopDoIdle2();
}

void CatController::Update() {
    if (isDoJump) Jump(StartPos);
    if (isDoEnd) Jump(StartPos, kEndPoint, 1);
}

void CatController::SetDrawOnTop(bool on) {
    if (cvs) cvs->overrideSorting = on;
}

void CatController::DoAnimJump(float delayTime) {
    time = 0;
    SetDrawOnTop(true);
    waiting_ = false;
    Tweens::Kill(&waitKey_);  // it flies from where the hover left it
    // A cat caught mid-flight holds its place on screen until its new take-off, rather than
    // replaying the old arc from its new seat.
    isDoJump = false;
    outlineOnLanding_ = false;
    const int order = ++jumpOrder_;
    // Not targeted at the cat: stopping the cat's fidget timer must never cancel a take-off.
    Tweens::DelayedCall(delayTime, [this, order] {
        if (order != jumpOrder_) return;
        StartPos = node()->localPosition();
        isDoJump = true;
        DoJump1Entry();
    }).SetLink(this);
}

void CatController::DoAnimEnd(float delayTime) {
    time = 0;
    SetDrawOnTop(true);
    waiting_ = false;
    Tweens::Kill(&waitKey_);
    const int order = ++endOrder_;
    Tweens::DelayedCall(delayTime, [this, order] {
        if (order != endOrder_) return;
        StartPos = node()->localPosition();
        isDoEnd = true;
        DoJump1Entry();
    }).SetLink(this);
}

void CatController::Jump(Vec3 initPos) {
    // The tests see the progress before this frame's advance, so the landing frame still
    // moves the cat onto its rest position.
    if (time >= 1) {
        SetDrawOnTop(false);
        isDoJump = false;
        // A cat picked again while still in the air keeps showing that it is picked.
        ActiveColor(outlineOnLanding_);
        DoAnimPlatformCage();
        if (waiting_) StartWaitBob();
    }
    if (time >= 0.9f) {
        Vec3 s = node()->localScale();
        if (s.x < 0) node()->SetLocalScale({-s.x, s.y, s.z});
        DoJump3Entry();
    }
    time += engine::Time::deltaTime() * speed;
    float h = Jumpcurve.Evaluate(time);
    float c = engine::Clamp01(time);
    const Vec3& S = initPos;
    const Vec3& I = InitialPos;
    node()->SetLocalPosition({S.x + (I.x - S.x) * c, S.y + (I.y - S.y) * c + kJumpHeight * h, S.z + (I.z - S.z) * c});
}

void CatController::Jump(Vec3 initPos, Vec3 endPos, float flightSpeed) {
    if (time >= 1) {
        SetDrawOnTop(false);
        isDoEnd = false;
    }
    if (time >= 0.9f) {
        Vec3 s = node()->localScale();
        if (s.x < 0) node()->SetLocalScale({-s.x, s.y, s.z});
    }
    time += engine::Time::deltaTime() * flightSpeed;
    float h = Endcurve.Evaluate(time);
    float c = engine::Clamp01(time);
    node()->SetLocalPosition(engine::Lerp(initPos, endPos, c) + Vec3{0, kEndHeight * h, 0});
    if (time >= kEndGone) {
        // Gone before the end of its path: off the board by then.
        SetDrawOnTop(false);
        isDoEnd = false;
        Tweens::Kill(Key(this));
        node()->Destroy();
    }
}

void CatController::ActiveColor(bool active) {
    outlineOnLanding_ = active;
    if (Image) Image->material = active ? Outline_image : nullptr;
    if (SpineAnim) SpineAnim->material = active ? Outline_spine : Nooutline_spine;
}

void CatController::ShowWaiting(bool on) {
    if (on == waiting_) return;
    waiting_ = on;
    Tweens::Kill(&waitKey_);
    if (isDoJump || isDoEnd) return;  // a cat in the air starts hovering when it lands
    if (on) {
        StartWaitBob();
    } else {
        Tweens::LocalMove(node(), InitialPos, kWaitSettleTime).SetTargetKey(&waitKey_).SetLink(this);
    }
}

void CatController::StartWaitBob() {
    Tweens::Kill(&waitKey_);
    const Vec3 up = InitialPos + Vec3{0, kWaitLift, 0};
    engine::Node* n = node();
    // Up at once, then bobbing between there and a little higher for as long as it waits.
    Tweens::LocalMove(n, up, kWaitSettleTime).SetTargetKey(&waitKey_).SetLink(this).OnComplete([this, up] {
        Tweens::LocalMove(node(), up + Vec3{0, kWaitLift / 2, 0}, kWaitBobTime)
            .From(up)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTargetKey(&waitKey_)
            .SetLink(this);
    });
}

void CatController::DoAnimPlatformCage() {
    engine::Node* seat = node()->parent();
    engine::Node* above = seat ? seat->parent() : nullptr;
    if (!above) return;
    if (auto* spot = above->GetComponentInParent<LandingSpot>()) spot->OnCatLanded();
}

// ---- body animations (track 0 of the skeletal body; nothing without one)

void CatController::Play(const std::string& name, bool loop, float timeScale, void (CatController::*then)()) {
    if (!SpineAnim) return;
    auto entry = SpineAnim->state.SetAnimation(0, name, loop);
    if (!entry) return;
    entry->timeScale = timeScale;
    then_ = then;
    thenAfter_ = then ? entry.get() : nullptr;
    if (then) {
        // The entry belongs to this cat's own body, so it never outlives the cat.
        entry->Complete.AddListener([this](engine::TrackEntry* done) {
            // A looping entry completes every cycle; only the first counts.
            if (done != thenAfter_ || !then_) return;
            auto next = then_;
            then_ = nullptr;
            thenAfter_ = nullptr;
            (this->*next)();
        });
    }
}

void CatController::DoJump1Entry() { Play("jump1", false, timeScaleAnim, &CatController::DoJump2Entry); }
void CatController::DoJump2Entry() { Play("jump2", false, timeScaleAnim, nullptr); }
void CatController::DoJump3Entry() { Play("jump3", false, timeScaleAnim, &CatController::DoIdle1Entry); }
void CatController::DoIdle1Entry() { Play("idle", true, 1, nullptr); }

void CatController::DoIdle2Entry() {
    if (!SpineAnim || SpineAnim->CurrentAnimationName(0) != "idle") return;
    Play("idle2", true, 1, &CatController::DoIdle1Entry);
}

void CatController::LoopDoIdle2() {
    if (!SpineAnim) return;
    float d = static_cast<float>(engine::Random::Range(3, 12));
    Tweens::Kill(Key(this));
    Tweens::DelayedCall(d, [this] {
        DoIdle2Entry();
        LoopDoIdle2();
    }).SetTarget(this);
}
