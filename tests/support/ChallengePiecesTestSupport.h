// The challenge family's real templates placed in a test's scene, shared by the magnet, challenge
// and stone launcher suites.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace vexmoor::testsupport {

inline constexpr const char* CHALLENGE_TEMPLATES = "Templates/Pieces/Challenges/";

// An instance of the template `name` of the family, its root at `at`, turned `degrees` about the
// view axis, as a course places a piece. Throws (failing the test) when the template is missing.
inline engine::GameObject& PlacePiece(engine::AssetDatabase& assets, const std::string& name, engine::Vector3 at,
                                      float degrees = 0.0f) {
    engine::GameObject* original = assets.LoadTemplate(CHALLENGE_TEMPLATES + name);
    if (original == nullptr) throw std::runtime_error("no template " + name);
    return engine::GameObject::Instantiate(*original, at, engine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

// A ball of `radius` with a body of `mass` (kg) that gravity leaves alone, tagged `tag`.
inline engine::Rigidbody& FloatingBall(const std::string& name, const std::string& tag, engine::Vector3 at,
                                       float radius = 0.5f, float mass = 10.0f) {
    engine::GameObject& ball = engine::GameObject::Create(name);
    ball.SetTag(tag);
    ball.GetTransform().SetPosition(at);
    ball.AddComponent<engine::SphereCollider>().SetRadius(radius);
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    return body;
}

}  // namespace vexmoor::testsupport
