#include "ui/CustomizeCharacterButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "core/Helpers.h"
#include "core/TimeScaleManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "support/RegistrationTestSupport.h"
#include "support/TimeControlTestSupport.h"

namespace vexmoor {
namespace {

using engine::Time;
using testsupport::timecontrol::TimeControlTest;

constexpr const char* FLAG = "Variables/CustomizeCharacter";

// A level scene of its own (the first theme's build index, its objects cleared away) with the time
// control and the button, the flag lowered as a new process has it.
class CustomizeCharacterButtonTest : public TimeControlTest {
protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(1));
        ASSERT_NE(engine_->Scenes().ActiveSceneBuildIndex(), Helpers::MAIN_MENU_BUILD_INDEX);
        for (engine::GameObject* root : World().Roots()) engine::GameObject::Destroy(*root);
        engine_->RunFrame();
        flag_ = &Asset<BoolVariable>(FLAG);
        flag_->Value = false;
        MakeTimeControl();
        button_ = &engine::GameObject::Create("Skins").AddComponent<CustomizeCharacterButton>();
        button_->CustomizeCharacter = flag_;
    }

    BoolVariable* flag_ = nullptr;
    CustomizeCharacterButton* button_ = nullptr;
};

struct TimeCase {
    const char* name;
    float scale;      // the time scale when the button is pressed
    float fixedStep;  // the physics step then
};

// The button is offered while the game is paused and on the level-complete panel, where the
// finish has slowed time to a standstill; a slow motion may still be running under either.
TEST_F(CustomizeCharacterButtonTest, RaisesTheFlagRestoresNormalTimeAndLoadsTheMainMenu) {
    const std::vector<TimeCase> cases = {
        {"paused", 0.0f, 0.02f},
        {"frozen after the finish", 0.0f, 0.004f},
        {"slow motion", 0.3f, 0.006f},
        {"normal", 1.0f, 0.02f},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        flag_->Value = false;
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixedStep);
        button_->OpenSkins();
        EXPECT_TRUE(flag_->Value);
        EXPECT_FLOAT_EQ(Time::TimeScale(), TimeScaleManager::DefaultTimeScale);
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), TimeScaleManager::DefaultFixedTimeScale);
    }
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), Helpers::MAIN_MENU_BUILD_INDEX);
    // The flag is a process-wide asset: the menu scene's loader reads the same object.
    EXPECT_TRUE(Asset<BoolVariable>(FLAG).Value);
}

TEST_F(CustomizeCharacterButtonTest, WithoutItsFlagItFailsAndTheLevelStaysAsItWas) {
    button_->CustomizeCharacter = nullptr;
    Time::SetTimeScale(0.0f);
    const int level = engine_->Scenes().ActiveSceneBuildIndex();
    EXPECT_THROW(button_->OpenSkins(), engine::NullReferenceError);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), level);
    EXPECT_FALSE(flag_->Value);
}

TEST_F(CustomizeCharacterButtonTest, WithoutATimeControlItFailsBeforeRaisingTheFlag) {
    for (engine::GameObject* root : World().Roots())
        if (root->GetComponent<TimeScaleManager>() != nullptr) engine::GameObject::Destroy(*root);
    engine_->RunFrame();
    const int level = engine_->Scenes().ActiveSceneBuildIndex();
    EXPECT_THROW(button_->OpenSkins(), engine::NullReferenceError);
    EXPECT_FALSE(flag_->Value);
    engine_->RunFrame();
    EXPECT_EQ(engine_->Scenes().ActiveSceneBuildIndex(), level);
}

// --- the level rig's two Skins buttons

struct RigButtonCase {
    const char* path;  // below the rig's root
};

// Each Skins button of the generated rig calls OpenSkins on a button component that holds the
// shared flag asset (and nothing after it: the scene is on its way out).
TEST_F(CustomizeCharacterButtonTest, TheLevelRigsSkinsButtonsOpenTheShopThroughTheFlag) {
    engine::GameObject* rig = Assets().LoadTemplate("Templates/LevelRig");
    ASSERT_NE(rig, nullptr);
    for (const char* path : {"HUD/PauseMenu/Card/Skins", "HUD/Prefabs/NextLevelPanel/Card/Skins"}) {
        SCOPED_TRACE(path);
        engine::Transform* found = rig->GetTransform().Find(path);
        ASSERT_NE(found, nullptr);
        auto* click = found->Owner().GetComponent<engine::Button>();
        ASSERT_NE(click, nullptr);
        const std::vector<engine::CallbackEntry>& calls = click->onClick.calls;
        ASSERT_FALSE(calls.empty());
        const engine::CallbackEntry& last = calls.back();
        EXPECT_EQ(last.method, "OpenSkins");
        auto* target = dynamic_cast<CustomizeCharacterButton*>(last.target.Get());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->CustomizeCharacter.Get(), flag_);
    }
}

TEST(CustomizeCharacterButtonRegistration, ScenesCanAttachItAndCallOpenSkins) {
    testsupport::ExpectSceneComponent("CustomizeCharacterButton", {"CustomizeCharacter"}, {"OpenSkins"});
}

}  // namespace
}  // namespace vexmoor
