#include "progress/PrefSave.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Helpers.h"
#include "engine/platform/DataFolders.h"
#include "engine/prefs/Prefs.h"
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

}  // namespace
}  // namespace vexmoor
