// The listener: the pause, the master volume and the group volumes every source plays under, and
// their start in each new engine (how the group volumes scale a source: AudioSystemTest.cpp). How sources play under a
// paused listener is in AudioSourceTest.cpp.
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::AudioListener;

TEST(AudioListenerTest, ListenerVolumeIsClampedToTheUnitRange) {
    engine::Engine engine{{.headless = true}};
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.4f);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
}

TEST(AudioListenerTest, ANewEngineStartsUnpausedAtFullVolume) {
    {
        engine::Engine first{{.headless = true}};
        AudioListener::SetPause(true);
        AudioListener::SetVolume(0.2f);
        AudioListener::SetGroupVolume(engine::AudioGroup::Music, 0.3f);
        AudioListener::SetGroupVolume(engine::AudioGroup::Effects, 0.4f);
        ASSERT_TRUE(AudioListener::IsPaused());
        ASSERT_FLOAT_EQ(AudioListener::GroupVolume(engine::AudioGroup::Music), 0.3f);
    }
    EXPECT_FALSE(AudioListener::IsPaused());  // no engine: nothing is paused
    EXPECT_EQ(AudioListener::GroupVolume(engine::AudioGroup::Music), 1.0f);
    AudioListener::SetGroupVolume(engine::AudioGroup::Music, 0.5f);  // nothing to set
    EXPECT_EQ(AudioListener::GroupVolume(engine::AudioGroup::Music), 1.0f);

    engine::Engine second{{.headless = true}};
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(engine::AudioGroup::Music), 1.0f);
    EXPECT_EQ(AudioListener::GroupVolume(engine::AudioGroup::Effects), 1.0f);
}

}  // namespace
