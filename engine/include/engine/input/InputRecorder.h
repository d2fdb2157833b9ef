#pragma once

#include <filesystem>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputSystem;

// Writes the input of a run into an InputScript, frame by frame: every change the input system
// takes in (live or scripted; touches with their positions, keys, mouse buttons and pointer
// moves), on the frame it arrives. Playing the script in a fresh engine gives the same readings
// in every frame as the recorded run.
//
// The recording's frame 0 is the first frame that begins after Start. A run that starts from
// idle input replays exactly; keys, buttons and fingers already held at Start are written as
// going down on frame 0 (so a replay sees them land there). A script started while recording
// (InputSystem::PlayScript) lets go of held input silently, which a replay cannot repeat: start
// the recording after it instead.
//
// Not copyable: the input system holds its address while it records. Main thread only.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts a new recording of `system`, dropping the previous one. A system feeds one recorder
    // at a time: another recorder of the same system stops.
    void Start(InputSystem& system);
    // Starts recording the running engine's input; false (and nothing happens) without an engine.
    bool Start();
    // Ends the recording; the script keeps what was recorded. Also happens when the system goes.
    void Stop();
    [[nodiscard]] bool IsRecording() const { return system_ != nullptr; }

    // Frames recorded so far.
    [[nodiscard]] int FrameCount() const { return frames_; }
    // What was recorded so far; its length is FrameCount().
    [[nodiscard]] const InputScript& Script() const { return script_; }
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const {
        return script_.Save(file, error);
    }

private:
    friend class InputSystem;

    // Called by the system when a frame begins, with the changes it took in for that frame.
    void Capture(const std::vector<InputEvent>& events);
    void Detached() { system_ = nullptr; }

    InputSystem* system_ = nullptr;
    InputScript script_;
    int frames_ = 0;
};

}  // namespace engine
