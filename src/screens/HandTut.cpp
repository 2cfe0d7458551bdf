/*
 * Starts one endless tween, linked to this component, from the scale found at Start.
 */
#include "screens/HandTut.h"

void HandTut::Start() {
    engine::Node* n = node();
    engine::Vec3 s = n->localScale();
    engine::Tweens::Scale(n, s * kPulseScale, kPulseTime).SetLoops(-1, engine::LoopType::Yoyo).SetLink(this);
}
