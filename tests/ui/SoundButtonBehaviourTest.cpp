#include "ui/SoundButtonBehaviour.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Helpers.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "progress/PrefSave.h"
#include "support/MenuTestSupport.h"
#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

// The toggle with its two icons, both shown before it starts so that its first frame must pick.
class SoundButtonBehaviourTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::AudioListener::SetPause(false);
        toggle = &engine::GameObject::Create("SoundButton");
        toggle->SetActive(false);
        button = &toggle->AddComponent<SoundButtonBehaviour>();
        button->SoundOn = &MakeObject("SoundOn", toggle);
        button->SoundOff = &MakeObject("SoundOff", toggle);
    }
    void TearDown() override {
        engine::AudioListener::SetPause(false);
        MenuTest::TearDown();
    }

    void Store(std::optional<int> setting) {
        if (setting)
            PrefSave::SetInt(Helpers::SoundFxOnString, *setting);
        else
            engine::Prefs::DeleteKey(Helpers::SoundFxOnString);
    }
    void Start() {
        toggle->SetActive(true);
        Frames(1);
    }
    [[nodiscard]] bool OnShown() const { return button->SoundOn->ActiveSelf(); }
    [[nodiscard]] bool OffShown() const { return button->SoundOff->ActiveSelf(); }

    engine::GameObject* toggle = nullptr;
    SoundButtonBehaviour* button = nullptr;
};

struct StartCase {
    const char* name;
    std::optional<int> stored;
    bool soundOn;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundButtonBehaviourStartTest : public SoundButtonBehaviourTest,
                                      public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoundButtonBehaviourStartTest, TheFirstFrameShowsTheStoredSetting) {
    const StartCase& c = GetParam();
    engine::AudioListener::SetPause(c.soundOn);  // the opposite of what it should set
    Store(c.stored);
    Start();
    EXPECT_EQ(OnShown(), c.soundOn);
    EXPECT_EQ(OffShown(), !c.soundOn);
    EXPECT_EQ(engine::AudioListener::IsPaused(), !c.soundOn);
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundButtonBehaviourStartTest,
                         ::testing::Values(StartCase{"On", 1, true}, StartCase{"Off", 0, false},
                                           StartCase{"Missing", std::nullopt, true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

struct PressCase {
    const char* name;
    std::optional<int> stored;
    int storedAfter;
    bool soundOnAfter;
};

TEST_F(SoundButtonBehaviourTest, APressTogglesTheSettingTheIconsAndTheAudioPause) {
    const std::vector<PressCase> cases{
        {"OnTurnsOff", 1, 0, false},
        {"OffTurnsOn", 0, 1, true},
        {"MissingCountsAsOn", std::nullopt, 0, false},
    };
    Start();
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        EXPECT_TRUE(button->CallMethod("SoundButtonPressed"));
        EXPECT_EQ(PrefSave::GetInt(Helpers::SoundFxOnString, -1), c.storedAfter);
        EXPECT_EQ(OnShown(), c.soundOnAfter);
        EXPECT_EQ(OffShown(), !c.soundOnAfter);
        EXPECT_EQ(engine::AudioListener::IsPaused(), !c.soundOnAfter);
    }
}

TEST_F(SoundButtonBehaviourTest, TwoPressesComeBackWhereTheyStarted) {
    Store(1);
    Start();
    button->SoundButtonPressed();
    button->SoundButtonPressed();
    EXPECT_EQ(PrefSave::GetInt(Helpers::SoundFxOnString, -1), 1);
    EXPECT_TRUE(OnShown());
    EXPECT_FALSE(engine::AudioListener::IsPaused());
    testsupport::ExpectSceneComponent("SoundButtonBehaviour", {"SoundOn", "SoundOff"}, {"SoundButtonPressed"});
}

}  // namespace
}  // namespace vexmoor
