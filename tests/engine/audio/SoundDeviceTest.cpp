// The sound device, heard through OpenAL Soft's wave-file writer: whatever the device plays is
// written to a WAV file that the tests read back once the device is closed.
#include "src/audio/SoundDevice.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"
#include "support/WaveRecordingTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::SoundDevice;

// Written into the configuration file and expected back from the recording. It also sizes the 50
// ms analysis blocks: 44100 / 20 = 2205 samples.
constexpr int OUTPUT_RATE = 44100;
constexpr const char* WAVE_DEVICE = "Wave File Writer";

// OpenAL Soft reads its configuration once per process, when the first device opens, so the
// whole test program is pointed at the wave writer before any test runs: mono 16-bit output
// without dithering or limiting, so that levels read back as they were mixed. Each process
// writes its own file.
class WaveOutput : public ::testing::Environment {
public:
    // The process id keeps test programs running side by side apart. A death test's child process
    // has an id of its own, and so a folder of its own.
    static fs::path Folder() { return fs::temp_directory_path() / ("vexmoor-wave-" + std::to_string(::getpid())); }
    static fs::path File() { return Folder() / "out.wav"; }

    // GoogleTest calls this before the first test, so the file and the environment variables are
    // in place when the first engine opens its device. The final 1 in setenv replaces a value
    // inherited from the shell.
    void SetUp() override {
        fs::create_directories(Folder());
        const fs::path config = Folder() / "alsoft.conf";
        std::ofstream(config) << "[general]\n"
                              << "drivers = wave\nchannels = mono\nsample-type = int16\n"
                              << "frequency = " << OUTPUT_RATE << "\nperiod_size = 512\n"
                              << "dither = false\noutput-limiter = false\nhrtf = false\n"
                              << "[wave]\nfile = " << File().string() << "\n";
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(Folder(), ignored);
    }
};
// The initializer runs during static initialization, which registers the environment before the
// tests start. GoogleTest takes ownership and deletes it.
[[maybe_unused]] ::testing::Environment* const waveOutput = ::testing::AddGlobalTestEnvironment(new WaveOutput);

using Recording = vexmoor::testsupport::WaveRecording;
using vexmoor::testsupport::ReadWave;

// A sine clip made in code: 22050 frames a second, mono.
void MakeTone(AudioClip& clip, double hz, double seconds, double amplitude) {
    // Half the output rate, so these clips are resampled on their way to the file.
    constexpr int rate = 22050;
    std::vector<std::int16_t> data(std::size_t(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] =
            std::int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate)));
    clip.SetSamples(rate, 1, std::move(data));
}

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .sound = true});
        device_ = SoundDevice::Current();
        // A missing device or one with another name skips the test, since its output would not
        // reach the file. GTEST_SKIP returns from SetUp and the test body does not run, so the
        // tone is made just for tests that go ahead.
        if (device_ == nullptr || device_->DeviceName() != WAVE_DEVICE)
            GTEST_SKIP() << "OpenAL Soft's wave output (ALSOFT_DRIVERS=wave) is not available here; device: "
                         << (device_ != nullptr ? device_->DeviceName() : std::string("none"));
        MakeTone(longTone_, 440.0, 2.0, 0.5);
    }

    AudioSource& MakeSource(const std::function<void(AudioSource&)>& configure = {}) {
        GameObject& object = GameObject::Create("Speaker");
        AudioSource& source = object.AddComponent<AudioSource>();
        // Set before `configure` runs, so a test can replace the clip or keep it by leaving it
        // alone. The returned reference belongs to the game object and is valid as long as the
        // component lives.
        source.clip = &longTone_;
        if (configure) configure(source);
        return source;
    }

    // Advances the engine by simulated time, however little real time passes. This suits tests
    // that look at channels and not at the recording.
    void Frame(double seconds = 1.0 / 60.0) { engine_->RunFrameWithDelta(seconds); }

    // Frames paced by the real clock, as the game runs: the wave writer mixes in real time.
    void RunRealTime(double seconds) { vexmoor::testsupport::RunRealTime(*engine_, seconds); }

    // Closes the device, which completes its file, and reads the file.
    Recording CloseAndRead() {
        // The engine has to go first: reading earlier would find an unfinished file. The sources
        // made by the test must not be used after this.
        engine_.reset();
        // The pointer would dangle once the engine is gone. Channels() dereferences it, so it
        // cannot be called after closing either.
        device_ = nullptr;
        return ReadWave(WaveOutput::File());
    }

    // Copies the matching channels in the device's order, which tests compare with the order in
    // which voices were started.
    std::vector<SoundDevice::Channel> Channels(bool oneShots) const {
        std::vector<SoundDevice::Channel> result;
        for (const SoundDevice::Channel& channel : device_->Channels())
            if (channel.oneShot == oneShots) result.push_back(channel);
        return result;
    }

    AudioClip longTone_;  // 440 Hz, 2 s, half of full scale; outlives the engine
    // Declared after the clip because members are destroyed in reverse order: the engine is gone
    // before the clip its sources point to.
    std::unique_ptr<engine::Engine> engine_;
    SoundDevice* device_ = nullptr;
};

// --- what is heard -------------------------------------------------------------------------------

struct HeardCase {
    std::string name;
    float pitch;
    float volume;
    float listenerVolume;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const HeardCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundDeviceHeardTest : public SoundDeviceTest, public ::testing::WithParamInterface<HeardCase> {};

TEST_P(SoundDeviceHeardTest, AClipIsHeardAtItsVolumeForItsLengthOverPitch) {
    const HeardCase& c = GetParam();
    // A local clip is enough here: CloseAndRead destroys the engine before the clip goes out of
    // scope.
    AudioClip tone;
    MakeTone(tone, 440.0, 0.5, 0.8);
    AudioListener::SetVolume(c.listenerVolume);
    AudioSource& source = MakeSource([&](AudioSource& s) {
        s.clip = &tone;
        s.volume = c.volume;
        s.pitch = c.pitch;
    });
    source.Play();
    Frame(0.0);  // the device voice starts at the end of this frame
    // Plays past the end of the clip so that its tail is in the file and the source has stopped.
    // At pitch 2 this is 0.25 + 0.3 = 0.55 s.
    RunRealTime(0.5 / c.pitch + 0.3);
    EXPECT_FALSE(source.IsPlaying());

    const Recording heard = CloseAndRead();
    ASSERT_EQ(heard.rate, OUTPUT_RATE);
    const auto span = heard.Span();
    // Guards the divisions below: silence gives {0, 0}, a span of zero length.
    ASSERT_GT(span.second, span.first) << "nothing was heard";
    EXPECT_NEAR(heard.Peak(), 0.8 * c.volume * c.listenerVolume, 0.03);
    EXPECT_NEAR(heard.Seconds(span), 0.5 / c.pitch, 0.04);
    EXPECT_NEAR(heard.Frequency(span), 440.0 * c.pitch, 440.0 * c.pitch * 0.03);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundDeviceHeardTest,
                         ::testing::Values(HeardCase{"HalfVolume", 1.0f, 0.5f, 1.0f},
                                           HeardCase{"HalfVolumeDoublePitch", 2.0f, 0.5f, 1.0f},
                                           HeardCase{"QuietListener", 1.0f, 0.5f, 0.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SoundDeviceTest, AClipIsHeardFromItsFile) {
    AudioClip coin;
    coin.file = VEXMOOR_ASSETS_DIR "/sounds/coin.wav";
    ASSERT_NE(coin.Samples(), nullptr);
    // Taken from the decoded samples; both the running time and the expected span below depend on
    // it.
    coin.length = static_cast<float>(coin.Samples()->Seconds());
    float filePeak = 0.0f;
    // Dividing by 32768 maps the lowest 16-bit value to exactly -1, so the peak stays within 1.
    for (std::int16_t v : coin.Samples()->data) filePeak = std::max(filePeak, std::abs(v / 32768.0f));
    // The source keeps the long tone as its clip, but Play is not called, so the one-shot is all
    // that sounds.
    AudioSource& source = MakeSource([&](AudioSource& s) { s.volume = 0.5f; });
    source.PlayOneShot(coin);
    Frame(0.0);
    RunRealTime(coin.length + 0.2);

    const Recording heard = CloseAndRead();
    // Half the usual threshold, so that more of a quiet start or tail counts towards the clip's
    // length.
    const auto span = heard.Span(0.01f);
    ASSERT_GT(span.second, span.first) << "nothing was heard";
    // Resampled to the output rate, so peaks may fall between samples.
    EXPECT_NEAR(heard.Peak(), 0.5f * filePeak, 0.05f);
    EXPECT_NEAR(heard.Seconds(span), coin.length, 0.06);
}

TEST_F(SoundDeviceTest, ListenerPauseSilencesEverySourceButThoseThatIgnoreIt) {
    AudioClip low, high;
    // Two frequencies let ToneLevel tell the sources apart in one mono recording. Each is mixed at
    // 0.8 * 0.5 = 0.4, so their sum stays below full scale and does not clip.
    MakeTone(low, 440.0, 1.0, 0.8);
    MakeTone(high, 660.0, 1.0, 0.8);
    AudioSource& effects = MakeSource([&](AudioSource& s) {
        s.clip = &low;
        // The clip lasts 1 s and the test runs for 1.4 s, so without looping a source could end by
        // itself and look paused.
        s.loop = true;
        s.volume = 0.5f;
    });
    AudioSource& music = MakeSource([&](AudioSource& s) {
        s.clip = &high;
        s.loop = true;
        s.volume = 0.5f;
        s.ignoreListenerPause = true;
    });
    effects.Play();
    music.Play();
    Frame(0.0);
    RunRealTime(0.4);
    AudioListener::SetPause(true);
    RunRealTime(0.6);
    AudioListener::SetPause(false);
    RunRealTime(0.4);
    ASSERT_TRUE(effects.IsPlaying());
    ASSERT_TRUE(music.IsPlaying());

    const Recording heard = CloseAndRead();
    ASSERT_EQ(heard.rate, OUTPUT_RATE);
    // Levels of both tones in blocks of 50 ms, over the blocks where the music is heard.
    const std::size_t block = OUTPUT_RATE / 20;
    std::vector<bool> effectsHeard;
    // A last block that is not full is left out, which keeps ToneLevel inside the samples.
    for (std::size_t from = 0; from + block <= heard.samples.size(); from += block) {
        const double musicLevel = heard.ToneLevel(from, block, 660.0);
        const double effectsLevel = heard.ToneLevel(from, block, 440.0);
        // Both tones are mixed at 0.4, so 0.3 and 0.2 separate sound from silence with room for
        // blocks that are partly filled. Blocks without music are dropped, which removes the
        // silence before and after playback.
        if (musicLevel > 0.3) effectsHeard.push_back(effectsLevel > 0.2);
        EXPECT_LT(effectsLevel, 0.5) << "no tone is louder than it was mixed";
    }
    // Twenty blocks are 1 s. The parts outside the pause add up to about 0.8 s, or 16 blocks, so
    // the count is reached only if the music sounded during the pause.
    ASSERT_GE(effectsHeard.size(), 20u) << "the music plays on through the pause";
    // Heard, then silent for the pause, then heard again: exactly one silent run, of about 0.6 s.
    const auto silentFrom = std::find(effectsHeard.begin(), effectsHeard.end(), false);
    ASSERT_NE(silentFrom, effectsHeard.end()) << "the pause silenced nothing";
    const auto silentTo = std::find(silentFrom, effectsHeard.end(), true);
    ASSERT_NE(silentTo, effectsHeard.end()) << "the effects did not come back after the pause";
    EXPECT_GE(silentFrom - effectsHeard.begin(), 5) << "the effects were heard before the pause";
    // A pause of 0.6 s is 12 blocks; the tolerance accepts 10 to 14.
    EXPECT_NEAR(double(silentTo - silentFrom) * 0.05, 0.6, 0.12);
    // A second silent run would mean the effects dropped out again after coming back.
    EXPECT_EQ(std::find(silentTo, effectsHeard.end(), false), effectsHeard.end());
}

// --- how the channels follow the voices ----------------------------------------------------------

struct GainCase {
    std::string name;
    float volume;
    float listenerVolume;
    bool mute;
    float gain;         // of the main voice
    float oneShotGain;  // of a one-shot at half scale
    engine::AudioGroup group = engine::AudioGroup::Effects;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
};

void PrintTo(const GainCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundDeviceGainTest : public SoundDeviceTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(SoundDeviceGainTest, GainIsTheVolumeTimesTheListenerAndGroupVolumesWithinTheUnitRange) {
    const GainCase& c = GetParam();
    AudioListener::SetVolume(c.listenerVolume);
    AudioListener::SetGroupVolume(engine::AudioGroup::Effects, c.effectsVolume);
    AudioListener::SetGroupVolume(engine::AudioGroup::Music, c.musicVolume);
    AudioSource& source = MakeSource([&](AudioSource& s) {
        s.volume = c.volume;
        s.mute = c.mute;
        s.group = c.group;
    });
    source.Play();
    source.PlayOneShot(longTone_, 0.5f);
    Frame();
    const auto main = Channels(false);
    const auto oneShots = Channels(true);
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(oneShots.size(), 1u);
    EXPECT_NEAR(main[0].gain, c.gain, 1e-6);
    EXPECT_NEAR(oneShots[0].gain, c.oneShotGain, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundDeviceGainTest,
    ::testing::Values(GainCase{"Product", 0.8f, 0.5f, false, 0.4f, 0.2f},
                      GainCase{"LoudClampedToOne", 3.0f, 0.5f, false, 1.0f, 0.75f},
                      GainCase{"NegativeClampedToZero", -1.0f, 1.0f, false, 0.0f, 0.0f},
                      GainCase{"Muted", 1.0f, 1.0f, true, 0.0f, 0.0f},
                      GainCase{"EffectsGroup", 0.8f, 0.5f, false, 0.2f, 0.1f, engine::AudioGroup::Effects, 0.5f, 0.0f},
                      GainCase{"MusicGroup", 0.8f, 1.0f, false, 0.2f, 0.1f, engine::AudioGroup::Music, 0.0f, 0.25f}),
    [](const auto& info) { return info.param.name; });

TEST_F(SoundDeviceTest, ChannelsFollowPitchLoopAndWhatHoldsTheSource) {
    AudioSource& effects = MakeSource([](AudioSource& s) {
        s.pitch = 1.5f;
        s.loop = true;
    });
    AudioSource& music = MakeSource([](AudioSource& s) { s.ignoreListenerPause = true; });
    effects.Play();
    music.Play();
    effects.PlayOneShot(longTone_);
    Frame();
    // The list is grouped by source and not by start time: the main voice of `effects`, its
    // one-shot, then `music`, although the one-shot was started last. The indexes below rely on
    // this.
    std::vector<SoundDevice::Channel> channels = device_->Channels();
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0].source.Get(), &effects);
    EXPECT_EQ(channels[0].serial, effects.MainVoiceSerial());
    EXPECT_EQ(channels[0].playback, SoundDevice::Playback::Playing);
    EXPECT_FLOAT_EQ(channels[0].pitch, 1.5f);
    EXPECT_TRUE(channels[0].loop);
    EXPECT_TRUE(channels[1].oneShot);
    EXPECT_FALSE(channels[1].loop) << "a one-shot plays once even on a looping source";
    EXPECT_FLOAT_EQ(channels[1].pitch, 1.5f);
    EXPECT_EQ(channels[2].source.Get(), &music);
    EXPECT_FALSE(channels[2].loop);

    AudioListener::SetPause(true);
    Frame();
    channels = device_->Channels();
    ASSERT_EQ(channels.size(), 3u) << "held voices keep their channels";
    EXPECT_EQ(channels[0].playback, SoundDevice::Playback::Paused);
    EXPECT_EQ(channels[1].playback, SoundDevice::Playback::Paused);
    EXPECT_EQ(channels[2].playback, SoundDevice::Playback::Playing);

    AudioListener::SetPause(false);
    music.pitch = 0.0f;  // holds the voice still
    // A changed loop flag or pitch reaches the channel in the next frame, without another Play.
    effects.loop = false;
    Frame();
    channels = device_->Channels();
    EXPECT_EQ(channels[0].playback, SoundDevice::Playback::Playing);
    EXPECT_FALSE(channels[0].loop);
    EXPECT_EQ(channels[1].playback, SoundDevice::Playback::Playing);
    EXPECT_EQ(channels[2].playback, SoundDevice::Playback::Paused);

    music.pitch = 1.0f;
    // Stop ends the main voice and leaves the one-shot running, so the one-shot moves up to index
    // 0 and the music to index 1.
    effects.Stop();
    Frame();
    channels = device_->Channels();
    ASSERT_EQ(channels.size(), 2u) << "a stopped voice gives its channel back";
    EXPECT_TRUE(channels[0].oneShot);
    EXPECT_EQ(channels[1].playback, SoundDevice::Playback::Playing);
}

TEST_F(SoundDeviceTest, PlayRestartsTheChannelAndEndedVoicesGiveTheirChannelsBack) {
    AudioClip blip;
    MakeTone(blip, 880.0, 0.25, 0.5);
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(blip);
    Frame();
    ASSERT_EQ(device_->Channels().size(), 2u);
    // The serial tells one start of a voice from the next. Playing the same source again must
    // change it even though there is still a single main channel.
    const std::uint64_t first = Channels(false).at(0).serial;

    source.Play();
    Frame();
    ASSERT_EQ(Channels(false).size(), 1u);
    EXPECT_NE(Channels(false)[0].serial, first);
    EXPECT_EQ(Channels(false)[0].serial, source.MainVoiceSerial());

    // 0.3 s outlasts the 0.25 s blip, while the restarted 2 s tone keeps playing.
    Frame(0.3);  // the one-shot is over in the mixer
    EXPECT_EQ(source.OneShotVoices(), 0);
    EXPECT_TRUE(Channels(true).empty());
    Frame(2.0);  // and so is the main voice
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(device_->Channels().empty());
    // Two channels covered three starts: the restarted main voice did not need a third.
    EXPECT_EQ(device_->ChannelsCreated(), 2);
}

TEST_F(SoundDeviceTest, DisabledOrDestroyedSourcesFreeTheirChannelsForOthers) {
    AudioSource& disabled = MakeSource();
    AudioSource& destroyed = MakeSource();
    // A main voice and a one-shot on both sources make the four channels expected below.
    for (AudioSource* source : {&disabled, &destroyed}) {
        source->Play();
        source->PlayOneShot(longTone_);
    }
    Frame();
    ASSERT_EQ(device_->Channels().size(), 4u);

    // Two ways for a source to go away, both picked up by the device in the next frame.
    disabled.SetEnabled(false);
    GameObject::Destroy(destroyed.Owner());
    Frame();
    EXPECT_TRUE(device_->Channels().empty());

    AudioSource& next = MakeSource();
    next.Play();
    next.PlayOneShot(longTone_);
    Frame();
    EXPECT_EQ(device_->Channels().size(), 2u);
    // This counts channels made so far, not those in use, so staying at 4 proves that the new
    // voices took over old ones.
    EXPECT_EQ(device_->ChannelsCreated(), 4) << "freed channels are used again";
}

TEST_F(SoundDeviceTest, WhenEveryChannelIsBusyTheOldestOneShotsGiveWay) {
    AudioSource& music = MakeSource([](AudioSource& s) { s.loop = true; });
    AudioSource& impacts = MakeSource();
    music.Play();
    // With the main voice this asks for nine more channels than there are.
    constexpr int shots = SoundDevice::MAX_CHANNELS + 8;
    for (int i = 0; i < shots; ++i) impacts.PlayOneShot(longTone_);
    Frame();
    EXPECT_EQ(device_->ChannelsCreated(), SoundDevice::MAX_CHANNELS);
    ASSERT_EQ(Channels(false).size(), 1u);
    std::vector<SoundDevice::Channel> heard = Channels(true);
    // The looping main voice keeps one channel, although the one-shots were started after it.
    ASSERT_EQ(int(heard.size()), SoundDevice::MAX_CHANNELS - 1);
    // The newest one-shots are the ones heard.
    const std::vector<AudioSource::OneShotVoice>& voices = impacts.OneShots();
    ASSERT_EQ(int(voices.size()), shots);
    // Voices are listed in the order they were played, so the heard ones are the tail of the list.
    // With MAX_CHANNELS + 8 shots and MAX_CHANNELS - 1 heard, the offset is 9: the first nine are
    // silent.
    for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i].serial, voices[shots - heard.size() + i].serial);

    // A new main voice takes the oldest one-shot's channel; that one-shot stays silent even
    // when channels free up.
    AudioSource& late = MakeSource();
    late.Play();
    Frame();
    EXPECT_EQ(Channels(false).size(), 2u);
    heard = Channels(true);
    ASSERT_EQ(int(heard.size()), SoundDevice::MAX_CHANNELS - 2);
    // One fewer is heard now, so the offset has grown from 9 to 10: the oldest one-shot still
    // sounding was the one that gave way.
    EXPECT_EQ(heard.front().serial, voices[shots - heard.size()].serial);
    // Frees two channels while silent one-shots still exist; the unchanged count below shows that
    // none of them is picked up late.
    music.Stop();
    late.Stop();
    Frame();
    EXPECT_EQ(int(Channels(true).size()), SoundDevice::MAX_CHANNELS - 2);
    EXPECT_EQ(device_->ChannelsCreated(), SoundDevice::MAX_CHANNELS);
}

TEST_F(SoundDeviceTest, AMainVoiceWithoutAChannelGetsTheNextOneFree) {
    std::vector<AudioSource*> sources;
    // The <= makes one source more than there are channels, and the last one started is left
    // waiting.
    for (int i = 0; i <= SoundDevice::MAX_CHANNELS; ++i) {
        sources.push_back(&MakeSource([](AudioSource& s) { s.loop = true; }));
        sources.back()->Play();
    }
    Frame();
    ASSERT_EQ(int(device_->Channels().size()), SoundDevice::MAX_CHANNELS);
    const auto heardFrom = [this](const AudioSource* source) {
        const auto channels = device_->Channels();
        return std::any_of(channels.begin(), channels.end(),
                           [source](const SoundDevice::Channel& c) { return c.source.Get() == source; });
    };
    AudioSource* waiting = sources.back();
    EXPECT_FALSE(heardFrom(waiting));

    // Moves the mixer well into the clip, to about 0.53 s by the check below. Had the waiting
    // voice started its clip from the beginning, its offset would miss the 0.05 s tolerance.
    Frame(0.5);
    sources.front()->Stop();
    Frame();
    ASSERT_TRUE(heardFrom(waiting));
    const auto channels = device_->Channels();
    EXPECT_NEAR(channels.back().offset, waiting->PlaybackTime(), 0.05) << "it joins its clip where the mixer is";
    EXPECT_EQ(int(device_->Channels().size()), SoundDevice::MAX_CHANNELS);
}

// Run in a process whose sound output cannot open (the wave writer has no file to write): the
// engine logs it once and mixes silently, exactly as headless. Returns the faults found as bits.
int OpenWithoutAnOutput() {
    // The folder exists because the child process runs the whole test program again, including the
    // environment's SetUp. The configuration set there is replaced here, before this process opens
    // its first engine.
    const fs::path config = WaveOutput::Folder() / "no-output.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile =\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    engine::LogCapture log;
    int faults = 0;
    // Two engines in one process, so that the warning count below can tell logging once from
    // logging at each opening.
    for (int run = 0; run < 2; ++run) {
        engine::Engine engine{{.headless = true, .sound = true}};
        if (SoundDevice::Current() != nullptr) faults |= 1;
        AudioClip clip;
        // The clip has a length but no samples, which is enough for a voice to advance.
        clip.length = 1.0f;
        AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.clip = &clip;
        source.Play();
        engine.RunFrameWithDelta(0.5);
        // 0.5 is exact in binary, so comparing for equality is fine. The bits combine into the
        // exit code: 6 would mean faults 2 and 4.
        if (!source.IsPlaying() || source.PlaybackTime() != 0.5f) faults |= 2;
    }
    if (log.Count(engine::LogLevel::Warning, "AUDIO: Failed to initialize playback device") != 1) faults |= 4;
    std::error_code ignored;
    fs::remove_all(WaveOutput::Folder(), ignored);  // this process's own; its teardown does not run
    return faults;
}

TEST(SoundDeviceOpenTest, WithoutAnOutputTheEngineLogsOnceAndPlaysSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: OpenAL reads its settings once
    // The statement runs in the child process, where std::exit hands the fault bits back as the
    // exit code; 0 means none was found.
    EXPECT_EXIT(std::exit(OpenWithoutAnOutput()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
