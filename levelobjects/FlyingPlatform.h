#pragma once

#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// A platform that waits, frozen, until something first touches it, then travels between its
// waypoints for ever: 0 -> 1 -> ... -> last -> ... -> 0 -> 1 ..., pausing WaitToGoDown seconds
// before every leg. Each leg runs along one world axis: up or down at VerticalVelocity when the
// height differs, along x at HorizontalVelocity when x differs (x wins when both do, and such a
// leg stops at the waypoint's x). Lives on the platform's own dynamic body, which it moves by
// velocity with every other axis frozen.
class FlyingPlatform : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Coroutine GoUp();  // the legs, one after the other, for ever

    // --- designer-set
    std::vector<engine::Ref<engine::GameObject>> positions;  // waypoints; 0 is where it starts
    float VerticalVelocity = 0.0f;                           // m/s on legs that change height
    float HorizontalVelocity = 0.0f;                         // m/s on legs that change x
    float WaitToGoDown = 0.0f;                               // s before every leg

    engine::Ref<engine::Rigidbody> Rb;  // the platform's own body, from the first frame
    bool IsRunningCouroutine = false;   // the cycle has started (it never stops)
    int currentPoint = 1;               // index of the waypoint travelled to
    bool GoForward = true;              // walking up the list
    float MaxDistanceAllowed = 0.1f;    // m: arrived
    float Velocity = 0.0f;              // m/s of the current leg

private:
    bool ready_ = false;  // a body and at least two waypoints
};

}  // namespace vexmoor
