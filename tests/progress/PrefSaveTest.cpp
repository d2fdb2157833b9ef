#include "progress/PrefSave.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Helpers.h"
#include "engine/platform/DataFolders.h"
#include "engine/prefs/Prefs.h"
#include "src/debug/LogCapture.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

using testsupport::ProgressTest;

class PrefSaveTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        engine::Prefs::Reload();  // the store of this test's own folder
    }
};

// Every int and float key the game keeps, with a value other than its default.
struct KeyCase {
    std::string key;
    bool isFloat;
    float value;
    float missing;  // what a missing key reads as
};

const KeyCase KEYS[] = {
    {std::string(Helpers::GAME_DIFFICULTY_STRING), false, 3, 1},
    {std::string(Helpers::SoundFxOnString), false, 0, Helpers::SoundFxOn},
    {std::string(Helpers::MusicOnString), false, 2, -1},
    {std::string(Helpers::FIRST_TIME_TUTORIAL), false, 1, -1},
    {"TimesLaunched_", false, 3, 0},
    {std::string(Helpers::Camera_Zoom_Mode), true, Helpers::Camera_Zoom_Level_Close,
     Helpers::Camera_Zoom_Level_Default},
};

float Read(const KeyCase& c) {
    return c.isFloat ? PrefSave::GetFloat(c.key, c.missing)
                     : static_cast<float>(PrefSave::GetInt(c.key, static_cast<int>(c.missing)));
}

TEST_F(PrefSaveTest, EachChangeIsOnDiskAtOnce) {
    for (const KeyCase& c : KEYS) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Read(c), c.missing) << "missing key";
        if (c.isFloat)
            PrefSave::SetFloat(c.key, c.value);
        else
            PrefSave::SetInt(c.key, static_cast<int>(c.value));
        engine::Prefs::Reload();  // drops everything in memory: only the file is left
        EXPECT_EQ(Read(c), c.value);
    }
}

TEST_F(PrefSaveTest, TextKeysAreNotFlushed) {
    engine::Prefs::SetString("EMAIL", "bones@example.com");
    PrefSave::SetInt(std::string(Helpers::GAME_DIFFICULTY_STRING), 2);  // flushes the whole store
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetString("EMAIL"), "bones@example.com") << "a later flush carries it";
}

// A stored value out of a setting's range (a hand-edited or damaged file) reads as the setting's
// fallback, with one warning, and the fallback is written back; values in range are left alone.
struct RangeCase {
    std::string key;
    bool isFloat;
    float stored;
    float expected;  // what it reads as
};

const RangeCase RANGES[] = {
    {std::string(Helpers::GAME_DIFFICULTY_STRING), false, 99, 1},
    {std::string(Helpers::GAME_DIFFICULTY_STRING), false, static_cast<float>(INT_MIN), 1},
    {std::string(Helpers::GAME_DIFFICULTY_STRING), false, 0, 1},
    {std::string(Helpers::GAME_DIFFICULTY_STRING), false, 3, 3},
    {std::string(Helpers::SoundFxOnString), false, 7, 1},
    {std::string(Helpers::MusicOnString), false, -5, -1},
    {std::string(Helpers::MusicOnString), false, 2, 2},
    {std::string(Helpers::FIRST_TIME_TUTORIAL), false, 0, -1},
    {"TimesLaunched_", false, -3, 0},
    {std::string(Helpers::Camera_Zoom_Mode), true, 0.0f, Helpers::Camera_Zoom_Level_Default},
    {std::string(Helpers::Camera_Zoom_Mode), true, -0.001f, Helpers::Camera_Zoom_Level_Default},
    {std::string(Helpers::Camera_Zoom_Mode), true, 12.0f, Helpers::Camera_Zoom_Level_Default},
    {std::string(Helpers::Camera_Zoom_Mode), true, -5.0f, -5.0f},  // off the button's cycle, but a distance
};

TEST_F(PrefSaveTest, OutOfRangeValuesFallBackOnceWithAWarning) {
    for (const RangeCase& c : RANGES) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        if (c.isFloat)
            engine::Prefs::SetFloat(c.key, c.stored);
        else
            engine::Prefs::SetInt(c.key, static_cast<int>(c.stored));
        engine::Prefs::Save();  // as a hand edit leaves the file
        const bool repaired = c.stored != c.expected;
        engine::LogCapture log;
        const KeyCase read{c.key, c.isFloat, 0, 0};
        EXPECT_EQ(Read(read), c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.key), repaired ? 1u : 0u);
        engine::Prefs::Reload();
        EXPECT_EQ(Read(read), c.expected) << "what is on disk now";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.key), repaired ? 1u : 0u) << "one warning, not one per read";
    }
}

}  // namespace
}  // namespace vexmoor
