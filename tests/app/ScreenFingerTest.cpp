#include "app/ScreenFinger.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace vexmoor {
namespace {

// The finger lands on the half it is held on, moves by lifting and landing, and a hold where it
// already is changes nothing.
TEST(ScreenFingerTest, HoldsOneHalfAtATimeAsARealFingerWould) {
    engine::Engine engine{engine::EngineSettings{.headless = true}};
    ScreenFinger finger;
    const float middle = static_cast<float>(engine::Screen::Width()) / 2.0f;
    const auto touch = [] { return engine::InputSystem::Current()->GetTouch(0); };

    finger.Hold(ScreenSide::Right);
    engine.RunFrame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_GT(touch().position.x, middle);
    EXPECT_EQ(touch().phase, engine::TouchPhase::Began);

    finger.Hold(ScreenSide::Right);
    engine.RunFrame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(touch().phase, engine::TouchPhase::Stationary) << "held still, no news";

    finger.Hold(ScreenSide::Left);
    engine.RunFrame();
    engine.RunFrame();
    ASSERT_EQ(engine::Input::TouchCount(), 1) << "the right finger lifted";
    EXPECT_LT(touch().position.x, middle);
    EXPECT_EQ(finger.Held(), ScreenSide::Left);

    finger.Hold(ScreenSide::None);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

}  // namespace
}  // namespace vexmoor
