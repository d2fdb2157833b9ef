#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A conveyor belt: every physics step, each body touching this object's collider is pushed with
// ForceVector (world axes, a continuous force), and the belt's shared material scrolls its
// "_BaseMap" texture by game time * scrollSpeedX, so every belt of that material moves in step
// and slows with game time. The renderer is the one on this object.
class Treadmill : public engine::Component {
public:
    static constexpr const char* TEXTURE_PROPERTY = "_BaseMap";

    void FixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // --- designer-set
    engine::Vector3 ForceVector;  // N, world axes, on every touching body
    float scrollSpeedX = 0.0f;    // texture widths per second of game time

    engine::Ref<engine::Renderer> r;    // found on the first step that has one
    engine::Ref<engine::Material> mat;  // the renderer's shared material, as last scrolled
};

}  // namespace vexmoor
