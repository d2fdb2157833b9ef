#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A tilt alarm: every second frame, once rb leans about the z axis so far that its rotation's
// z component passes MAX_TILT_Z (about 41 degrees), As sounds once, for good.
class CriticalUpwardSound : public engine::Component {
public:
    static constexpr float MAX_TILT_Z = 0.35f;  // |z| of the unit rotation quaternion
    static constexpr int COUNTER_WRAP = 100;

    void Update() override;

    // --- designer-set
    engine::Ref<engine::Rigidbody> rb;    // the body watched
    engine::Ref<engine::AudioSource> As;  // the alarm

    int frameCounter = 0;
    bool isPlayed = false;  // the alarm has sounded
};

}  // namespace vexmoor
