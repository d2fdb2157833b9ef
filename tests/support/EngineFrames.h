// Stepping a headless engine through frames of a chosen length, shared by the engine suites whose
// expectations are written per frame or per fixed step.
#pragma once

#include "engine/core/Engine.h"

namespace vexmoor::testsupport {

// Runs `count` frames of `seconds` of real time each (Engine::RunFrames runs frames of the engine's
// own frame time instead).
inline void RunFrames(engine::Engine& engine, int count, double seconds) {
    for (int i = 0; i < count; ++i) engine.RunFrameWithDelta(seconds);
}

}  // namespace vexmoor::testsupport
