#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The creak of a hinged part (a drawbridge, a flap): every second physics step the object's
// world Euler angles are compared with those of the last check; a turn of more than
// MIN_DEGREES about x (else about z) sets the looping creak to volume CREAK_VOLUME and pitch
// d / 10 + 0.8 (d the turn in degrees), and standing still sets its volume to 0. A change of
// more than WRAP_DEGREES is the angle crossing 0/360, not a turn, and leaves the sound as it is.
class Hing_Ground_Sound : public engine::Component {
public:
    static constexpr float MIN_DEGREES = 0.1f;
    static constexpr float WRAP_DEGREES = 300.0f;
    static constexpr float CREAK_VOLUME = 0.1f;
    static constexpr float PITCH_PER_DEGREE = 0.1f;
    static constexpr float BASE_PITCH = 0.8f;
    static constexpr int COUNTER_WRAP = 100;  // the step counter restarts here (even: keeps the cadence)

    void Awake() override;
    void FixedUpdate() override;

    // Stores the current angles and creaks for a turn of `d` degrees.
    void MakeSound(float d);

    // --- designer-set
    engine::Ref<engine::AudioSource> audioSource;  // the looping creak

    engine::Vector3 oldEulerAngles;  // degrees, at the last check
    int framecount = 0;              // physics steps, modulo COUNTER_WRAP
};

}  // namespace vexmoor
