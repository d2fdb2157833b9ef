#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "src/debug/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSamples;

// A sine of `seconds` at half of full scale, written with libsndfile in `format`.
void WriteTone(const fs::path& path, int format, int rate, int channels, double seconds) {
    // Zeroed first because libsndfile reads this struct when opening for writing, and just three
    // of its fields are set here.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    fs::create_directories(path.parent_path());
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed ASSERT leaves this helper but not the calling test, which would go on and fail at
    // its own checks.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // Rounded, not cut off: 0.75 s at 22050 Hz is 16537.5 frames and becomes 16538. That is about
    // 0.00002 s too long, well within the 1e-4 the tests allow.
    const auto frames = std::size_t(std::lround(seconds * rate));
    std::vector<float> data(frames * std::size_t(channels));
    // Samples are interleaved, and each channel of a frame gets the same value, so one peak
    // position serves for all channels.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[i * std::size_t(channels) + std::size_t(c)] =
                0.5f * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate));
    // This call counts frames, not single values; the buffer holds frames times channels.
    sf_writef_float(file, data.data(), sf_count_t(frames));
    // Closing completes the header, which has to be right before a clip reads its length from it.
    sf_close(file);
}

// An assets folder of its own per test, with clip assets written into it.
class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        engine::Log::ForgetOnceKeys();  // unreadable files are reported once per process
        fs::create_directories(root_ / "scenes");
        // An empty list is valid, so the engine does not log a missing build list into the tests
        // that inspect the log.
        std::ofstream(root_ / "scenes" / "BuildList.json") << "[]\n";
    }
    ~AudioClipTest() override {
        // The engine goes first so that nothing of it is still using the folder when it is
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        engine_.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // resources/<asset>.json naming `file`, with `length` unless it is negative.
    void WriteAsset(const std::string& asset, const std::string& file, double length = -1.0) {
        const fs::path path = root_ / "resources" / (asset + ".json");
        fs::create_directories(path.parent_path());
        std::ofstream out(path);
        // With a length of 3 this gives {"type": "AudioClip", "fields": {"file":
        // "sounds/tone.wav", "length": 3}}. The file name is inserted without escaping, so it must
        // not contain quotes or backslashes.
        out << R"({"type": "AudioClip", "fields": {"file": ")" << file << '"';
        if (length >= 0.0) out << R"(, "length": )" << length;
        out << "}}\n";
    }

    AudioClip* Load(const std::string& asset) {
        // Created late so that a test can write its files, and start a log capture, before the
        // engine exists.
        if (!engine_) engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.assetsRoot = root_});
        return engine_->Assets().Load<AudioClip>(asset);
    }

    // The process id and test name keep tests that run in parallel out of each other's folders. A
    // slash left in the name would create a nested folder, and removing the inner one would leave
    // its parent behind.
    static std::string FolderName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests: "Name/Case"
        return "vexmoor-clips-" + std::to_string(::getpid()) + "-" + name;
    }

    const fs::path root_ = fs::temp_directory_path() / FolderName();
    std::unique_ptr<engine::Engine> engine_;
};

struct FileCase {
    std::string name;
    std::string file;
    int format;
    int rate;
    int channels;
    double seconds;
    double tolerance;  // of decoded values against the written tone (lossy formats differ)
};

// GoogleTest finds this by argument lookup and uses it in failure messages instead of dumping the
// bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class AudioClipFileTest : public AudioClipTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(AudioClipFileTest, LengthAndSoundComeFromTheFile) {
    const FileCase& c = GetParam();
    WriteTone(root_ / c.file, c.format, c.rate, c.channels, c.seconds);
    WriteAsset("Sounds/Tone", c.file);

    AudioClip* clip = Load("Sounds/Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, c.seconds, 1e-4) << "read from the header when the asset gives none";
    EXPECT_EQ(clip->FilePath(), root_ / c.file);

    const std::shared_ptr<const AudioSamples> samples = clip->Samples();
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->sampleRate, c.rate);
    EXPECT_EQ(samples->channels, c.channels);
    EXPECT_NEAR(samples->Seconds(), c.seconds, 1e-4);
    // A quarter period in, the tone is at its peak (half of full scale) on every channel.
    const std::size_t peakFrame = std::size_t(c.rate / 440.0 / 4.0 + 0.5) + std::size_t(c.rate / 440.0 * 10);
    // At 22050 Hz a period is about 50.1 frames, so peakFrame is 13 for the quarter period plus
    // 501 for ten whole ones, 514. Skipping ten periods avoids the start of the sound. Dividing by
    // 32768 brings the 16-bit values back to the range of the written tone.
    for (int channel = 0; channel < c.channels; ++channel)
        EXPECT_NEAR(samples->data[peakFrame * std::size_t(c.channels) + std::size_t(channel)] / 32768.0, 0.5,
                    c.tolerance);
    // Compares the pointers, so an equal but newly decoded copy would fail.
    EXPECT_EQ(clip->Samples(), samples) << "decoded once";
}

// Vorbis is lossy and gets a wider tolerance. The case names become part of the test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, AudioClipFileTest,
                         ::testing::Values(FileCase{"Wav16Mono", "sounds/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                                    22050, 1, 0.5, 0.01},
                                           FileCase{"WavFloatStereo", "sounds/tone.wav",
                                                    SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 1.25, 0.01},
                                           FileCase{"OggVorbis", "sounds/nested/tone.ogg",
                                                    SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 0.75, 0.06}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AudioClipTest, AnAuthoredLengthIsKept) {
    WriteTone(root_ / "sounds/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.5);
    WriteAsset("Sounds/Long", "sounds/tone.wav", 3.0);
    AudioClip* clip = Load("Sounds/Long");
    ASSERT_NE(clip, nullptr);
    // The asset's 3 s stands although the sound lasts 0.5 s; the decoded samples still report
    // their own duration.
    EXPECT_FLOAT_EQ(clip->length, 3.0f);
    ASSERT_NE(clip->Samples(), nullptr);
    EXPECT_NEAR(clip->Samples()->Seconds(), 0.5, 1e-4);
}

TEST_F(AudioClipTest, AnUnreadableFileIsReportedOnceAndHasNoSound) {
    fs::create_directories(root_ / "sounds");
    std::ofstream(root_ / "sounds" / "garbage.wav") << "not a sound at all\n";
    WriteAsset("Sounds/Missing", "sounds/missing.wav");
    WriteAsset("Sounds/Garbage", "sounds/garbage.wav", 1.0);
    engine::LogCapture log;

    // No length is authored here, so loading has to open the file for its header, and the warning
    // comes at this point. The two Samples calls below add no second one.
    AudioClip* missing = Load("Sounds/Missing");
    ASSERT_NE(missing, nullptr) << "the asset itself is fine";
    EXPECT_EQ(missing->length, 0.0f);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "AUDIO: Sounds/Missing: cannot read sound file 'sounds/missing.wav'"), 1u);
    EXPECT_EQ(missing->Samples(), nullptr);
    EXPECT_EQ(missing->Samples(), nullptr);

    AudioClip* garbage = Load("Sounds/Garbage");
    ASSERT_NE(garbage, nullptr);
    EXPECT_FLOAT_EQ(garbage->length, 1.0f);
    EXPECT_FALSE(log.Contains("Sounds/Garbage")) << "a file with an authored length is not opened at load";
    EXPECT_EQ(garbage->Samples(), nullptr);
    EXPECT_EQ(garbage->Samples(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sounds/Garbage: cannot read sound file 'sounds/garbage.wav'"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sounds/Missing"), 1u) << "reported once, not on every use";
}

TEST_F(AudioClipTest, ClipsNamingOneFileShareItsDecode) {
    WriteTone(root_ / "sounds/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.5);
    WriteAsset("Sounds/A", "sounds/tone.wav");
    // The same file spelled differently, so sharing has to depend on the resolved path and not on
    // the text in the asset.
    WriteAsset("Sounds/B", "sounds/../sounds/tone.wav");
    AudioClip* a = Load("Sounds/A");
    AudioClip* b = Load("Sounds/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Without this check two null results would compare equal and the test would pass with no
    // sound at all.
    ASSERT_NE(a->Samples(), nullptr);
    EXPECT_EQ(a->Samples(), b->Samples());
}

TEST(AudioClipMadeInCodeTest, SetSamplesGivesTheSoundAndItsLength) {
    AudioClip clip;
    EXPECT_EQ(clip.Samples(), nullptr) << "no file, no sound";
    EXPECT_TRUE(clip.FilePath().empty());
    // That is 12000 values, or 6000 frames of two channels, which last 0.75 s at 8000 Hz.
    clip.SetSamples(8000, 2, std::vector<std::int16_t>(8000 * 2 * 3 / 4, 100));  // 0.75 s of stereo
    EXPECT_FLOAT_EQ(clip.length, 0.75f);
    ASSERT_NE(clip.Samples(), nullptr);
    EXPECT_EQ(clip.Samples()->Frames(), 6000);
    EXPECT_EQ(clip.Samples()->channels, 2);

    clip.file = "/no/such/file.wav";  // a sound given in code wins over the file
    EXPECT_EQ(clip.FilePath(), fs::path("/no/such/file.wav"));
    EXPECT_EQ(clip.Samples()->sampleRate, 8000);
}

// The game's own clips: each decodes at the format the game ships (16-bit mono, 22050 Hz) and is
// as long as its asset says, so the silent mixer and the device agree on when a sound ends.
TEST(GameSoundsTest, EveryClipDecodesAtItsAuthoredLength) {
    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR}};
    std::vector<AudioClip*> clips = engine.Assets().LoadAll<AudioClip>("Sounds");
    for (AudioClip* clip : engine.Assets().LoadAll<AudioClip>("Music")) clips.push_back(clip);

    std::set<std::string> names;
    for (const AudioClip* clip : clips) {
        SCOPED_TRACE(clip->ResourcePath());
        names.insert(clip->ResourcePath());
        EXPECT_FALSE(clip->file.empty());
        const std::shared_ptr<const AudioSamples> samples = clip->Samples();
        // Ends the test at the first clip without sound; the trace above tells which one it was.
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(samples->sampleRate, 22050);
        EXPECT_EQ(samples->channels, 1);
        EXPECT_NEAR(samples->Seconds(), clip->length, 1e-3);
    }
    // Guards against a loop that passed because the folders gave few clips or none.
    for (const char* used : {"Sounds/BarrelHit", "Sounds/BonesCracking", "Sounds/Checkpoint", "Sounds/Click",
                             "Sounds/Coin", "Sounds/Finish", "Sounds/Footsteps", "Sounds/RiderStart",
                             "Sounds/SkeletonHit", "Sounds/Splash", "Sounds/Squeal", "Music/Theme"})
        EXPECT_TRUE(names.contains(used)) << used;
    // A missing theme has already been reported by the name check, so it is skipped here.
    if (const AudioClip* theme = engine.Assets().Load<AudioClip>("Music/Theme")) {
        EXPECT_GE(theme->length, 20.0f);
        EXPECT_LE(theme->length, 40.0f);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "AUDIO"));
}

}  // namespace
