/*
 * Turns the node by R each second, whatever the frame rate.
 */
#include "board/CDRotate.h"

void CDRotate::Update() { node()->Rotate(R * engine::Time::deltaTime()); }
