#pragma once

#include "core/GameEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace vexmoor {

// A checkpoint on a trigger volume of the level. The first time the barrel rolls through it while
// the run is not lost, it records its own position as the restart point (which also makes the run
// manager back the level up), plays its sound, turns green a frame later and announces the pass.
// It fires once per level copy; the copies made for a backup start unpassed, so that a level
// restored at a continue can record the checkpoint again and take a fresh backup.
class CheckPoint : public engine::Component {
public:
    // Shown while the checkpoint waits for the barrel, and once it has been passed.
    static constexpr engine::Color UNPASSED_COLOR = engine::Color::Red();
    static constexpr engine::Color32 PASSED_COLOR{0, 200, 0, 255};

    CheckPoint() = default;
    // A copy (a backup of the level, or any spawn) starts unpassed whatever the original's state.
    CheckPoint(const CheckPoint& other);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scheduled-call target: shows the passed colour.
    void ChangeColor();

    // --- designer-set
    engine::Ref<engine::Material> CheckpointMaterial;  // its colour shows the checkpoint's state
    engine::Ref<engine::AudioSource> Sound;            // played when the checkpoint is passed
    engine::Ref<GameEvent> CheckpointPassed;

    // --- set by code
    bool isTriggered = false;  // already passed in this level copy
};

}  // namespace vexmoor
