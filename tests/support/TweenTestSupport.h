// A headless engine whose tweens a test steps by exact lengths, shared by the tween suites whose
// expected values are easiest to write down per step.
#pragma once

#include "engine/core/Engine.h"
#include "src/tween/TweenManager.h"

namespace tween_test {

class TweenStepFixture {
protected:
    engine::Engine engine{engine::EngineSettings{.headless = true}};

    // One manager step of `seconds`, scaled and unscaled alike (no frame of the engine runs).
    static void Step(float seconds) { engine::TweenManager::Current().Step(seconds, seconds); }
};

}  // namespace tween_test
