// The in-level click: every press starts the click from its beginning, also over one still
// sounding, and never stacks a second voice.
#include "levelobjects/InGameButtonSounds.h"

#include <gtest/gtest.h>

#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

class InGameButtonSoundsTest : public testsupport::SoundTest {};

TEST_F(InGameButtonSoundsTest, EachClickRestartsTheClickFromItsBeginning) {
    engine::GameObject& hud = engine::GameObject::Create("HUD");
    hud.SetActive(false);
    engine::AudioSource& click = Source(hud, 0.5f);
    InGameButtonSounds& sounds = hud.AddComponent<InGameButtonSounds>();
    sounds.As = &click;
    hud.SetActive(true);

    sounds.OnClickSoundRun();
    EXPECT_TRUE(click.IsPlaying());
    const auto firstVoice = click.MainVoiceSerial();
    RunFramesOf(4, 0.05);
    ASSERT_NEAR(click.PlaybackTime(), 0.2f, 1e-3f);

    sounds.OnClickSoundRun();
    EXPECT_EQ(click.PlaybackTime(), 0.0f) << "from the start";
    EXPECT_NE(click.MainVoiceSerial(), firstVoice);
    EXPECT_EQ(click.OneShotVoices(), 0);

    RunFramesOf(12, 0.05);
    ASSERT_FALSE(click.IsPlaying());
    sounds.OnClickSoundRun();
    EXPECT_TRUE(click.IsPlaying()) << "and again once it has ended";
}

}  // namespace
}  // namespace vexmoor
