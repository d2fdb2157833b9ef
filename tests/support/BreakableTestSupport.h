// Shared set-up of the breakables' tests: the real templates of tools/content/breakables.py placed
// as a course places them, in the small level run of the hazards' tests (the real run manager, the
// HUD's health indicator, roads, stand-in barrels, the real player when the rider must be hurt).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/GameEvent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/HazardTestSupport.h"

namespace vexmoor::testsupport::breakables {

using engine::GameObject;
using engine::Vector3;

class BreakableTest : public hazards::HazardTest {
protected:
    BreakableTest() : HazardTest("Breakables") {}

    // A copy of the prop placed as a course places it (see PieceTest::Place).
    GameObject& Prop(const std::string& name, Vector3 at, float degrees = 0.0f,
                     const std::function<void(GameObject&)>& tune = {}) {
        return Place(name, at, degrees, tune);
    }

    // The first live object named `name` in the scene, or nullptr.
    GameObject* Live(const std::string& name) { return World().Find(name); }

    // An event asset of the test's own, for a field a designer wires to a scene's event.
    GameEvent& TestEvent(const std::string& path) {
        Assets().Add(path, std::make_unique<GameEvent>());
        return *Assets().Load<GameEvent>(path);
    }

    // A contact as the physics reports it to `receiver`: `impulse` N*s on the receiver's
    // collider from `other`'s (whose body, if any, is the toucher).
    static engine::Collision Hit(engine::Collider& receiver, engine::Collider& other, float impulse) {
        return {receiver,
                other,
                other.AttachedRigidbody(),
                Vector3{},
                Vector3{impulse, 0.0f, 0.0f},
                std::span<const engine::ContactPoint>{}};
    }
};

}  // namespace vexmoor::testsupport::breakables
