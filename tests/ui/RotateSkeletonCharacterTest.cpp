#include "ui/RotateSkeletonCharacter.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

using engine::TouchPhase;
using engine::Vector3;

constexpr float TOLERANCE = 1e-3f;

// The menu player at the origin on a stand at (1, 0, 0), frames of 1/60 s.
class RotateSkeletonCharacterTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        stand = &engine::GameObject::Create("Stand");
        stand->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        model = &engine::GameObject::Create("MenuPlayer");
        turntable = &model->AddComponent<RotateSkeletonCharacter>();
        turntable->Stand = stand;
    }

    // The model's turn about the vertical axis, degrees in (-180, 180]; positive turns forward
    // towards right.
    [[nodiscard]] float Yaw() const {
        const float y = model->GetTransform().Rotation().EulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    void Finger(float x, TouchPhase phase) {
        engine::InputSystem::Current()->PushTouch(0, {x, 300.0f}, phase);
        Frames(1);
    }

    engine::GameObject* stand = nullptr;
    engine::GameObject* model = nullptr;
    RotateSkeletonCharacter* turntable = nullptr;
};

TEST_F(RotateSkeletonCharacterTest, IdleTheModelSpinsAboutTheStand) {
    turntable->rotateSpeed = 90;
    Frames(60);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    const Vector3 position = model->GetTransform().Position();
    EXPECT_NEAR(position.x, 1.0f, 0.001f) << "a quarter turn about the stand";
    EXPECT_NEAR(position.z, 1.0f, 0.001f);
}

TEST_F(RotateSkeletonCharacterTest, DraggingTenPixelsInAFrameTurnsTwoAndAHalfDegrees) {
    turntable->PointerDown();
    Finger(500.0f, TouchPhase::Began);
    EXPECT_NEAR(Yaw(), 0.0f, TOLERANCE) << "landing only records the position";
    EXPECT_FLOAT_EQ(turntable->_startingPosition, 500.0f);

    Finger(490.0f, TouchPhase::Moved);
    EXPECT_NEAR(Yaw(), 2.5f, TOLERANCE) << "left turns about up";
    Finger(490.0f, TouchPhase::Stationary);
    EXPECT_NEAR(Yaw(), 2.5f, TOLERANCE);
    Finger(510.0f, TouchPhase::Moved);
    EXPECT_NEAR(Yaw(), -2.5f, TOLERANCE) << "right turns the other way";
    EXPECT_FLOAT_EQ(turntable->_startingPosition, 510.0f);
    Finger(530.0f, TouchPhase::Ended);
    EXPECT_NEAR(Yaw(), -2.5f, TOLERANCE) << "lifting turns nothing";
    EXPECT_FLOAT_EQ(turntable->_startingPosition, 510.0f);
}

TEST_F(RotateSkeletonCharacterTest, WithoutTheAreaHeldOrWithoutAFingerItSpins) {
    turntable->rotateSpeed = 60;
    Finger(500.0f, TouchPhase::Began);
    Finger(400.0f, TouchPhase::Moved);
    Finger(400.0f, TouchPhase::Ended);
    EXPECT_NEAR(Yaw(), 3.0f, TOLERANCE) << "a finger elsewhere: the idle spin, one degree a frame";

    turntable->PointerDown();
    EXPECT_TRUE(turntable->IsSkeletonCharacterPressed);
    Frames(1);  // held, no finger down
    EXPECT_NEAR(Yaw(), 4.0f, TOLERANCE);

    EXPECT_TRUE(turntable->CallMethod("PointerUp"));
    EXPECT_FALSE(turntable->IsSkeletonCharacterPressed);
    EXPECT_TRUE(turntable->CallMethod("PointerDown"));
    EXPECT_TRUE(turntable->IsSkeletonCharacterPressed);
    testsupport::ExpectSceneComponent("RotateSkeletonCharacter", {"Stand", "rotateSpeed"},
                                      {"PointerDown", "PointerUp"});
}

}  // namespace
}  // namespace vexmoor
