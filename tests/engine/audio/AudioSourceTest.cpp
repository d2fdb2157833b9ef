#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;

// Frames of a quarter second: sums of them are exact, so a clip's end falls on a known frame.
constexpr double FRAME_SECONDS = 0.25;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // Both lengths are whole multiples of the frame, so a voice at normal pitch ends exactly
        // on a frame boundary.
        song.length = 1.0f;
        blip.length = 0.5f;
    }

    // A source on its own object, set up by `configure` before it is enabled (so playOnAwake counts).
    AudioSource& MakeSource(const std::function<void(AudioSource&)>& configure = {}) {
        GameObject& object = GameObject::Create("Speaker");
        // An inactive object holds back the enabling of the component added next. Without this,
        // the source would be enabled before configure could set playOnAwake.
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        // Set before configure runs, so that a test can replace it or clear it to null.
        source.clip = &song;
        if (configure) configure(source);
        object.SetActive(true);
        return source;
    }

    void RunSeconds(double seconds) {
        // Runs whole frames and rounds up: 0.5 gives two frames, 0.3 would also give two, and zero
        // gives none.
        for (double run = 0.0; run < seconds; run += FRAME_SECONDS) engine.RunFrameWithDelta(FRAME_SECONDS);
    }

    engine::Engine engine{{.headless = true}};
    AudioClip song;  // 1 s
    AudioClip blip;  // 0.5 s
};

TEST_F(AudioSourceTest, PlayStartsFromTheBeginningAndStopSilences) {
    AudioSource& source = MakeSource();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    RunSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f);

    source.Play();  // restarts a playing clip
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    RunSeconds(0.5);
    EXPECT_FALSE(source.IsPlaying());
    // Counts the two Play calls; stopping neither adds to the count nor resets it.
    EXPECT_EQ(source.PlayCount(), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    AudioSource& eager = MakeSource([](AudioSource& source) { source.playOnAwake = true; });
    AudioSource& quiet = MakeSource();
    // Checked before any frame has run, so the start has to happen while the object is being
    // activated.
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource& source = MakeSource([](AudioSource& s) {
        s.clip = nullptr;
        // Looping is the harder case here, as there is no clip length to wrap around.
        s.loop = true;
    });
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // The call is counted even though it started no voice.
    EXPECT_EQ(source.PlayCount(), 1);
    RunSeconds(1.0);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAround) {
    AudioSource& source = MakeSource([](AudioSource& s) { s.loop = true; });
    source.Play();
    RunSeconds(3.25);
    EXPECT_TRUE(source.IsPlaying());
    // Three full rounds of the 1 s clip leave 0.25 s of the fourth.
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.25f);
}

// When a 1 s clip ends, by time scale and pitch: playback runs on real time, so the time scale
// never stretches it; the pitch does.
struct ClipEndCase {
    std::string name;
    float timeScale;
    float pitch;
    double endsAfter;  // seconds of real time
};

class AudioSourceClipEndTest : public AudioSourceTest, public ::testing::WithParamInterface<ClipEndCase> {};

TEST_P(AudioSourceClipEndTest, ClipEndsAfterItsLengthOverPitchOfRealTime) {
    const ClipEndCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    AudioSource& source = MakeSource([&c](AudioSource& s) { s.pitch = c.pitch; });
    source.Play();

    // Stops one frame short of the end. At double pitch that is 0.25 s in, at position 0.5; at
    // half pitch it is 1.75 s in, at position 0.875.
    RunSeconds(c.endsAfter - FRAME_SECONDS);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), static_cast<float>((c.endsAfter - FRAME_SECONDS) * c.pitch));
    // The last frame brings the position exactly to the clip's length, and reaching it is enough
    // to end the voice.
    RunSeconds(FRAME_SECONDS);
    EXPECT_FALSE(source.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioSourceClipEndTest,
    ::testing::Values(ClipEndCase{"Normal", 1.0f, 1.0f, 1.0}, ClipEndCase{"HalfTimeScale", 0.5f, 1.0f, 1.0},
                      ClipEndCase{"TimeStopped", 0.0f, 1.0f, 1.0}, ClipEndCase{"DoublePitch", 1.0f, 2.0f, 0.5},
                      ClipEndCase{"DoublePitchSlowTime", 0.5f, 2.0f, 0.5}, ClipEndCase{"HalfPitch", 1.0f, 0.5f, 2.0}),
    [](const auto& info) { return info.param.name; });

TEST_F(AudioSourceTest, PitchZeroHoldsTheVoiceStill) {
    AudioSource& source = MakeSource([](AudioSource& s) { s.pitch = 0.0f; });
    source.Play();
    source.PlayOneShot(blip);
    // Twenty frames, far longer than either clip, yet neither voice moves or ends.
    RunSeconds(5.0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    EXPECT_EQ(source.OneShotVoices(), 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutCountingAsPlaying) {
    AudioSource& source = MakeSource();
    source.PlayOneShot(blip);
    // The first one-shot is halfway through when the second starts, so they end one frame apart.
    RunSeconds(0.25);
    source.PlayOneShot(blip, 0.5f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotVoices(), 2);

    source.Play();  // the main voice does not cut the one-shots
    EXPECT_EQ(source.OneShotVoices(), 2);
    RunSeconds(0.25);
    EXPECT_EQ(source.OneShotVoices(), 1);  // the first one-shot is over
    // The second one-shot now ends as well, while the main voice, started one frame after it, is
    // at 0.5 of its 1 s.
    RunSeconds(0.25);
    EXPECT_EQ(source.OneShotVoices(), 0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f);

    AudioClip empty;  // nothing to hear, but the call still counts
    source.PlayOneShot(empty);
    EXPECT_EQ(source.OneShotVoices(), 0);
    // Three one-shots, the empty clip included, and one Play.
    EXPECT_EQ(source.PlayCount(), 4);
}

TEST_F(AudioSourceTest, OneShotsFollowThePitch) {
    AudioSource& source = MakeSource([](AudioSource& s) { s.pitch = 2.0f; });
    source.PlayOneShot(song);
    // At double pitch the 1 s clip needs 0.5 s: it is half done after this frame and over after
    // the next.
    RunSeconds(0.25);
    EXPECT_EQ(source.OneShotVoices(), 1);
    RunSeconds(0.25);
    EXPECT_EQ(source.OneShotVoices(), 0);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsVoicesInPlaceUntilResumed) {
    AudioSource& music = MakeSource();
    AudioSource& interfaceSound = MakeSource([](AudioSource& s) { s.ignoreListenerPause = true; });
    music.Play();
    interfaceSound.Play();
    RunSeconds(0.5);
    // Started just before the pause, so the one-shot is held at its very beginning while the main
    // voice is held at 0.5.
    music.PlayOneShot(blip);

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    RunSeconds(5.0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.PlaybackTime(), 0.5f);
    EXPECT_EQ(music.OneShotVoices(), 1);
    EXPECT_FALSE(interfaceSound.IsPlaying());  // it played on to its end

    AudioListener::SetPause(false);
    EXPECT_FALSE(AudioListener::IsPaused());
    // Both voices go on from where they were held: the main one reaches 0.75 and the one-shot 0.25
    // of its 0.5 s. The next frame ends them together.
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(music.PlaybackTime(), 0.75f);
    EXPECT_EQ(music.OneShotVoices(), 1);
    RunSeconds(0.25);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.OneShotVoices(), 0);
}

TEST_F(AudioSourceTest, DisablingStopsEveryVoiceAndReenablingPlaysAtNormalSpeed) {
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(blip);
    RunSeconds(0.25);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotVoices(), 0);

    source.SetEnabled(true);
    source.Play();
    RunSeconds(0.5);  // mixed once per frame, not once per time it was enabled
    // If enabling again had registered the source a second time, it would advance twice per frame
    // and would have reached the end of the clip by now.
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f);

    // Switching off the owning object has to silence the source just as disabling the component
    // does.
    source.Owner().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotStartAVoice) {
    AudioSource& disabled = MakeSource();
    disabled.SetEnabled(false);
    AudioSource& inactive = MakeSource();
    inactive.Owner().SetActive(false);

    // The two ways of being off, a disabled component and an inactive object, must behave alike.
    for (AudioSource* source : {&disabled, &inactive}) {
        source->Play();
        source->PlayOneShot(blip);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->OneShotVoices(), 0);
        EXPECT_EQ(source->PlayCount(), 2);  // the calls are counted all the same
    }

    // Enabling it later does not start what was asked for while it was off.
    disabled.SetEnabled(true);
    inactive.Owner().SetActive(true);
    // Gives a start that was merely postponed a frame in which to show up.
    RunSeconds(0.25);
    EXPECT_FALSE(disabled.IsPlaying());
    EXPECT_FALSE(inactive.IsPlaying());
    EXPECT_EQ(inactive.OneShotVoices(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheOthersPlaying) {
    AudioSource& doomed = MakeSource();
    AudioSource& survivor = MakeSource();
    doomed.Play();
    survivor.Play();
    // The reference to the destroyed source is not used after this line, since its object may be
    // gone once a frame has run.
    GameObject::Destroy(doomed.Owner());
    RunSeconds(0.5);
    EXPECT_TRUE(survivor.IsPlaying());
    EXPECT_FLOAT_EQ(survivor.PlaybackTime(), 0.5f);
}

TEST_F(AudioSourceTest, ASpawnedCopyOfAPlayingSourceIsSilent) {
    AudioSource& original = MakeSource([](AudioSource& s) {
        s.pitch = 2.0f;
        s.volume = 0.25f;
        s.loop = true;
    });
    original.Play();
    original.PlayOneShot(blip);
    RunSeconds(0.25);

    // Copied in the middle of playback: the settings carry over, but voices, position and play
    // count start afresh.
    AudioSource* copy = GameObject::Instantiate(original.Owner()).GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->OneShotVoices(), 0);
    EXPECT_EQ(copy->PlayCount(), 0);
    // The copy refers to the same clip object and not to a duplicate of it.
    EXPECT_EQ(copy->clip.Get(), &song);
    EXPECT_EQ(copy->pitch, 2.0f);
    EXPECT_EQ(copy->volume, 0.25f);
    EXPECT_TRUE(copy->loop);

    copy->Play();  // the copy is mixed on its own
    RunSeconds(0.25);
    // One frame at the copied pitch of 2 gives 0.5. The original reaches its end in the same frame
    // and goes on because it loops.
    EXPECT_FLOAT_EQ(copy->PlaybackTime(), 0.5f);
    EXPECT_TRUE(original.IsPlaying());
}

}  // namespace
