// Small scenes and a message recorder shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFrames.h"

namespace physics_test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr double STEP_SECONDS = 0.02;  // the default fixed step: one frame of this length runs one step

// Writes every physics message its object receives as "<Message>:<other collider's object>", and
// keeps the data of the collision messages.
class MessageLog : public engine::Component {
public:
    struct Hit {
        std::string message;
        std::string thisCollider;  // object of the receiver's own collider in the pair
        Vector3 relativeVelocity;
        Vector3 impulse;
        int contactCount = 0;
        Vector3 firstNormal;
        bool otherHasBody = false;
    };

    std::vector<std::string> lines;
    std::vector<Hit> hits;
    std::vector<float> jointBreaks;

    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& collision) override { Record("CollisionEnter", collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Record("CollisionStay", collision); }
    void OnCollisionExit(const engine::Collision& collision) override { Record("CollisionExit", collision); }
    void OnJointBreak(float force) override {
        jointBreaks.push_back(force);
        lines.push_back("JointBreak");
    }

    [[nodiscard]] int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

private:
    void Note(const char* message, const engine::Collider& other) {
        lines.push_back(std::string(message) + ":" + other.Owner().Name());
    }
    void Record(const char* message, const engine::Collision& collision) {
        Note(message, collision.GetCollider());
        Hit hit{message,
                collision.ThisCollider().Owner().Name(),
                collision.RelativeVelocity(),
                collision.Impulse(),
                collision.ContactCount(),
                Vector3::Zero(),
                collision.GetRigidbody() != nullptr};
        if (collision.ContactCount() > 0) hit.firstNormal = collision.GetContact(0).normal;
        hits.push_back(hit);
    }
};

// An object with a box collider of `size` at `position`.
inline GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One()) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}
// A static 40 m x 1 m x 40 m slab whose top face is at y = 0.
inline GameObject& Floor() {
    return Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
}
// A dynamic box of `size` with a Rigidbody of `mass`.
inline engine::Rigidbody& DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One(),
                                     float mass = 1.0f) {
    auto& body = Box(name, position, size).AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    return body;
}

// A fresh headless engine per test.
class PhysicsTest : public ::testing::Test {
protected:
    void Step(int steps = 1) { vexmoor::testsupport::RunFrames(engine, steps, STEP_SECONDS); }

    engine::Engine engine{{.headless = true}};
};

}  // namespace physics_test
