// The sound of a turning part: the loop follows the turning speed about its threshold, the own
// body is taken when none is set, and the overlapping mode repeats its one-shot at its interval
// (the countdown running twice as fast while turning).
#include "levelobjects/ObjectOnMovementSound.h"

#include <gtest/gtest.h>

#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;

class ObjectOnMovementSoundTest : public testsupport::SoundTest {
protected:
    ObjectOnMovementSound& Make(bool overlapping) {
        engine::GameObject& piece = Piece("Wheel");
        body = &FreeBody(piece);
        source = &Source(piece, 1.0f, true);
        ObjectOnMovementSound& sound = piece.AddComponent<ObjectOnMovementSound>();
        sound.As = source;
        sound.OverlappingSound = overlapping;
        sound.clipToOverlapSound = &Clip("Tick", 0.05f);
        piece.SetActive(true);
        return sound;
    }
    // Frames of `seconds` with the wheel turning at `speed` rad/s about z.
    void Turn(float speed, int frames, double seconds = 0.02) {
        for (int i = 0; i < frames; ++i) {
            body->SetAngularVelocity({0, 0, speed});
            RunFramesOf(1, seconds);
        }
    }

    engine::Rigidbody* body = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(ObjectOnMovementSoundTest, TheLoopPlaysWhileTurningAtTheThresholdOrFasterAndStopsBelow) {
    ObjectOnMovementSound& sound = Make(false);
    EXPECT_EQ(sound.Rb.Get(), body) << "its own body when none is set";
    Turn(0.5f, 3);
    EXPECT_FALSE(source->IsPlaying());
    Turn(1.5f, 3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->PlayCount(), 1) << "started once, not every frame";
    Turn(0.9f, 1);
    EXPECT_FALSE(source->IsPlaying()) << "below 1 rad/s";
    Turn(-2.0f, 1);
    EXPECT_TRUE(source->IsPlaying()) << "either way round";
}

TEST_F(ObjectOnMovementSoundTest, OverlappingRepeatsTheOneShotEveryThirdFrameOfThirtyMillisecondsWhileTurning) {
    ObjectOnMovementSound& sound = Make(true);
    EXPECT_FLOAT_EQ(sound.currentTimeOverlap, sound.TimeToWaitOverLapSound);
    // 0.1 s countdown, 0.06 s of it a frame while turning: below 0 on every third frame.
    Turn(3.0f, 30, 0.03);
    EXPECT_EQ(source->PlayCount(), 10);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots, not the loop";

    // Standing still the countdown runs on at the frame rate, and nothing plays or stops.
    Turn(0.0f, 10, 0.03);
    EXPECT_EQ(source->PlayCount(), 10);
    EXPECT_LT(sound.currentTimeOverlap, 0.0f);
    Turn(3.0f, 1, 0.03);
    EXPECT_EQ(source->PlayCount(), 11) << "overdue: the first turning frame plays";
}

}  // namespace
}  // namespace vexmoor
