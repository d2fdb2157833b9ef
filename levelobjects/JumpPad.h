#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// A launch pad: a loose plate (`Pad`, a dynamic body held in its housing) that is kicked along
// its own up axis whenever it has come to rest and then rested `time` seconds; whatever stands on
// the plate goes up with it. The plate falls back by gravity, so the pad works upright and tilted,
// not on a wall. Runs from the first frame for the life of the piece, whatever the run state.
class JumpPad : public engine::Component {
public:
    static constexpr float REST_SPEED = 0.01f;  // m/s: the plate counts as settled at or below it

    void Start() override;

    // One kick now, without the sound (for events and buttons).
    void GoUpAgain();

    // settle (speed <= REST_SPEED, tested at the end of each frame) -> rest `time` s -> kick, for ever
    engine::Coroutine GoUpAgain1();

    // --- designer-set
    engine::Ref<engine::GameObject> Pad;            // the plate; needs a dynamic Rigidbody
    float force = 0.0f;                             // N*s along the plate's local up, per kick
    float time = 0.0f;                              // seconds of rest between settling and the kick
    engine::Ref<engine::AudioSource> JumpPadSound;  // played at each timed kick

    engine::Ref<engine::Rigidbody> rb;  // the plate's body; none until the first frame finds it

private:
    void Kick();
};

}  // namespace vexmoor
