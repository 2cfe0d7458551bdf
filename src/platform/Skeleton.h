#pragma once
// A small skeletal animation runtime: a skeleton is a list of parts (pictures with an
// offset, a pivot and a parent part) and named animations, each a set of keyframed
// channels (offset, rotation, scale) on those parts. Animations play on tracks; an entry
// reports each completed cycle through its Complete event.

#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace engine {

enum class Channel { X, Y, Rotation, ScaleX, ScaleY };

struct Keyframe {
    float time = 0;
    float value = 0;
    Ease ease = Ease::InOutSine;  // easing from this key to the next
};

struct Timeline {
    int part = 0;
    Channel channel = Channel::Y;
    std::vector<Keyframe> keys;  // sorted by time
    float Sample(float t) const;
};

struct SkeletonClip {
    std::string name;
    float duration = 1;
    std::vector<Timeline> timelines;
};

struct SkeletonPart {
    std::string name;
    Sprite sprite;          // may be null for a pure pivot
    Vec2 offset;            // position of the pivot in the parent part (or the skeleton)
    Vec2 size;              // drawn size; zero means the picture's natural size
    Vec2 pictureOffset;     // the picture's centre relative to the pivot
    int parent = -1;
};

struct SkeletonData {
    std::string name;
    std::vector<SkeletonPart> parts;
    std::vector<SkeletonClip> clips;
    const SkeletonClip* FindClip(const std::string& clipName) const;
};

struct PartPose {
    Vec2 position;      // picture centre in the skeleton's space
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
};

class TrackEntry {
public:
    std::string animationName;
    bool loop = false;
    float timeScale = 1;
    float trackTime = 0;
    float duration = 0;
    Event<TrackEntry*> Complete;
    const SkeletonClip* clip = nullptr;
    std::shared_ptr<const SkeletonData> data;  // keeps `clip` alive when the skeleton is swapped
    float AnimationTime() const;  // time within the current cycle
    // A loop's time held back while the game rests (see AmbientPace in Time.h).
    float deferredTime = 0;
    bool resting = false;  // a loop come to rest at the end of a cycle
};

class AnimationState {
public:
    // Plays `name` on a track, replacing what played there; null when no such animation.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void Update(float dt, AmbientPace pace = {});

    std::shared_ptr<const SkeletonData> data;
    // Reads the skeleton from its owner's field, so an animation can be set right after the
    // field is (before the next frame).
    void Follow(const std::shared_ptr<const SkeletonData>* source) { source_ = source; }

private:
    const std::shared_ptr<const SkeletonData>& Data() const { return source_ && *source_ ? *source_ : data; }
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    // Per track, the entry the current one replaced: reused by the next SetAnimation once
    // nobody else holds it, so a cat's fidgets cost no allocation.
    std::vector<std::shared_ptr<TrackEntry>> spare_;
    const std::shared_ptr<const SkeletonData>* source_ = nullptr;
};

class SkeletonAnimation : public Graphic {
public:
    SkeletonAnimation() {
        AddTraits(kSkeleton);
        state.Follow(&skeletonData);
    }
    std::shared_ptr<const SkeletonData> skeletonData;
    float timeScale = 1;
    AnimationState state;

    void Awake() override;
    void Update() override;
    // The name of the animation playing on a track, or "".
    std::string CurrentAnimationName(int track = 0) const;
    // Pose of every part for the current animation times.
    std::vector<PartPose> SamplePose() const;
    void SamplePose(std::vector<PartPose>& out) const;  // reuses `out`'s storage
    Vec2 NaturalSize() const override;
};

}  // namespace engine
