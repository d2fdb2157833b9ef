#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A pad that kicks itself along its own up axis when the barrel touches it, launching the barrel,
// and is put back where it started 0.1 s later. Other bodies (stones, the rider's bones) do not
// set it off, and contacts during a bounce are ignored. Lives on the pad's own dynamic body.
class BouncePad : public engine::Component {
public:
    static constexpr float RESET_DELAY = 0.1f;  // seconds from the kick to ResetPosition

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Ends the bounce: contacts count again and the pad is placed back at StartPosition (a jump,
    // not a motion: its velocity is kept).
    void ResetPosition();

    // --- designer-set
    float force = 0.0f;                   // N*s along the pad's local up, per bounce
    engine::Ref<engine::AudioSource> As;  // played at each bounce

    engine::Ref<engine::Rigidbody> rb;  // the pad's own body, from the first frame
    engine::Vector3 StartPosition;      // world position on the first frame
    bool wait = false;                  // a bounce is in progress
};

}  // namespace vexmoor
