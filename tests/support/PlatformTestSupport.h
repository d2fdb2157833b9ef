// Shared set-up of the force pad and moving platform tests: the real templates of
// tools/content/platforms.py (see PieceTestSupport.h), on a static ground, with stand-in bodies
// for the barrel (a 100 kg cylinder tagged "barrel", as the player's) and for anything else.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/Helpers.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/debug/LogCapture.h"
#include "support/PieceTestSupport.h"

namespace vexmoor::testsupport::platforms {

using engine::GameObject;
using engine::Vector3;

inline constexpr float STEP = PIECE_STEP;  // seconds per test frame
inline constexpr float BARREL_RADIUS = 0.5f;
inline constexpr float BARREL_MASS = 100.0f;

// Frames of STEP that make up `seconds`.
inline int Frames(float seconds) {
    return PieceFrames(seconds);
}

// Degrees between two directions.
inline float AngleBetween(Vector3 a, Vector3 b) {
    const float cosine = Vector3::Dot(a.Normalized(), b.Normalized());
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
}

class PlatformTest : public PieceTest {
protected:
    PlatformTest() : PieceTest("Platforms") {}

    // A static slab whose top runs from fromX to toX at height y, as deep as a course.
    static GameObject& Ground(float fromX = -30.0f, float toX = 30.0f, float y = 0.0f,
                              const std::string& name = "Ground") {
        GameObject& ground = GameObject::Create(name);
        ground.SetTag(std::string(Helpers::ROAD_TAG));
        ground.GetTransform().SetPosition({(fromX + toX) / 2.0f, y - 0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().SetSize({toX - fromX, 1.0f, 4.0f});
        return ground;
    }

    // The barrel's stand-in: a cylinder across the course, held to the course plane and upright in
    // it like the player's barrel, tagged `tag`.
    static engine::Rigidbody& Barrel(Vector3 at, const std::string& tag = std::string(Helpers::BARREL_TAG),
                                     float mass = BARREL_MASS, const std::string& name = "Barrel") {
        GameObject& barrel = GameObject::Create(name);
        barrel.SetTag(tag);
        barrel.GetTransform().SetPosition(at);
        auto& cylinder = barrel.AddComponent<engine::CylinderCollider>();
        cylinder.SetRadius(BARREL_RADIUS);
        cylinder.SetHeight(1.0f);
        cylinder.SetDirection(2);
        auto& body = barrel.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        body.SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y);
        return body;
    }

    // A dynamic box that neither rolls nor leaves the course plane.
    static engine::Rigidbody& Crate(Vector3 at, Vector3 size = {0.6f, 0.6f, 0.6f}, float mass = 1.0f,
                                    const std::string& name = "Crate") {
        GameObject& crate = GameObject::Create(name);
        crate.GetTransform().SetPosition(at);
        crate.AddComponent<engine::BoxCollider>().SetSize(size);
        auto& body = crate.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        body.SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION);
        return body;
    }

    static GameObject& Child(GameObject& root, const std::string& path) { return Below(root, path); }

    // Runs frames until `done` holds; false after `maxFrames` without.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace vexmoor::testsupport::platforms
