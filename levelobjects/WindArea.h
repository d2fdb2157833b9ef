#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A wind volume (a trigger on this object) that pushes the barrel while it is inside, every
// physics step, with a continuous force of direction * strength / (|barrel x - Center x| + 1):
// strongest level with the centre, falling off with the distance along the course only. Only the
// barrel's body is pushed; the rider rides along on it.
class WindArea : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The push for a barrel at world x `barrelX` (newtons per unit of `direction`).
    [[nodiscard]] float StrengthAt(float barrelX) const;

    // --- designer-set
    float strength = 0.0f;                   // N per unit of direction, level with the centre
    engine::Vector3 direction;               // world axes, used as given (not normalised)
    engine::Ref<engine::GameObject> Center;  // the point the fall-off is measured from

    float currentStrength = 0.0f;             // the last push's strength
    bool isEntered = false;                   // the barrel is inside the volume
    engine::Ref<engine::Rigidbody> BarrelRB;  // captured on entry

private:
    bool centerMissing_ = false;  // reported once
};

}  // namespace vexmoor
