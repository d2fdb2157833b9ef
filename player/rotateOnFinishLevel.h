#pragma once

#include "core/FloatReference.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// Turns its object about the vertical axis with a squeal when the level is finished: two degrees
// of yaw a frame, from 1 up to past 90, for as long as the barrel keeps rolling forward. The
// squeal is as loud as the barrel is fast, and falls silent when the turn ends.
class rotateOnFinishLevel : public engine::Component {
public:
    // The level-finished event: the squeal, and the turn.
    void RotateAtFinish();

    // --- designer-set
    FloatReference BarrelSpeed;  // world units per second; the turn needs more than 0.1
    engine::Ref<engine::AudioSource> SquealingSound;

    // --- run state
    int a = 1;                           // degrees: the yaw the next step sets
    engine::Vector3 MyVector;            // its x and z are the pitch and roll held during the turn
    engine::Quaternion currentRotation;  // the rotation last set

private:
    engine::Coroutine Rotate();
};

}  // namespace vexmoor
