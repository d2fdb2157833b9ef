#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A spiked ball kept rolling to and fro in its channel: 0.2 s after activation it is pushed by
// `force`; whenever it then stalls (slower than 0.1 m/s) it is nudged by a sixth of the push
// towards the channel's middle (local x = 1 below its parent), at most once per 21 frames. Its
// rolling sound follows its speed. A ball activated after a checkpoint has been passed (the
// level restored for a continue) stays where it lies: its component switches itself off.
class SpikeBallBehaviour : public engine::Component {
public:
    static constexpr float PUSH_DELAY = 0.2f;        // seconds from activation to the first push
    static constexpr float STALL_SPEED = 0.1f;       // m/s below which the ball counts as stalled
    static constexpr float CHANNEL_MIDDLE = 1.0f;    // local x of the channel's middle
    static constexpr int FRAMES_BETWEEN_KICKS = 20;  // a kick waits for more frames than this
    static constexpr float KICK_SHARE = 6.0f;        // a kick is force / KICK_SHARE

    void OnEnable() override;
    void LateUpdate() override;

    // Scheduled PUSH_DELAY after activation.
    void AddForce();

    // The rolling volume for `magnitude` (speed / DivideBy): 1 from 1 up, 0 below 0.3, half the
    // magnitude in between.
    [[nodiscard]] static float VolumeFor(float magnitude);

    // --- designer-set
    engine::Ref<engine::Rigidbody> rb;    // the ball's body
    engine::Vector3 force;                // the first push, world axes (N*s)
    engine::Ref<engine::AudioSource> As;  // the rolling sound
    float DivideBy = 20.0f;               // speed (m/s) that gives the full rolling volume

    // --- code
    float magnitude = 0.0f;  // last speed / DivideBy
    int frameCount = 0;      // frames since the last kick

private:
    bool checked_ = false;
    bool ready_ = false;
};

}  // namespace vexmoor
