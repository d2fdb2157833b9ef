#pragma once

namespace vexmoor {

// The halves of the screen a player touches: right leans the rider forward, left leans it back.
enum class ScreenSide { None, Right, Left };

// One finger of a controller (the autopilot, the newcomer) on the right half, the left half or
// off the screen, pressed through the engine's input as a real finger would be: moving it to
// another side lifts it first, and holding it where it is sends nothing.
class ScreenFinger {
public:
    // Puts the finger on `side` (None: lifts it). Without a running engine's input, nothing.
    void Hold(ScreenSide side);

    [[nodiscard]] ScreenSide Held() const { return held_; }

private:
    ScreenSide held_ = ScreenSide::None;
};

}  // namespace vexmoor
