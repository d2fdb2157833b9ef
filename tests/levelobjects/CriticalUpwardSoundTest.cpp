// The tilt alarm: silent while the body leans less than about 41 degrees about z, sounded once
// when it leans further (either way), and never again.
#include "levelobjects/CriticalUpwardSound.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class CriticalUpwardSoundTest : public testsupport::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        engine::GameObject& forklift = engine::GameObject::Create("Forklift");
        forklift.SetActive(false);
        object = &forklift;
        FreeBody(forklift);
        source = &Source(forklift, 1.5f);
        alarm = &forklift.AddComponent<CriticalUpwardSound>();
        alarm->rb = forklift.GetComponent<engine::Rigidbody>();
        alarm->As = source;
        forklift.SetActive(true);
    }
    void Lean(float degrees) {
        object->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, degrees));
        Step(2);
    }

    engine::GameObject* object = nullptr;
    engine::AudioSource* source = nullptr;
    CriticalUpwardSound* alarm = nullptr;
};

TEST_F(CriticalUpwardSoundTest, SoundsOnceWhenTheLeanPassesAboutFortyOneDegrees) {
    Lean(30);
    Lean(-38);
    EXPECT_EQ(source->PlayCount(), 0);
    Lean(-45);
    EXPECT_EQ(source->PlayCount(), 1);
    EXPECT_TRUE(alarm->isPlayed);
    Lean(0);
    Lean(60);
    EXPECT_EQ(source->PlayCount(), 1) << "sounded for good";
}

}  // namespace
}  // namespace vexmoor
