#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// A machine that hurls a wrench across the course every 1.1 s: the wrench is put back at the
// start position with its rotation and velocity cleared, kicked across the course (along the
// world -z, slightly up) and set tumbling; the warning light turns white at the throw and red,
// with the warning sound, 0.1 s before the next. Throwing ends for good at the first throw that
// finds the run lost.
//
// The thrower owns exactly one wrench, its third child: a thrower copied with the level for a
// checkpoint backup carries the old wrench along, which the copy's first frame replaces.
class WrenchThrower : public engine::Component {
public:
    static constexpr float WHITE_SECONDS = 1.0f;  // from the throw to the red warning
    static constexpr float RED_SECONDS = 0.1f;    // from the red warning to the next throw
    static constexpr int WRENCH_CHILD = 2;        // the spawned wrench's index among the children

    void Start() override;

    // --- designer-set
    engine::Ref<engine::GameObject> Wrench;         // the wrench template (with a rigid body)
    engine::Ref<engine::GameObject> StartPosition;  // where each throw starts
    float Force = 8.0f;                             // throw strength (N*s of impulse across the course)
    engine::Ref<engine::GameObject> arch;           // the warning light, with a mesh renderer
    engine::Ref<engine::AudioSource> WrenchThrowerSound;

    // --- code
    engine::Ref<engine::GameObject> CurrentWrench;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::MeshRenderer> meshRenderer;

private:
    engine::Coroutine ThrowWrench();
};

}  // namespace vexmoor
