#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The creak of a wooden gate pushed open: each contact that finds the creak silent plays it
// again, quietly, at a pitch drawn in [MIN_PITCH, MAX_PITCH] so that no two creaks sound alike.
class WoodenGateRotateSound : public engine::Component {
public:
    static constexpr float VOLUME = 0.1f;
    static constexpr float MIN_PITCH = 1.0f;
    static constexpr float MAX_PITCH = 2.0f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- designer-set
    engine::Ref<engine::AudioSource> audioSource;  // the creak
};

}  // namespace vexmoor
