#pragma once

#include "core/FloatReference.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Shows the rider's damage on its own particle system inside the rider (the subtree tagged
// "PSDamage"): no particles while unhurt, then more and faster ones the longer the bones have
// touched what they should not.
class SkeletonHealthRenderer : public engine::Component {
public:
    SkeletonHealthRenderer() = default;
    SkeletonHealthRenderer(const SkeletonHealthRenderer& other) = default;

    void Start() override;
    void Update() override;

    // --- designer-set
    FloatReference collisionTime;  // seconds of damaging contact

    // --- first frame
    engine::Ref<engine::ParticleSystem> PS;  // its own particle system
};

}  // namespace vexmoor
