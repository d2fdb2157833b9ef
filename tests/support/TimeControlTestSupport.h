// Shared set-up of the time-control tests (the time scale manager, the slow-motion and pause
// buttons, the HUD's time texts): a level-test engine after one ordinary frame, so that "the
// current frame's duration" is 1/60 s at normal speed, and makers for the pieces a level scene
// wires together.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/FloatVariable.h"
#include "core/MyGameManager.h"
#include "core/PauseGame.h"
#include "core/SlowMotionButton.h"
#include "core/TimeScaleManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::testsupport::timecontrol {

inline constexpr double FRAME = 0.016667;  // the headless frame: 1/60 s on the clock's microsecond grid
// Short frames, so that a scheduled step is seen within a fraction of its period.
inline constexpr double FINE_FRAME = 0.0005;
inline constexpr double TICK = 2e-5;  // room for the scheduler's microsecond grid over a few dozen periods

// Counts the physics steps of the world it lives in.
class TimeControlStepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class TimeControlTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // One ordinary frame, so that "the current frame's duration" is 1/60 s at normal speed.
        engine_->RunFrame();
    }

    static TimeScaleManager& MakeTimeControl() {
        return engine::GameObject::Create("TimeScaleManager").AddComponent<TimeScaleManager>();
    }

    SlowMotionButton& MakeSlowMotionButton(float spellSeconds) {
        spellLength.Value = spellSeconds;
        auto& button = engine::GameObject::Create("SlowMotionButton").AddComponent<SlowMotionButton>();
        button._SlowMotionTime = &spellLength;
        return button;
    }

    // The run manager of an empty level, after the frame in which it spawned a stand-in player.
    MyGameManager& MakeLevelManager() {
        SpawnVariable().SetValue(engine::Vector3{0.0f, 1.0f, 0.0f});
        MyGameManager& manager = MakeManager([this](MyGameManager& m) {
            m.TestLevel = &MakeTemplate("EmptyLevel");
            m.PlayerObject = &MakeTemplate("Player");
        });
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr);
        return manager;
    }

    // The pause button with its hidden menu, after the first frame in which it finds the time control.
    PauseGame& MakePauseButton() {
        pauseMenu = &engine::GameObject::Create("PausedMenu");
        pauseMenu->SetActive(false);
        auto& button = engine::GameObject::Create("PauseButton").AddComponent<PauseGame>();
        button.PausedMenu = pauseMenu;
        engine_->RunFrame();
        return button;
    }

    // Runs frames until the time control has no scheduled call left (or `maxFrames` ran).
    void RunUntilIdle(const TimeScaleManager& control, int maxFrames = 20000) {
        for (int frame = 0; frame < maxFrames && control.IsInvoking(); ++frame) engine_->RunFrameWithDelta(FINE_FRAME);
    }

    // An object with a text, for one of the HUD's text components to write into.
    static engine::GameObject& TextOn(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.AddComponent<engine::Text>();
        return object;
    }
    static std::string Shown(const engine::GameObject& object) { return object.GetComponent<engine::Text>()->text; }

    FloatVariable spellLength;
    engine::GameObject* pauseMenu = nullptr;
};

}  // namespace vexmoor::testsupport::timecontrol
