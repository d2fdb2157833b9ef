// The wooden gate's creak: quiet from the first frame, played by a contact at a pitch in [1, 2],
// and not restarted by a contact while it still sounds; its pitches leave the shared random
// numbers alone.
#include "levelobjects/WoodenGateRotateSound.h"

#include <gtest/gtest.h>

#include "core/Helpers.h"
#include "engine/math/Random.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class WoodenGateRotateSoundTest : public testsupport::SoundTest {};

TEST_F(WoodenGateRotateSoundTest, CreaksQuietlyOnContactAtAPitchFromOneToTwoWithoutRestarting) {
    engine::GameObject& gate = Piece("Gate");
    engine::AudioSource& source = Source(gate, 0.5f);
    WoodenGateRotateSound& creak = gate.AddComponent<WoodenGateRotateSound>();
    creak.audioSource = &source;
    gate.SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(source.volume, 0.1f);

    Contact(creak, std::string(Helpers::BARREL_TAG), 2, 10);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GE(source.pitch, 1.0f);
    EXPECT_LE(source.pitch, 2.0f);
    Contact(creak, "Stone", 2, 10);
    EXPECT_EQ(source.PlayCount(), 1) << "still creaking";

    RunFramesOf(30, 0.02);  // the creak has rung out, whatever its pitch
    ASSERT_FALSE(source.IsPlaying());
    Contact(creak, "Stone", 2, 10);
    EXPECT_EQ(source.PlayCount(), 2);
}

TEST_F(WoodenGateRotateSoundTest, ACreakLeavesTheSharedRandomNumbersAlone) {
    engine::GameObject& gate = Piece("Gate");
    engine::AudioSource& source = Source(gate, 0.5f);
    WoodenGateRotateSound& creak = gate.AddComponent<WoodenGateRotateSound>();
    creak.audioSource = &source;
    gate.SetActive(true);
    Step();

    engine::Random::SeedShared(7);
    const float untouched = engine::Random::Shared().Value();
    engine::Random::SeedShared(7);
    Contact(creak, std::string(Helpers::BARREL_TAG), 2, 10);
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_EQ(engine::Random::Shared().Value(), untouched)
        << "pieces that steer play draw from the shared generator; a creak must not shift them";
}

}  // namespace
}  // namespace vexmoor
