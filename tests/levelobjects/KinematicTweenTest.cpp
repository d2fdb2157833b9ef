// The hazards' tween helper: a part with a kinematic body is moved through the physics (it lands
// at the next step and shoves a body in its way), a part without one has its transform set at
// once; either way the tween is the part's own, seen and ended through engine::Tween.
#include "levelobjects/KinematicTween.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

class KinematicTweenTest : public HazardTest {
protected:
    // A 1 m box under a parent placed at `parentAt`; kinematic body or none.
    static GameObject& Part(bool kinematic, Vector3 parentAt = {10, 2, 0}) {
        GameObject& parent = GameObject::Create("Parent");
        parent.GetTransform().SetPosition(parentAt);
        GameObject& part = GameObject::Create("Part");
        part.GetTransform().SetParent(&parent.GetTransform(), false);
        part.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        if (kinematic) part.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        return part;
    }
};

TEST_F(KinematicTweenTest, APartWithoutABodyIsSetAtOnceAndOneWithABodyAtTheNextStep) {
    GameObject& plain = Part(false);
    GameObject& moved = Part(true);
    Step();
    KinematicTween::MoveLocalAxis(plain, 0, 2.0f, 1.0f);
    KinematicTween::MoveLocalAxis(moved, 0, 2.0f, 1.0f);
    Step();  // the tweens' first update comes after this frame's physics step
    EXPECT_NEAR(plain.GetTransform().LocalPosition().x, 0.04f, 1e-4f);
    EXPECT_NEAR(moved.GetTransform().LocalPosition().x, 0.0f, 1e-4f) << "asked, not yet moved";
    Step();
    EXPECT_NEAR(moved.GetTransform().LocalPosition().x, 0.04f, 1e-4f) << "landed at the step";
    EXPECT_NEAR(moved.GetTransform().Position().x, 10.04f, 1e-4f) << "in the parent's space";
    Seconds(1.2f);
    EXPECT_NEAR(plain.GetTransform().LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.GetTransform().LocalPosition().x, 2.0f, 1e-4f);
}

TEST_F(KinematicTweenTest, TheTweenIsThePartsOwn) {
    GameObject& part = Part(true);
    Step();
    KinematicTween::MoveLocal(part, {0, -3, 0}, 1.0f);
    EXPECT_TRUE(engine::Tween::IsTweening(part));
    Seconds(0.5f);
    EXPECT_EQ(engine::Tween::Cancel(part), 1);
    Step();
    const float stopped = part.GetTransform().LocalPosition().y;
    Seconds(0.5f);
    EXPECT_FALSE(engine::Tween::IsTweening(part));
    EXPECT_NEAR(part.GetTransform().LocalPosition().y, stopped, 1e-5f) << "stays where it was stopped";
    EXPECT_LT(stopped, -1.0f);
}

TEST_F(KinematicTweenTest, AMovingBodyShovesWhatIsInItsWay) {
    GameObject& part = Part(true, {0, 0.6f, 0});
    engine::Rigidbody& ball = TestBarrel({1.5f, 0.6f, 0}, "Untagged");
    ball.SetUseGravity(false);
    Step();
    KinematicTween::MoveLocal(part, {3, 0, 0}, 1.0f);
    Seconds(1.2f);
    EXPECT_GT(ball.Position().x, 3.5f) << "pushed ahead of the part, not passed through";
    (void)part;
}

TEST_F(KinematicTweenTest, RotationTurnsAboutThePartsOwnAxis) {
    GameObject& part = Part(false);
    part.GetTransform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));  // its z now points down
    Step();
    KinematicTween::RotateAroundLocal(part, {0, 0, 1}, 90.0f, 0.5f);
    Seconds(0.6f);
    const engine::Quaternion expected =
        engine::Quaternion::Euler(90, 0, 0) * engine::Quaternion::AngleAxis(90, {0, 0, 1});
    EXPECT_LT(engine::Quaternion::Angle(part.GetTransform().LocalRotation(), expected), 0.1f);
}

}  // namespace
}  // namespace vexmoor
