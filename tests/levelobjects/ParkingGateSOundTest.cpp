// The parking gate's motor, checked every second frame: it starts while the arm turns by more
// than half a degree between checks, unless the arm lies at its rest (z at 0 or 356 and beyond),
// and stops once the arm stands still.
#include "levelobjects/ParkingGateSOund.h"

#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class ParkingGateSOundTest : public testsupport::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        arm = &engine::GameObject::Create("Arm");
        engine::GameObject& gate = engine::GameObject::Create("Gate");
        gate.SetActive(false);
        source = &Source(gate, 1.0f, true);
        motor = &gate.AddComponent<ParkingGateSOund>();
        motor->transform = arm;
        motor->As = source;
        gate.SetActive(true);
    }
    // Two frames (one check) with the arm at `z` degrees; `x` tilts it without lifting it.
    void Hold(float z, float x = 0.0f) {
        arm->GetTransform().SetEulerAngles({x, 0, z});
        Step(2);
    }

    engine::GameObject* arm = nullptr;
    engine::AudioSource* source = nullptr;
    ParkingGateSOund* motor = nullptr;
};

TEST_F(ParkingGateSOundTest, RunsWhileTheArmTurnsAndStopsWhenItStands) {
    Hold(0);
    EXPECT_FALSE(source->IsPlaying());
    Hold(10);
    EXPECT_TRUE(source->IsPlaying()) << "lifting";
    Hold(20);
    EXPECT_EQ(source->PlayCount(), 1) << "runs on, not restarted";
    Hold(20.3f);
    EXPECT_FALSE(source->IsPlaying()) << "0.3 degrees is standing still";
    Hold(5);
    EXPECT_TRUE(source->IsPlaying()) << "lowering";
}

TEST_F(ParkingGateSOundTest, AnArmAtRestNeverStartsTheMotor) {
    Hold(0);
    Hold(0, 30);  // turned about x, lying at z 0
    EXPECT_FALSE(source->IsPlaying());
    Hold(357);
    EXPECT_FALSE(source->IsPlaying()) << "356 and beyond counts as down";
    Hold(300);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace vexmoor
