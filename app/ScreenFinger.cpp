#include "app/ScreenFinger.h"

#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Screen.h"

namespace vexmoor {

namespace {
constexpr int RIGHT_FINGER = 0;
constexpr int LEFT_FINGER = 1;
}  // namespace

void ScreenFinger::Hold(ScreenSide side) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (input == nullptr || side == held_) return;  // a finger held still needs no news
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 right{width * 0.75f, height * 0.5f};
    const engine::Vector2 left{width * 0.25f, height * 0.5f};
    if (held_ == ScreenSide::Right) input->PushTouch(RIGHT_FINGER, right, engine::TouchPhase::Ended);
    if (held_ == ScreenSide::Left) input->PushTouch(LEFT_FINGER, left, engine::TouchPhase::Ended);
    if (side == ScreenSide::Right) input->PushTouch(RIGHT_FINGER, right, engine::TouchPhase::Began);
    if (side == ScreenSide::Left) input->PushTouch(LEFT_FINGER, left, engine::TouchPhase::Began);
    held_ = side;
}

}  // namespace vexmoor
