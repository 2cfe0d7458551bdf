#pragma once
// A cat on the board. It knows its kind, shows an outline while picked, flies along an arc
// into a new seat when moved, fidgets now and then while resting, and flies off the board
// and vanishes when its cage is full of one kind. Flights are stepped frame by frame.

#include <cstdint>
#include <string>

#include "board/AnimationCurve.h"
#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

// What a landing cat bumps: the nearest one above its seat (its cage's platform).
class LandingSpot {
public:
    virtual ~LandingSpot() = default;
    virtual void OnCatLanded() = 0;
};

class CatController : public engine::Component {
public:
    static constexpr float kJumpHeight = 75.f;
    static constexpr float kEndHeight = 375.f;
    static constexpr float kEndGone = 0.9f;  // flight progress at which a leaving cat vanishes
    static constexpr engine::Vec3 kEndPoint{300.f, -2700.f, 0.f};
    static constexpr float kWaitLift = 30.f;     // a picked cat waiting to drop hovers this high
    static constexpr float kWaitBobTime = 0.35f;  // up or down
    static constexpr float kWaitSettleTime = 0.12f;

    ::TYPE_CAT TYPE_CAT = ::TYPE_CAT::NULL_;
    engine::MaterialRef Outline_spine;
    engine::MaterialRef Nooutline_spine;
    engine::MaterialRef Outline_image;
    engine::Image* Image = nullptr;                  // flat body, if any
    engine::SkeletonAnimation* SpineAnim = nullptr;  // animated body, if any
    AnimationCurve Jumpcurve;
    AnimationCurve Endcurve;
    bool isDoJump = false;
    bool isDoEnd = false;
    float time = 0;
    float speed = 1.6f;
    engine::Vec3 StartPos;
    engine::Vec3 InitialPos;  // rest position under a seat, as the template has it
    engine::DrawLayer* cvs = nullptr;
    float timeScaleAnim = 1;
    std::int32_t MulJumpVal = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void DoAnimJump(float delayTime);
    void DoAnimEnd(float delayTime);
    // The outline on or off. A moved cat keeps its outline in the air and drops it when it
    // lands, unless it was outlined again meanwhile (picked again in its new cage).
    void ActiveColor(bool active);
    // A picked cat whose drop waits for its cage to clear hovers above its seat, bobbing;
    // off, it settles back (a flight that starts meanwhile takes it from where it is).
    void ShowWaiting(bool on);
    bool IsWaiting() const { return waiting_; }
    void DoAnimPlatformCage();
    void Jump(engine::Vec3 initPos);
    void Jump(engine::Vec3 initPos, engine::Vec3 endPos, float speed);

    void DoJump1Entry();
    void DoJump2Entry();
    void DoJump3Entry();
    void DoIdle1Entry();
    void DoIdle2Entry();
    void LoopDoIdle2();

private:
    void FindParts();
    void Play(const std::string& name, bool loop, float timeScale, void (CatController::*then)());
    void SetDrawOnTop(bool on);
    // Each new flight order supersedes a take-off still waiting from an older one.
    void StartWaitBob();
    int jumpOrder_ = 0;
    bool outlineOnLanding_ = false;
    bool waiting_ = false;
    int waitKey_ = 0;  // the hover's tweens
    int endOrder_ = 0;
    // What follows the body's current animation when it first completes, and the entry it
    // waits for (the listener captures only the cat, so adding it never allocates).
    void (CatController::*then_)() = nullptr;
    const engine::TrackEntry* thenAfter_ = nullptr;
};
