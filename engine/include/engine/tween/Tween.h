#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDescription.h"

namespace engine {

class GameObject;

// Tweens of the running engine: a property of a scene object (or a plain value) driven from its
// current value to a target over a duration, stepped once per frame after all component Update
// calls (see TweenDescription for the stepping rules and the lifetime of the returned reference).
// Durations and delays are seconds of scaled game time unless SetIgnoreTimeScale is chosen; a
// duration <= 0 applies the end value at once (a delay or loops set afterwards do not apply) and
// completes at the next update. A tween whose object is destroyed ends silently,
// without its completion callback. Making a tween requires a running engine.
class Tween {
public:
    Tween() = delete;

    // World position to `to` (metres).
    static TweenDescription& Move(GameObject& target, Vector3 to, float seconds);
    // Position relative to the parent to `to` (metres).
    static TweenDescription& MoveLocal(GameObject& target, Vector3 to, float seconds);
    // Local scale to `to`.
    static TweenDescription& Scale(GameObject& target, Vector3 to, float seconds);
    // Turns the object by 0 -> `degrees` about the world `axis` (any non-zero length) through its
    // pivot (its own origin unless SetPivot is used). Applied absolutely each frame to the world
    // placement read at the start, so loops do not drift and a full turn restores it.
    static TweenDescription& RotateAround(GameObject& target, Vector3 axis, float degrees, float seconds);
    // Same about `axis` in the object's own space as it is at the start; works in the parent's
    // space, so it follows a parent that moves meanwhile.
    static TweenDescription& RotateAroundLocal(GameObject& target, Vector3 axis, float degrees, float seconds);
    // A plain value from -> to, handed to onUpdate every update (UI sizes, alphas, volumes).
    static TweenDescription& Value(float from, float to, float seconds, std::function<void(float)> onUpdate);
    // Same, owned by `owner`: cancelled and queried with it, and ended silently when it is destroyed.
    static TweenDescription& Value(GameObject& owner, float from, float to, float seconds,
                                   std::function<void(float)> onUpdate);

    // Ends every tween targeting `target` (not its children); completion callbacks run only with
    // callComplete. Returns how many were ended.
    static int Cancel(GameObject& target, bool callComplete = false);
    // Ends one tween; false when it has already ended or the id is unknown (0 never names one).
    static bool Cancel(std::uint64_t id, bool callComplete = false);
    // True while a tween on `target` has work left, including one still in its delay.
    [[nodiscard]] static bool IsTweening(GameObject& target);
    [[nodiscard]] static bool IsTweening(std::uint64_t id);
};

}  // namespace engine
