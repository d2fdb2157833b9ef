#include "player/FollowBone.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/Near.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testsupport::Near;

// A hat container beside a head bone, both under one model: the container keeps its place on the
// head however the head moves, and sits still while it has no bone.
class FollowBoneTest : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true}};
    GameObject& model = GameObject::Create("Model");
    GameObject& head = GameObject::Create("Head");
    GameObject& hats = GameObject::Create("Hats");

    void SetUp() override {
        head.GetTransform().SetParent(&model.GetTransform());
        hats.GetTransform().SetParent(&model.GetTransform());
        head.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        hats.GetTransform().SetLocalPosition({0.0f, 1.75f, 0.02f});
    }
};

TEST_F(FollowBoneTest, KeepsItsPlaceOnTheBoneAsTheBoneMovesAndTurns) {
    FollowBone& follow = hats.AddComponent<FollowBone>();
    follow.Bone = &head;
    engine.RunFrame();
    EXPECT_TRUE(Near(hats.GetTransform().Position(), Vector3{0.0f, 1.75f, 0.02f}, 1e-5f)) << "no jump at the start";

    // The head falls a metre to the side and tips over.
    head.GetTransform().SetPositionAndRotation({1.0f, 0.4f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 90.0f));
    engine.RunFrame();
    const Vector3 expected =
        Vector3{1.0f, 0.4f, 0.0f} + Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3{0.0f, 0.15f, 0.02f};
    EXPECT_TRUE(Near(hats.GetTransform().Position(), expected, 1e-4f));
    EXPECT_NEAR(Quaternion::Angle(hats.GetTransform().Rotation(), Quaternion::Euler(0.0f, 0.0f, 90.0f)), 0.0f, 0.05f);
}

TEST_F(FollowBoneTest, WithoutABoneItStaysWhereItIs) {
    hats.AddComponent<FollowBone>();
    engine.RunFrame();
    head.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    engine.RunFrame();
    EXPECT_TRUE(Near(hats.GetTransform().Position(), Vector3{0.0f, 1.75f, 0.02f}, 1e-5f));
}

}  // namespace
}  // namespace vexmoor
