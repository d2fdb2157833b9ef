// The hinge's creak, checked every second physics step: a swing about x (else z) of more than 0.1
// degrees sets volume 0.1 and pitch d / 10 + 0.8; standing still silences it; a jump across the
// 0/360 wrap changes nothing but the stored angles.
#include "levelobjects/Hing_Ground_Sound.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class Hing_Ground_SoundTest : public testsupport::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        flap = &engine::GameObject::Create("Flap");
        flap->SetActive(false);
        source = &Source(*flap, 1.0f, true);
        hinge = &flap->AddComponent<Hing_Ground_Sound>();
        hinge->audioSource = source;
        flap->SetActive(true);
        Step(2);  // a check with nothing moved
    }
    void Turn(engine::Vector3 degrees) {
        flap->GetTransform().SetEulerAngles(degrees);
        Step(2);  // one check
    }

    engine::GameObject* flap = nullptr;
    engine::AudioSource* source = nullptr;
    Hing_Ground_Sound* hinge = nullptr;
};

TEST_F(Hing_Ground_SoundTest, ASwingCreaksAtItsSizeAndStandingStillIsSilent) {
    EXPECT_EQ(source->volume, 0.0f);
    Turn({5, 0, 0});
    EXPECT_FLOAT_EQ(source->volume, 0.1f);
    EXPECT_NEAR(source->pitch, 1.3f, 1e-3f) << "5 degrees between two checks";

    Turn({5, 0, 2});
    EXPECT_NEAR(source->pitch, 1.0f, 1e-3f) << "about z when x stands still";

    Turn({5, 0, 2});
    EXPECT_EQ(source->volume, 0.0f) << "still";
    EXPECT_NEAR(source->pitch, 1.0f, 1e-3f) << "the pitch is left as it was";
}

TEST_F(Hing_Ground_SoundTest, OnlyEverySecondStepChecks) {
    ASSERT_EQ(hinge->framecount % 2, 0) << "the set-up ended on a check";
    flap->GetTransform().SetEulerAngles({4, 0, 0});
    Step();
    EXPECT_EQ(source->volume, 0.0f) << "an odd step does not look";
    Step();
    EXPECT_FLOAT_EQ(source->volume, 0.1f);
    EXPECT_NEAR(source->pitch, 1.2f, 1e-3f);
}

TEST_F(Hing_Ground_SoundTest, AJumpAcrossTheWrapIsNoCreak) {
    Turn({0, 0, 358});
    const float volume = source->volume;
    const float pitch = source->pitch;
    Turn({0, 0, 1});  // 3 degrees of turn, 357 of angle
    EXPECT_EQ(source->volume, volume);
    EXPECT_EQ(source->pitch, pitch);
    EXPECT_NEAR(hinge->oldEulerAngles.z, 1.0f, 1e-3f) << "the new angles are kept for the next check";
}

}  // namespace
}  // namespace vexmoor
