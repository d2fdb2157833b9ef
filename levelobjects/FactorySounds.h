#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The hum of a factory hall that wavers: its loop starts on the first frame, and every
// STEP_FRAMES frames its pitch moves by PITCH_STEP, up until it passes MAX_PITCH, then down
// until it falls below MIN_PITCH, and so on: one sweep each way every 2000 frames.
class FactorySounds : public engine::Component {
public:
    static constexpr int STEP_FRAMES = 20;
    static constexpr float PITCH_STEP = 0.01f;
    static constexpr float MIN_PITCH = 1.0f;
    static constexpr float MAX_PITCH = 2.0f;
    static constexpr int COUNTER_WRAP = 10000;  // a multiple of STEP_FRAMES: the cadence holds

    void Start() override;
    void Update() override;

    // --- designer-set
    engine::Ref<engine::AudioSource> AS;  // the looping hum

    int frameCount = 0;
    bool MovingUp = true;  // the pitch's direction
};

}  // namespace vexmoor
