// The parking gate of the real template: its animator raises and lowers the arm, and the barrel
// entering the trigger before the arm freezes the arm for good in the pose it has then; nothing
// else freezes it. A frozen arm across the road hurts the rider through the contact rule.
#include "levelobjects/ParkingGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::hazards::HazardTest;

constexpr float ARM_UP = 85.0f;                   // degrees the animator raises the arm by
const Vector3 BEFORE_THE_ARM{-1.5f, 0.6f, 0.0f};  // in the trigger, from the anchor
const Vector3 FAR_AWAY{-30.0f, 0.6f, 0.0f};

class ParkingGateTest : public HazardTest {
protected:
    // How far the arm is raised, in degrees.
    static float ArmAngle(GameObject& gate) {
        return engine::Quaternion::Angle(engine::Quaternion::Identity(),
                                         Below(gate, "Pivot").GetTransform().LocalRotation());
    }
};

struct EntryCase {
    const char* name;
    float enterAt;                     // seconds after the start
    const char* tag;                   // of the body that enters
    std::optional<float> frozenAngle;  // none: the arm goes on moving
    float tolerance = 1.0f;
};

class ParkingGateEntryTest : public ParkingGateTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ParkingGateEntryTest, TheBarrelFreezesTheArmInItsPoseForGood) {
    const EntryCase& c = GetParam();
    Road(-20, 20);
    GameObject& gate = Place("ParkingGate", {0, 0, 0});
    engine::Rigidbody& visitor = TestBarrel(FAR_AWAY, c.tag);
    Seconds(c.enterAt);
    visitor.GetTransform().SetPosition(BEFORE_THE_ARM);
    visitor.SetVelocity({});
    Seconds(0.1f);
    const float angle = ArmAngle(gate);
    Seconds(4.0f);  // a whole cycle of the animation
    if (c.frozenAngle) {
        EXPECT_FALSE(gate.GetComponent<engine::Animator>()->Enabled());
        EXPECT_NEAR(angle, *c.frozenAngle, c.tolerance);
        EXPECT_NEAR(ArmAngle(gate), angle, 0.01f) << "still where it was";
    } else {
        EXPECT_TRUE(gate.GetComponent<engine::Animator>()->Enabled());
        float lowest = ARM_UP;
        float highest = 0.0f;
        for (int frame = 0; frame < testsupport::hazards::Frames(4.0f); ++frame) {
            Step();
            lowest = std::min(lowest, ArmAngle(gate));
            highest = std::max(highest, ArmAngle(gate));
        }
        EXPECT_LT(lowest, 1.0f) << "the arm goes on moving";
        EXPECT_GT(highest, ARM_UP - 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, ParkingGateEntryTest,
                         ::testing::Values(EntryCase{"BarrelWhileDown", 0.5f, "barrel", 0.0f},
                                           EntryCase{"BarrelWhileUp", 2.5f, "barrel", ARM_UP},
                                           // 1.6 s in, the arm is a third of the way up (it rises from 1.4 s to 2 s).
                                           EntryCase{"BarrelWhileRising", 1.6f, "barrel", ARM_UP / 3, 3.0f},
                                           EntryCase{"CapitalisedBarrel", 2.5f, "Barrel", std::nullopt},
                                           EntryCase{"Untagged", 0.5f, "Untagged", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PassCase {
    const char* name;
    float frozenAt;  // seconds of the cycle when the arm is held
    bool hurts;
};

class ParkingGatePassTest : public ParkingGateTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ParkingGatePassTest, TheRiderPassingTheArmIsHurtOnlyWhenTheArmIsDown) {
    Road(-20, 20);
    Run({-10.0f, 0.5f, 0.0f}, true);
    GameObject& gate = Place("ParkingGate", {0, 0, 0});
    Seconds(GetParam().frozenAt);
    gate.GetComponent<engine::Animator>()->SetEnabled(false);  // as a barrel entering then leaves it
    EXPECT_EQ(Damage(), 0.0f);
    // The player carried through the gate: the barrel (1 m) rolls below the arm (1.22 m), the
    // rider's legs meet it.
    for (float x = -0.6f; x <= 0.6f; x += 0.05f) {
        manager->currentPlayer->GetTransform().SetPosition({x, 0.5f, 0.0f});
        Step();
    }
    if (GetParam().hurts)
        EXPECT_GT(Damage(), 0.0f);
    else
        EXPECT_EQ(Damage(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Arms, ParkingGatePassTest,
                         ::testing::Values(PassCase{"Down", 0.5f, true}, PassCase{"Up", 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingGateTest, ThePlayersBarrelFreezesTheArmAndItsRiderDoesNot) {
    Road(-20, 20);
    Run({-10.0f, 0.5f, 0.0f}, true);
    GameObject& gate = Place("ParkingGate", {0, 0, 0});
    Seconds(0.5f);
    // The rider alone in the trigger (lifted clear of the barrel's reach): no freeze.
    Rider().GetTransform().SetPosition(BEFORE_THE_ARM + Vector3{0, 0.4f, 0});
    Step();
    EXPECT_TRUE(gate.GetComponent<engine::Animator>()->Enabled());
    manager->currentPlayer->GetTransform().SetPosition({BEFORE_THE_ARM.x, 0.5f, 0.0f});
    Step(2);
    EXPECT_FALSE(gate.GetComponent<engine::Animator>()->Enabled());
}

TEST_F(ParkingGateTest, AGateWithoutItsAnimatorSaysSoOnce) {
    errorsExpected = true;
    Road(-20, 20);
    GameObject& gate =
        Place("ParkingGate", {0, 0, 0}, 0.0f, [](GameObject& g) { g.GetComponent<ParkingGate>()->Animator = nullptr; });
    TestBarrel(BEFORE_THE_ARM);
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ParkingGate on 'ParkingGate': Animator is not set"), 1u);
    EXPECT_TRUE(gate.GetComponent<engine::Animator>()->Enabled());
}

}  // namespace
}  // namespace vexmoor
