// The listener: the pause and the master volume every source plays under, and their start in each
// new engine. How sources play under a paused listener is in AudioSourceTest.cpp.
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
        ASSERT_TRUE(AudioListener::IsPaused());
    }
    EXPECT_FALSE(AudioListener::IsPaused());  // no engine: nothing is paused

    engine::Engine second{{.headless = true}};
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

}  // namespace
