/*
 * Plays tweens and delayed calls by working out each one's position from the clock readings
 * stamped when it was added, not by summing frame times. A factory fills a record, hands it to the
 * manager's pending list and returns a handle sharing that record, so settings chained on the
 * handle still count when the next tick picks it up. Tick moves pending records to the active
 * list, starts, applies and finishes them, then sweeps out the dead and recycles those nobody else
 * holds. Killing just marks a record; it leaves its list at the next tick.
 */
#include "platform/Tween.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

namespace engine {

// The input is clamped but the result need not stay in 0..1: OutBack at t = 0.5 gives about 1.088,
// so a setter can be handed values past the end value before it settles.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1) / 2;
        case Ease::OutSine: return std::sin(t * 3.14159265f / 2);
    }
    return t;
}

namespace detail {

// One record serves both kinds: a value tween fills duration, onStart and apply, a delayed call
// fills delay and call. The defaults matter, since recycling resets a record by assigning a fresh
// one.
struct TweenData {
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    // Compared by address and not followed, so it need not point to an Object.
    const void* key = nullptr;
    std::weak_ptr<ObjectLife> link;
    bool hasLink = false;
    std::function<void()> onComplete;
    std::function<void(TweenData&)> onStart;
    std::function<void(float)> apply;  // eased progress in [0, 1]
    std::function<void()> call;        // delayed calls only
    // Holds monostate until From() is called. A From() of another type than the tween's value is
    // passed over, and the getter is read instead.
    std::variant<std::monostate, float, Vec3> from;
    double elapsed = 0;
    double createdGame = 0;  // clock readings when the tween was made
    double createdReal = 0;
    double restAt = -1;  // an endless loop at rest (asleep): the position it rests at
    bool started = false;
    bool killed = false;

    // A tween without a link cannot expire. With one, it expires once the life record is gone or
    // says the object is no longer alive.
    bool LinkExpired() const {
        if (!hasLink) return false;
        auto l = link.lock();
        return !l || !l->alive;
    }
    void ApplyProgress(float raw) {
        if (apply) apply(Evaluate(ease, raw));
    }
    void Finish() {
        // Marked dead, with the callback moved out, before the callback runs: if it kills this
        // same tween, there is nothing left to complete twice.
        killed = true;
        if (onComplete) {
            auto fn = std::move(onComplete);
            fn();
        }
    }
};

}  // namespace detail

using detail::TweenData;

// ---- handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (data_) data_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (data_) {
        // Zero becomes a single cycle. Any negative count runs without end, since Tick tests loops
        // < 0.
        data_->loops = loops == 0 ? 1 : loops;
        data_->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (data_) data_->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (data_) data_->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (data_) data_->realtime = ignoreTimeScale;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (data_) {
        // A null target clears the kill key but leaves an earlier link in force.
        data_->key = target;
        if (target) {
            data_->link = target->Life();
            data_->hasLink = true;
        }
    }
    return *this;
}
TweenHandle& TweenHandle::SetTargetKey(const void* key) {
    if (data_) data_->key = key;
    return *this;
}
TweenHandle& TweenHandle::SetLink(const Object* obj) {
    if (data_ && obj) {
        // A tween has one link, so this replaces the one SetTarget stored.
        data_->link = obj->Life();
        data_->hasLink = true;
    }
    return *this;
}
TweenHandle& TweenHandle::From(float start) {
    if (data_) data_->from = start;
    return *this;
}
TweenHandle& TweenHandle::From(Vec3 start) {
    if (data_) data_->from = start;
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (!data_ || data_->killed) return;
    if (complete) {
        // This lands on the end value even if the tween never started: whatever the start holds,
        // start + (end - start) * 1 is the end.
        data_->ApplyProgress(1);
        data_->Finish();
    }
    data_->killed = true;
}
bool TweenHandle::IsActive() const { return data_ && !data_->killed; }
float TweenHandle::Elapsed() const { return data_ ? static_cast<float>(data_->elapsed) : 0; }

// ---- manager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

std::shared_ptr<TweenData> TweenManager::Add(std::shared_ptr<TweenData> t) {
    // Without a current engine a fresh record keeps its zero stamps, so its time is counted from
    // clock zero.
    if (Engine::HasCurrent()) {
        const Clock& c = Engine::Current().clock();
        t->createdGame = c.time;
        t->createdReal = c.realtime;
    }
    pending_.push_back(t);
    return t;
}

void TweenManager::Tick(double gameNow, double realNow, AmbientPace pace) {
    // Tweens made since the last tick join now; ones made by callbacks below wait a tick.
    for (auto& p : pending_) {
        if (!p->killed) {
            active_.push_back(std::move(p));
        } else {
            finished_.push_back(std::move(p));
        }
    }
    pending_.clear();
    ticking_ = true;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        auto t = active_[i];  // keeps the tween alive while its callbacks run
        // A callback that ran earlier in this same tick may have killed it.
        if (t->killed) continue;
        if (t->LinkExpired()) {
            t->killed = true;
            continue;
        }
        t->elapsed = t->realtime ? realNow - t->createdReal : gameNow - t->createdGame;
        // The delay is a float and the clock a double: 0.2f is really about 0.200000003, so
        // without the tolerance a call due at exactly 0.2 would slip to the next frame.
        if (t->elapsed + 1e-6 < t->delay) continue;
        if (!t->started) {
            t->started = true;
            if (t->onStart) t->onStart(*t);
        }
        if (t->call) {
            auto fn = t->call;
            // Marked dead before the call, so a Kill with complete made from inside fn skips this
            // record instead of calling it again.
            t->killed = true;
            fn();
            t->Finish();
            continue;
        }
        double pos = t->elapsed - t->delay;
        // Handled apart because the cycle arithmetic below divides by the duration. An endless
        // tween of no duration also ends here, at progress 1.
        if (t->duration <= 0) {
            t->ApplyProgress(t->loopType == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0 ? 0.f : 1.f);
            t->Finish();
            continue;
        }
        double total = t->loops < 0 ? std::numeric_limits<double>::infinity()
                                    : static_cast<double>(t->duration) * t->loops;
        // Three loops of 0.5 s end at 1.5 s; an endless loop has an infinite total and does not
        // get in here. A yoyo with an even count finishes where it began: with 2 loops it goes out
        // and back, so the last value applied is progress 0.
        if (pos + 1e-6 >= total) {
            bool backAtStart = t->loopType == LoopType::Yoyo && t->loops % 2 == 0;
            t->ApplyProgress(backAtStart ? 0.f : 1.f);
            t->Finish();
            continue;
        }
        if (t->loops < 0) {
            // An endless loop is ambient: calm, it moves on the ambient steps only; asleep, it
            // ends its cycle and rests; awake again, it goes on from where it rested.
            if (pace.hold) {
                // Fixed once, on the first tick asleep, even if that tick is deferred. With a
                // duration of 2 and pos 5.3, floor(2.65) + 1 = 3 cycles, so it rests at 6.
                if (t->restAt < 0) t->restAt = (std::floor(pos / t->duration) + 1) * t->duration;
                pos = std::min(pos, t->restAt);
                if (pace.defer) continue;
            } else if (t->restAt >= 0) {
                (t->realtime ? t->createdReal : t->createdGame) += pos - t->restAt;
                // The creation stamp has just moved by the gap, so later ticks agree with this
                // position: rested at 6 and woken at 10, the stamp moves 4 s later and the next
                // tick reads on from 6.
                pos = t->restAt;
                t->restAt = -1;
            } else if (pace.defer) {
                continue;
            }
        }
        double cycle = std::floor(pos / t->duration);
        float frac = static_cast<float>((pos - cycle * t->duration) / t->duration);
        // Odd cycles of a yoyo run backwards: with a duration of 1 and pos 1.25, cycle is 1 and
        // frac 0.25, which becomes 0.75.
        if (t->loopType == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1) frac = 1 - frac;
        t->ApplyProgress(frac);
    }
    ticking_ = false;
    // Keeps the survivors in order; the finished are recycled only once the lists are whole
    // again, since clearing a record runs the destructors of what its callbacks captured.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->killed) {
            finished_.push_back(std::move(active_[i]));
        } else if (kept != i) {
            active_[kept++] = std::move(active_[i]);
        } else {
            ++kept;
        }
    }
    active_.resize(kept);
    for (auto& t : finished_) Recycle(t);
    finished_.clear();
}

std::shared_ptr<TweenData> TweenManager::Acquire() {
    if (free_.empty()) return std::make_shared<TweenData>();
    auto t = std::move(free_.back());
    free_.pop_back();
    return t;
}

void TweenManager::Recycle(std::shared_ptr<TweenData>& t) {
    constexpr std::size_t kKeep = 256;
    // A record still held by a handle must not be reused, or that old handle would steer somebody
    // else's tween. Such records, and those beyond the 256 kept, are just let go.
    if (!t || t.use_count() != 1 || free_.size() >= kKeep) {
        t.reset();
        return;
    }
    *t = TweenData{};
    free_.push_back(std::move(t));
}

int TweenManager::Kill(const void* key, bool complete) {
    // Tweens without a target have a null key, so a null here would otherwise match them all.
    if (!key) return 0;
    int n = 0;
    auto killIn = [&](std::vector<std::shared_ptr<TweenData>>& list) {
        // Walked by index, with a copy of each pointer, because a completion callback may start a
        // tween and grow pending_, which can move its storage.
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto t = list[i];
            if (t->killed || t->key != key) continue;
            ++n;
            if (complete) {
                // Completing a delayed call means making the call now. It is marked dead first so
                // that the call cannot set itself off again through Kill.
                if (t->call) {
                    t->killed = true;
                    t->call();
                } else {
                    t->ApplyProgress(1);
                }
                t->Finish();
            }
            t->killed = true;
        }
    };
    killIn(active_);
    killIn(pending_);
    return n;
}

int TweenManager::KillAll() {
    int n = 0;
    // Nothing is completed: neither onComplete nor a waiting call runs. Records already dead are
    // left out of the count.
    for (auto& t : active_) n += t->killed ? 0 : 1, t->killed = true;
    for (auto& t : pending_) n += t->killed ? 0 : 1, t->killed = true;
    return n;
}

bool TweenManager::IsTweening(const void* key) const {
    for (const auto& t : active_) {
        // The link is tested too, since the tween of a destroyed target stays listed until the
        // next tick. A tween still waiting out its delay counts as tweening.
        if (!t->killed && t->key == key && !t->LinkExpired()) return true;
    }
    for (const auto& t : pending_) {
        if (!t->killed && t->key == key && !t->LinkExpired()) return true;
    }
    return false;
}

// A tween whose target is gone is dead already, though the next tick drops it.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& t : active_) n += t->killed || t->LinkExpired() ? 0 : 1;
    for (const auto& t : pending_) n += t->killed || t->LinkExpired() ? 0 : 1;
    return n;
}

// ---- factories

namespace {

// Needs a current engine, so the factories below do as well.
TweenManager& Manager() { return Engine::Current().tweens(); }

template <class T>
T Mix(const T& a, const T& b, float e);
template <>
float Mix(const float& a, const float& b, float e) {
    return a + (b - a) * e;
}
template <>
Vec3 Mix(const Vec3& a, const Vec3& b, float e) {
    return a + (b - a) * e;
}

// Builds a tween from a getter and a setter. The start value is unknown until onStart runs, after
// the delay, so onStart and apply share a Span on the heap: the first fills in the start, the
// second mixes from it. Setting the target links the tween to that object, so Tick drops it before
// calling a getter or setter that holds a raw pointer to a destroyed node.
template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T to, float duration, const Object* target) {
    auto t = Manager().Acquire();
    t->duration = duration;
    struct Span {
        T start{};
        T end{};
    };
    auto span = std::make_shared<Span>();
    span->end = to;
    t->onStart = [span, get](TweenData& d) {
        if (auto* f = std::get_if<T>(&d.from)) {
            span->start = *f;
        } else {
            span->start = get();
        }
    };
    t->apply = [span, set](float e) { set(Mix(span->start, span->end, e)); };
    TweenHandle h(Manager().Add(t));
    if (target) h.SetTarget(target);
    return h;
}

}  // namespace

namespace Tweens {

TweenHandle Move(Node* node, Vec3 to, float duration) {
    return MakeValue<Vec3>([node] { return node->position(); }, [node](Vec3 v) { node->SetPosition(v); }, to,
                           duration, node);
}

// The position is read again at every step, so y and z can be changed by others while x is moving.
TweenHandle MoveX(Node* node, float x, float duration) {
    return MakeValue<float>(
        [node] { return node->position().x; },
        [node](float v) {
            Vec3 p = node->position();
            p.x = v;
            node->SetPosition(p);
        },
        x, duration, node);
}

TweenHandle LocalMove(Node* node, Vec3 to, float duration) {
    return MakeValue<Vec3>([node] { return node->localPosition(); },
                           [node](Vec3 v) { node->SetLocalPosition(v); }, to, duration, node);
}

TweenHandle Scale(Node* node, Vec3 to, float duration) {
    return MakeValue<Vec3>([node] { return node->localScale(); }, [node](Vec3 v) { node->SetLocalScale(v); },
                           to, duration, node);
}

TweenHandle Scale(Node* node, float to, float duration) { return Scale(node, Vec3{to, to, to}, duration); }

TweenHandle Fade(Graphic* g, float alpha, float duration) {
    return MakeValue<float>([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration, g);
}

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               const Object* target) {
    return MakeValue<float>(std::move(get), std::move(set), to, duration, target);
}

TweenHandle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
               const Object* target) {
    return MakeValue<Vec3>(std::move(get), std::move(set), to, duration, target);
}

// No key is set, so Kill by target cannot find this call unless the caller sets a target or key on
// the handle.
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto t = Manager().Acquire();
    t->delay = delay;
    t->realtime = ignoreTimeScale;
    t->call = std::move(fn);
    return TweenHandle(Manager().Add(t));
}

int Kill(const void* target, bool complete) { return Manager().Kill(target, complete); }
int KillAll() { return Manager().KillAll(); }
bool IsTweening(const void* target) { return Manager().IsTweening(target); }
int ActiveCount() { return Manager().ActiveCount(); }

}  // namespace Tweens

}  // namespace engine
