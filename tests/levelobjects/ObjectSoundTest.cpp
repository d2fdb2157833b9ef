// One-off object sounds: played on the first frame when asked, at a random pitch in [0.5, 2.5]
// when asked, and the source removed a second after the play.
#include "levelobjects/ObjectSound.h"

#include <gtest/gtest.h>

#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class ObjectSoundTest : public testsupport::SoundTest {
protected:
    ObjectSound& Make(bool runOnStart, bool randomPitch) {
        engine::GameObject& piece = Piece("Siren");
        engine::AudioSource& source = Source(piece);
        ObjectSound& sound = piece.AddComponent<ObjectSound>();
        sound.audio = &source;
        sound.RunOnStart = runOnStart;
        sound.RandomPitch = randomPitch;
        piece.SetActive(true);
        return sound;
    }
};

TEST_F(ObjectSoundTest, RunOnStartPlaysOnTheFirstFrameAndTheSourceGoesASecondLater) {
    ObjectSound& sound = Make(true, false);
    engine::AudioSource& source = *sound.audio;
    Step();
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.pitch, 1.0f) << "pitch as authored";
    Step(45);
    EXPECT_TRUE(sound.audio);
    Step(10);
    EXPECT_FALSE(sound.audio) << "removed one second after the play";
    sound.PlaySound();  // silent for good, and no fault
}

TEST_F(ObjectSoundTest, WithoutRunOnStartItWaitsForPlaySoundAndRandomPitchStaysInRange) {
    ObjectSound& quiet = Make(false, false);
    Step(5);
    EXPECT_EQ(quiet.audio->PlayCount(), 0);

    for (int i = 0; i < 20; ++i) {
        ObjectSound& sound = Make(false, true);
        sound.PlaySound();
        EXPECT_TRUE(sound.audio->IsPlaying());
        EXPECT_GE(sound.audio->pitch, ObjectSound::MIN_RANDOM_PITCH);
        EXPECT_LE(sound.audio->pitch, ObjectSound::MAX_RANDOM_PITCH);
    }
}

}  // namespace
}  // namespace vexmoor
