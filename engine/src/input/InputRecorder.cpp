/*
 * Records the events an InputSystem hands to Capture into a script, one call per frame, from Start
 * until Stop.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace engine {

InputRecorder::~InputRecorder() {
    Stop();
}

void InputRecorder::Start(InputSystem& system) {
    Stop();
    script_ = InputScript();
    script_.SetScreen(Screen::Width(), Screen::Height());
    frames_ = 0;
    // Keys already down send no new press, so they are written on frame 0, ahead of that frame's
    // captured events.
    for (const InputEvent& event : system.HeldState()) script_.Add(0, event);
    system_ = &system;
    system.SetRecorder(this);
}

bool InputRecorder::Start() {
    InputSystem* system = InputSystem::Current();
    if (system == nullptr) return false;
    Start(*system);
    return true;
}

void InputRecorder::Stop() {
    if (system_ == nullptr) return;
    system_->SetRecorder(nullptr);
    system_ = nullptr;
}

void InputRecorder::Capture(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) script_.Add(frames_, event);
    // Counted even without events, so quiet frames at the end still lengthen the script.
    ++frames_;
    script_.SetLength(frames_);
}

}  // namespace engine
