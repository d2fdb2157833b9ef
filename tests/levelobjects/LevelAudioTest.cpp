// A real level heard through OpenAL Soft's wave-file writer (the test program points OpenAL at it
// before any test runs; see tests/engine/audio/SoundDeviceTest.cpp): the level's music and a saw
// placed in it play together, each at the level its sources and the listener's volumes give it,
// and the HUD's sound switch silences the saw and leaves the music playing. And in every level of
// the catalogue the loops its pieces keep running stay under the music and leave the device room.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/Helpers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "levelobjects/MusicInGame.h"
#include "levelobjects/SoundInGameScript.h"
#include "progress/LevelManager.h"
#include "progress/PrefSave.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "src/audio/SoundDevice.h"
#include "support/LevelPlaySupport.h"
#include "support/WaveRecordingTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::AudioGroup;
using engine::AudioListener;
using engine::AudioSource;

constexpr const char* WAVE_DEVICE = "Wave File Writer";
// The saw's whine holds a pure 3700 Hz partial, far from the beach track's notes: its level in
// the mix is the saw's alone.
constexpr double SAW_PARTIAL_HZ = 3700.0;

// The file the wave writer writes, as the test program's OpenAL configuration names it; empty
// when OpenAL is not pointed at the wave writer.
fs::path WaveFile() {
    const char* config = std::getenv("ALSOFT_CONF");
    if (config == nullptr) return {};
    std::ifstream in(config);
    const std::string key = "file = ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return {};
}

using Signal = testsupport::WaveRecording;
using testsupport::ReadWave;

// A clip's decoded sound; its loop repeats so that any stretch of it can be read.
Signal OfClip(const engine::AudioClip& clip) {
    Signal signal;
    const auto decoded = clip.Samples();
    if (!decoded || decoded->channels != 1) return signal;
    signal.rate = decoded->sampleRate;
    for (std::int16_t v : decoded->data) signal.samples.push_back(float(v) / 32768.0f);
    return signal;
}

// RMS of `seconds` of a looping clip from `offset` seconds in.
double LoopRms(const Signal& clip, double offset, double seconds) {
    const std::size_t n = clip.samples.size();
    double sum = 0.0;
    const std::size_t count = clip.At(seconds);
    for (std::size_t i = 0; i < count; ++i) {
        const float v = clip.samples[(clip.At(offset) + i) % n];
        sum += double(v) * v;
    }
    return std::sqrt(sum / double(count));
}

class LevelAudioTest : public testsupport::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        waveFile_ = WaveFile();
        // The level's own engine, with its sound device this time; the device's file starts now.
        engine_.reset();
        opened_ = Clock::now();
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineSettings{.headless = true, .sound = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
        const engine::SoundDevice* device = engine::SoundDevice::Current();
        if (waveFile_.empty() || device == nullptr || device->DeviceName() != WAVE_DEVICE)
            GTEST_SKIP() << "OpenAL Soft's wave output is not available here";
    }

    // Seconds since the device opened: where the wave file is now.
    [[nodiscard]] double Heard() const { return std::chrono::duration<double>(Clock::now() - opened_).count(); }

    // Frames paced by the real clock, as the game runs: the wave writer mixes in real time.
    void RunRealTime(double seconds) { testsupport::RunRealTime(*engine_, seconds); }

    // Closes the device, which completes its file, and reads the file.
    Signal CloseAndRead() {
        engine_.reset();
        return ReadWave(waveFile_);
    }

    fs::path waveFile_;
    Clock::time_point opened_;
};

TEST_F(LevelAudioTest, MusicAndASawPlayTogetherAndTheSoundSwitchSilencesOnlyTheSaw) {
    PrefSave::SetInt(Helpers::MusicOnString, 0);  // the first track: the beach's
    PrefSave::SetInt(Helpers::SoundFxOnString, 1);
    Load(1);
    engine::GameObject* level = engine::GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    const engine::GameObject* sawTemplate = Assets().LoadTemplate("Templates/Pieces/Hazards/Saw");
    ASSERT_NE(sawTemplate, nullptr);
    engine::GameObject& saw =
        World().Spawn(*sawTemplate, {20, 0, 0}, engine::Quaternion::Identity(), &level->GetTransform());
    engine_->RunFrameWithDelta(0.0);
    const AudioSource& whine = *Below(saw, "Rail/Slide").GetComponent<AudioSource>();
    const AudioSource& music = *Hud("Music").GetComponent<MusicInGame>()->AS.Get();
    ASSERT_TRUE(whine.IsPlaying());
    ASSERT_TRUE(music.IsPlaying());
    ASSERT_EQ(music.clip->file, "sounds/music/beach.wav");

    constexpr double WINDOW = 1.0;  // seconds of each measurement
    RunRealTime(1.5);               // past the rider's start sound
    const double bothFrom = Heard();
    const double bothMusicAt = music.PlaybackTime();
    RunRealTime(WINDOW + 0.1);

    SoundInGameScript& soundSwitch = *Hud("AudioButtons/SoundButton").GetComponent<SoundInGameScript>();
    soundSwitch.SoundButtonPressed();
    ASSERT_TRUE(AudioListener::IsPaused());
    RunRealTime(0.3);
    const double musicFrom = Heard();
    const double musicOnlyAt = music.PlaybackTime();
    RunRealTime(WINDOW + 0.1);
    ASSERT_TRUE(music.IsPlaying()) << "the switch stopped the music";

    // What each should be heard at: its clip, times its source's volume and the listener's.
    const float musicGain = music.volume * AudioListener::Volume() * AudioListener::GroupVolume(AudioGroup::Music);
    const float sawGain = whine.volume * AudioListener::Volume() * AudioListener::GroupVolume(AudioGroup::Effects);
    const Signal track = OfClip(*music.clip);
    const Signal whineClip = OfClip(*whine.clip);
    ASSERT_FALSE(track.samples.empty());
    ASSERT_FALSE(whineClip.samples.empty());
    const double sawPartial = whineClip.ToneLevel(0, whineClip.samples.size(), SAW_PARTIAL_HZ);
    const double sawRms = whineClip.Rms(0, whineClip.samples.size());
    ASSERT_GT(sawPartial, 0.05) << "the whine has its partial";

    const Signal heard = CloseAndRead();
    ASSERT_GT(heard.rate, 0) << "no wave file";
    const std::size_t count = heard.At(WINDOW);
    ASSERT_LE(heard.At(musicFrom) + count, heard.samples.size());

    const double expectedMusic = musicGain * LoopRms(track, bothMusicAt, WINDOW);
    const double expectedMusicOnly = musicGain * LoopRms(track, musicOnlyAt, WINDOW);
    ASSERT_GT(expectedMusic, 0.02) << "the music is meant to be heard";

    const double bothPartial = heard.ToneLevel(heard.At(bothFrom), count, SAW_PARTIAL_HZ);
    const double bothRms = heard.Rms(heard.At(bothFrom), count);
    EXPECT_NEAR(bothPartial, sawGain * sawPartial, 0.2 * sawGain * sawPartial) << "the saw at its volume";
    // The two are unrelated sounds: their powers add.
    const double expectedBoth = std::hypot(expectedMusic, sawGain * sawRms);
    EXPECT_NEAR(bothRms, expectedBoth, 0.15 * expectedBoth) << "the music and the saw together";

    const double silencedPartial = heard.ToneLevel(heard.At(musicFrom), count, SAW_PARTIAL_HZ);
    const double musicOnlyRms = heard.Rms(heard.At(musicFrom), count);
    EXPECT_LT(silencedPartial, 0.1 * sawGain * sawPartial) << "the switch left the saw heard";
    EXPECT_NEAR(musicOnlyRms, expectedMusicOnly, 0.15 * expectedMusicOnly) << "the music goes on at its level";
}

// --- how loud each level's pieces are against its music ------------------------------------------

// RMS of a whole clip.
double ClipRms(const engine::AudioClip& clip) {
    const Signal signal = OfClip(clip);
    return signal.samples.empty() ? 0.0 : signal.Rms(0, signal.samples.size());
}

class LevelLoudnessTest : public testsupport::LevelTest {
protected:
    static constexpr int ONE_SHOTS_ROOM = 8;  // device channels kept for overlapping one-shots
};

// Every piece is heard alike wherever it stands, so all the loops a level's pieces keep running
// sound at once. Together they stay below the quietest music track: the same clip started on the
// same frame adds up in step (its copies' levels add), different clips add as powers. And they
// leave the sound device channels for the one-shots.
TEST_F(LevelLoudnessTest, TheLoopsOfEveryLevelTogetherStayBelowItsMusic) {
    std::map<const engine::AudioClip*, double> rms;
    const auto rmsOf = [&](const engine::AudioClip& clip) {
        auto [found, isNew] = rms.try_emplace(&clip, 0.0);
        if (isNew) found->second = ClipRms(clip);
        return found->second;
    };
    int levels = 0;
    for (ThemeItem* theme : ThemesManager::GetAllThemes()) {
        for (int level = 0; level < theme->NumberOfLevels; ++level) {
            SCOPED_TRACE(theme->Name() + " level " + std::to_string(level + 1));
            ThemesManager::CHOOSEN_THEME = theme;
            LevelManager::SetLevelNumber(level);
            ASSERT_TRUE(engine_->Scenes().LoadSceneNow(engine_->Scenes().BuildIndexOf(theme->Name())));
            engine_->RunFrames(2);
            engine::GameObject* musicObject = engine::GameObject::Find("Level/HUD/Music");
            ASSERT_NE(musicObject, nullptr);
            const MusicInGame& player = *musicObject->GetComponent<MusicInGame>();
            double music = 1.0;
            for (const auto& track : player.audioClips) music = std::min(music, player.AS->volume * rmsOf(*track));
            ASSERT_GT(music, 0.02);

            double loudest = 0.0;
            int busiest = 0;  // voices playing at once
            std::string heardMost;
            for (int second = 0; second < 4; ++second) {
                engine_->RunFrames(60);
                std::map<const engine::AudioClip*, double> inStep;
                int voices = 0;
                for (const AudioSource* source : World().FindObjectsOfType<AudioSource>())
                    voices += source->IsPlaying();
                busiest = std::max(busiest, voices);
                for (const AudioSource* source : World().FindObjectsOfType<AudioSource>())
                    if (source->IsPlaying() && source->loop && !source->mute && source->group == AudioGroup::Effects &&
                        source->clip)
                        inStep[source->clip.Get()] += source->volume * rmsOf(*source->clip);
                double power = 0.0;
                std::string most;
                double mostLevel = 0.0;
                for (const auto& [clip, level] : inStep) {
                    power += level * level;
                    if (level > mostLevel) {
                        mostLevel = level;
                        most = clip->file;
                    }
                }
                if (std::sqrt(power) > loudest) {
                    loudest = std::sqrt(power);
                    heardMost = most;
                }
            }
            EXPECT_LT(loudest, music) << "the pieces' loops drown the music; loudest of them: " << heardMost;
            // A running voice holds a device channel (silent loops too): the level leaves room for
            // the one-shots (coins, knocks, the checkpoint's bell) to be heard over them.
            EXPECT_LE(busiest, engine::SoundDevice::MAX_CHANNELS - ONE_SHOTS_ROOM);
            ++levels;
        }
    }
    EXPECT_GE(levels, 24);
}

}  // namespace
}  // namespace vexmoor
