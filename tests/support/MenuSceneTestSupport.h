// The main menu scene loaded in a headless engine, with the process-wide state of its screen
// manager, its loader and the device clock started afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "online/DeviceClock.h"
#include "progress/Launching.h"
#include "support/LevelTestSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor::testsupport {

class MenuSceneTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MenuManager::ResetForTests();
        Launching::ResetForTests();
    }
    void TearDown() override {
        DeviceClock::Reset();
        MenuManager::ResetForTests();
        Launching::ResetForTests();
        LevelTest::TearDown();
    }

    // Loads the menu scene (it starts on its loader) and runs `frames` frames of it.
    void LoadMenu(int frames) {
        const int index = engine_->Scenes().BuildIndexOf("MainMenu");
        ASSERT_GE(index, 0) << "the menu is in the build list";
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(index));
        engine_->RunFrames(frames);
    }
};

}  // namespace vexmoor::testsupport
