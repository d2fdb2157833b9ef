#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/TweenDescription.h"

namespace engine {
class GameObject;
}

namespace vexmoor {

// Tweens for the moving parts of hazards. A part that carries an enabled kinematic Rigidbody is
// moved through the physics (MovePosition / MoveRotation at the next step), so that it sweeps
// through the space between two frames and pushes the barrel and the rider out of its way rather
// than jumping into them; a part without one has its transform set, as engine::Tween does.
//
// Each tween is a value tween owned by the part: engine::Tween::Cancel(part) ends it and
// engine::Tween::IsTweening(part) sees it, like any tween on the part. The start is read when the
// tween is made; easing is linear unless the caller sets another. The returned description chains
// as usual (loops, completion).
class KinematicTween {
public:
    KinematicTween() = delete;

    // Position relative to the parent, from where it is now to `to` (parent units).
    static engine::TweenDescription& MoveLocal(engine::GameObject& part, engine::Vector3 to, float seconds);
    // One coordinate of the local position (0 = x, 1 = y, 2 = z) to `to`; the other two are left
    // as they are at each update.
    static engine::TweenDescription& MoveLocalAxis(engine::GameObject& part, int axis, float to, float seconds);
    // Turns the part by 0 -> `degrees` about `axis` of its own space as it is now (any non-zero
    // length), about its own origin.
    static engine::TweenDescription& RotateAroundLocal(engine::GameObject& part, engine::Vector3 axis, float degrees,
                                                       float seconds);
    // Places the part at `localPosition` now, through the physics when it is a kinematic body.
    static void PlaceLocal(engine::GameObject& part, engine::Vector3 localPosition);
};

}  // namespace vexmoor
