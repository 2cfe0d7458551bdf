#pragma once
// Tweens and delayed calls on the engine clock.
//
//   Tweens::Scale(node, {1.1f, 1.1f, 1}, 0.3f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Fade(image, 0, 0.7f).OnComplete([] { ... });
//   Tweens::DelayedCall(0.2f, [] { ... });            // real time by default
//   Tweens::Kill(node);                                // every tween whose target is node
//
// A tween captures its start value when it starts (after its delay) unless From() gives one.
// Tweens count game time unless SetUpdate(true); delayed calls count real time unless
// SetUpdate(false). The default ease is OutQuad. A tween whose target (or link) is a scene
// object is killed silently when that object is destroyed. Progress is read off the clock:
// a tween made at time T has run exactly (now - T) seconds, so a delayed call fires on the
// first frame at or past T + delay.

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace engine {

class Node;
class Graphic;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine, OutSine };
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);

namespace detail {
struct TweenData;
}

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenData> d) : data_(std::move(d)) {}

    TweenHandle& SetEase(Ease ease);
    // loops: number of cycles, -1 for without end.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    // true: counts real time (ignores the time scale); false: game time.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    // The key by which Tweens::Kill finds this tween; a scene object also becomes the link.
    TweenHandle& SetTarget(const Object* target);
    TweenHandle& SetTargetKey(const void* key);
    // Kill this tween when `obj` is destroyed (without changing its kill key).
    TweenHandle& SetLink(const Object* obj);
    TweenHandle& From(float start);
    TweenHandle& From(Vec3 start);

    void Kill(bool complete = false);
    bool IsActive() const;
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<detail::TweenData> data_;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    void Tick(double gameNow, double realNow, AmbientPace pace = {});
    std::shared_ptr<detail::TweenData> Add(std::shared_ptr<detail::TweenData> t);
    int Kill(const void* key, bool complete);
    int KillAll();
    bool IsTweening(const void* key) const;
    int ActiveCount() const;
    // A fresh tween record: a finished one nobody holds any more when there is one, so that
    // the timers and tweens a still board keeps starting cost no allocation.
    std::shared_ptr<detail::TweenData> Acquire();

private:
    void Recycle(std::shared_ptr<detail::TweenData>& t);

    std::vector<std::shared_ptr<detail::TweenData>> active_;
    std::vector<std::shared_ptr<detail::TweenData>> pending_;
    std::vector<std::shared_ptr<detail::TweenData>> finished_;  // this tick's, before recycling
    std::vector<std::shared_ptr<detail::TweenData>> free_;
    bool ticking_ = false;
};

namespace Tweens {
// World position.
TweenHandle Move(Node* node, Vec3 to, float duration);
TweenHandle MoveX(Node* node, float x, float duration);
TweenHandle LocalMove(Node* node, Vec3 to, float duration);
TweenHandle Scale(Node* node, Vec3 to, float duration);
TweenHandle Scale(Node* node, float to, float duration);
// Alpha of an image or text; the widget is the target.
TweenHandle Fade(Graphic* graphic, float alpha, float duration);
// A value of your own; `target` is the kill key and link (may be null).
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               const Object* target = nullptr);
TweenHandle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
               const Object* target = nullptr);
// Calls fn once after `delay` seconds (real time unless SetUpdate(false)).
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);

int Kill(const void* target, bool complete = false);
int KillAll();
bool IsTweening(const void* target);
int ActiveCount();
}  // namespace Tweens

}  // namespace engine
