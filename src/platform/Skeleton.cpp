/*
 * Plays keyframed clips on tracks and turns the result into one pose per skeleton part.
 * SetAnimation puts an entry on a track, Update moves its time on and raises Complete, and
 * SamplePose reads the entry's time to sample the clip's timelines. The pose is built in three
 * steps: channel values on each part's rest offset, then the parents' transforms, then the
 * picture's place around its pivot.
 */
#include "platform/Skeleton.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace engine {

float Timeline::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        // With keys at times 0, 1 and 1, a sample at exactly 1 ends the first segment; anything
        // later starts from the second key at 1, which gives a sudden jump.
        if (t <= b.time) {
            float span = b.time - a.time;
            float f = span <= 0 ? 1 : (t - a.time) / span;
            return a.value + (b.value - a.value) * Evaluate(a.ease, f);
        }
    }
    return keys.back().value;
}

const SkeletonClip* SkeletonData::FindClip(const std::string& clipName) const {
    for (const auto& c : clips) {
        if (c.name == clipName) return &c;
    }
    return nullptr;
}

float TrackEntry::AnimationTime() const {
    if (duration <= 0) return 0;
    // Track time is never wrapped, so Update can count cycles; 2.5 in a clip of length 1 shows the
    // pose at 0.5. A clip that does not loop holds its last pose.
    if (loop) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const auto& skeleton = Data();
    const SkeletonClip* clip = skeleton ? skeleton->FindClip(name) : nullptr;
    if (!clip) return nullptr;
    if (track < 0) return nullptr;
    if (tracks_.size() <= static_cast<std::size_t>(track)) {
        tracks_.resize(track + 1);
        spare_.resize(track + 1);
    }
    std::shared_ptr<TrackEntry> e = std::move(spare_[track]);
    // A count of 1 means this local pointer is the sole owner. An entry still held elsewhere is
    // left as it is and a new one is made, so its holder never sees it turn into another
    // animation. Playing A, B, then C reuses A's entry for C.
    if (e && e.use_count() == 1) {
        e->loop = false;
        e->timeScale = 1;
        e->trackTime = 0;
        e->deferredTime = 0;
        e->resting = false;
        e->Complete.ClearListeners();
    } else {
        e = std::make_shared<TrackEntry>();
    }
    e->animationName = name;
    e->loop = loop;
    e->clip = clip;
    e->data = skeleton;
    e->duration = clip->duration;
    spare_[track] = std::move(tracks_[track]);
    tracks_[track] = e;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[track];
}

void AnimationState::Update(float dt, AmbientPace pace) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // This extra owner also keeps SetAnimation from recycling the entry while its own Complete
        // handler is running.
        std::shared_ptr<TrackEntry> e = tracks_[i];  // a Complete handler may replace it
        if (!e) continue;
        float step = dt * e->timeScale;
        if (step <= 0 || e->duration <= 0) continue;
        if (e->loop) {
            if (!pace.hold) e->resting = false;
            if (pace.hold && (e->resting || e->trackTime <= 0)) {
                e->deferredTime = 0;  // at rest at a cycle's end: the pose of the cycle's start
                continue;
            }
            if (pace.defer) {
                // Deferred time is paid back in one step: three held steps of 0.02 and a normal
                // one move the loop by 0.08.
                e->deferredTime += step;
                continue;
            }
            step += e->deferredTime;
            e->deferredTime = 0;
        }
        float before = e->trackTime;
        e->trackTime += step;
        if (e->loop && pace.hold) {
            // Stops at the next cycle boundary: with duration 2, a step from 3.5 to 4.5 is cut to
            // 4, and Complete still fires for that cycle.
            const float end = (std::floor(before / e->duration) + 1) * e->duration;
            if (e->trackTime >= end) {
                e->trackTime = end;
                e->resting = true;
            }
        }
        if (e->loop) {
            auto cyclesBefore = static_cast<long long>(std::floor(before / e->duration));
            auto cyclesAfter = static_cast<long long>(std::floor(e->trackTime / e->duration));
            // One long step can finish several cycles: from 0.9 to 3.1 with duration 1 fires
            // Complete three times, unless a handler replaces the entry.
            for (long long c = cyclesBefore; c < cyclesAfter; ++c) {
                e->Complete.Invoke(e.get());
                if (tracks_.size() <= i || tracks_[i] != e) break;
            }
        } else if (before < e->duration && e->trackTime >= e->duration) {
            e->Complete.Invoke(e.get());
        }
    }
}

void SkeletonAnimation::Awake() {
    raycastTarget = false;
    state.data = skeletonData;
}

void SkeletonAnimation::Update() {
    // Data() falls back to this copy when the field is null, so without the refresh a cleared
    // field would go on finding the old skeleton's clips.
    state.data = skeletonData;
    state.Update(Time::deltaTime() * timeScale, Engine::Current().ambientPace());
}

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
    auto e = state.GetCurrent(track);
    return e ? e->animationName : std::string();
}

Vec2 SkeletonAnimation::NaturalSize() const {
    if (!skeletonData || skeletonData->parts.empty()) return {};
    // The first part is the body: its size stands for the whole.
    const SkeletonPart& p = skeletonData->parts.front();
    if (p.size.x > 0 || p.size.y > 0) return p.size;
    return p.sprite ? p.sprite->size : Vec2{};
}

std::vector<PartPose> SkeletonAnimation::SamplePose() const {
    std::vector<PartPose> out;
    SamplePose(out);
    return out;
}

void SkeletonAnimation::SamplePose(std::vector<PartPose>& out) const {
    out.clear();
    if (!skeletonData) return;
    const auto& parts = skeletonData->parts;
    struct Local {
        Vec2 offset;
        float rot = 0;
        Vec2 scale{1, 1};
    };
    // Scratch kept across calls: every cat samples its pose every frame.
    static thread_local std::vector<Local> local;
    local.assign(parts.size(), Local{});
    for (std::size_t i = 0; i < parts.size(); ++i) local[i].offset = parts[i].offset;
    // Track 0 alone shapes the pose; entries on other tracks still advance and raise Complete.
    if (auto e = state.GetCurrent(0); e && e->clip) {
        float t = e->AnimationTime();
        for (const auto& tl : e->clip->timelines) {
            // After a skeleton swap the entry still plays the old skeleton's clip, whose part
            // numbers may not exist here.
            if (tl.part < 0 || static_cast<std::size_t>(tl.part) >= parts.size()) continue;
            Local& l = local[tl.part];
            float v = tl.Sample(t);
            switch (tl.channel) {
                case Channel::X: l.offset.x += v; break;
                case Channel::Y: l.offset.y += v; break;
                case Channel::Rotation: l.rot += v; break;
                case Channel::ScaleX: l.scale.x *= v; break;
                case Channel::ScaleY: l.scale.y *= v; break;
            }
        }
    }
    // Compose parent transforms (parents come before their children).
    struct World {
        Vec2 pivot;
        float rot = 0;
        Vec2 scale{1, 1};
    };
    static thread_local std::vector<World> world;
    world.assign(parts.size(), World{});
    constexpr float kDeg = 3.14159265f / 180.f;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Local& l = local[i];
        int p = parts[i].parent;
        // A parent at or after this index has no world transform yet, so the part is placed as a
        // root.
        if (p < 0 || static_cast<std::size_t>(p) >= i) {
            world[i] = {l.offset, l.rot, l.scale};
        } else {
            const World& pw = world[p];
            float c = std::cos(pw.rot * kDeg), s = std::sin(pw.rot * kDeg);
            // Scale comes before rotation: a parent at (10, 0), turned 90 degrees and scaled by 2,
            // puts a child with offset (3, 0) at (10, 6).
            Vec2 o{l.offset.x * pw.scale.x, l.offset.y * pw.scale.y};
            world[i].pivot = {pw.pivot.x + o.x * c - o.y * s, pw.pivot.y + o.x * s + o.y * c};
            world[i].rot = pw.rot + l.rot;
            world[i].scale = {pw.scale.x * l.scale.x, pw.scale.y * l.scale.y};
        }
    }
    out.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const World& w = world[i];
        float c = std::cos(w.rot * kDeg), s = std::sin(w.rot * kDeg);
        // The picture's offset turns and scales with its own part, so the picture swings around
        // the pivot.
        Vec2 po{parts[i].pictureOffset.x * w.scale.x, parts[i].pictureOffset.y * w.scale.y};
        out[i].position = {w.pivot.x + po.x * c - po.y * s, w.pivot.y + po.x * s + po.y * c};
        out[i].rotation = w.rot;
        out[i].scale = w.scale;
    }
}

}  // namespace engine
