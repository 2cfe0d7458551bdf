/*
 * Builds a one-part skeleton around a picture and fills in its clips as keyframe tables. The jump
 * clips chain: each starts at the scales where the one before ends, 0.78 high by 1.14 wide, then
 * 1.04 by 0.97, and the last returns to 1. A change to one of these shared poses has to be made in
 * both clips, or the picture snaps between them.
 */
#include "render/HopSkeleton.h"

namespace engine {
namespace {

Timeline Track(Channel ch, std::initializer_list<Keyframe> keys) {
    Timeline t;
    t.part = 0;
    t.channel = ch;
    t.keys = keys;
    return t;
}

}  // namespace

std::shared_ptr<const SkeletonData> HopSkeleton::Build(std::string name, Sprite picture, Vec2 size) {
    auto data = std::make_shared<SkeletonData>();
    data->name = std::move(name);
    // Has to come before the picture is moved from below. One side of zero or less discards both:
    // {80, 0} becomes the picture's own size, or 100 by 100 without a picture.
    if (size.x <= 0 || size.y <= 0) size = picture ? picture->size : Vec2{100, 100};
    SkeletonPart body;
    body.name = "body";
    body.sprite = std::move(picture);
    body.size = size;
    // The two offsets cancel out: at height 100 they are -50 and 50, so the picture at rest stays
    // centred on the origin while it scales and turns about its lower edge.
    body.offset = {0, -size.y / 2};       // pivot at the feet
    body.pictureOffset = {0, size.y / 2};  // the picture stands on it
    data->parts.push_back(body);
    const float h = size.y;
    using C = Channel;
    constexpr Ease S = Ease::InOutSine, O = Ease::OutQuad, I = Ease::InQuad;

    data->clips.push_back({"jump1", 0.18f,
                           {Track(C::ScaleY, {{0, 1, O}, {0.18f, 0.78f, S}}),
                            Track(C::ScaleX, {{0, 1, O}, {0.18f, 1.14f, S}})}});
    data->clips.push_back({"jump2", 0.4f,
                           {Track(C::ScaleY, {{0, 0.78f, O}, {0.12f, 1.14f, S}, {0.4f, 1.04f, S}}),
                            Track(C::ScaleX, {{0, 1.14f, O}, {0.12f, 0.88f, S}, {0.4f, 0.97f, S}}),
                            Track(C::Rotation, {{0, 0, S}, {0.15f, -7, S}, {0.4f, 0, S}})}});
    data->clips.push_back({"jump3", 0.32f,
                           {Track(C::ScaleY, {{0, 1.04f, I}, {0.07f, 0.8f, O}, {0.2f, 1.05f, S}, {0.32f, 1, S}}),
                            Track(C::ScaleX, {{0, 0.97f, I}, {0.07f, 1.16f, O}, {0.2f, 0.97f, S}, {0.32f, 1, S}})}});
    // Both tracks end on the value they start with, so a loop shows no jump.
    data->clips.push_back({"idle", 2.2f,
                           {Track(C::ScaleY, {{0, 1, S}, {1.1f, 1.035f, S}, {2.2f, 1, S}}),
                            Track(C::ScaleX, {{0, 1, S}, {1.1f, 0.99f, S}, {2.2f, 1, S}})}});
    // Hop heights follow the drawn height: at 100 units the picture rises 9 at 0.2 s and 5 at 0.9
    // s.
    data->clips.push_back({"idle2", 1.3f,
                           {Track(C::Rotation, {{0, 0, S}, {0.3f, 8, S}, {0.65f, -8, S}, {1.0f, 3, S}, {1.3f, 0, S}}),
                            Track(C::Y, {{0, 0, O}, {0.2f, 0.09f * h, I}, {0.4f, 0, O}, {0.75f, 0, O}, {0.9f, 0.05f * h, I}, {1.05f, 0, S}}),
                            Track(C::ScaleY, {{0, 1, S}, {0.1f, 0.92f, O}, {0.2f, 1.05f, S}, {0.42f, 0.93f, O}, {0.55f, 1, S},
                                              {1.05f, 0.95f, O}, {1.2f, 1, S}}),
                            Track(C::ScaleX, {{0, 1, S}, {0.1f, 1.06f, O}, {0.2f, 0.97f, S}, {0.42f, 1.05f, O}, {0.55f, 1, S},
                                              {1.05f, 1.04f, O}, {1.2f, 1, S}})}});
    return data;
}

}  // namespace engine
