// The window backend's input: SDL events turned into the engine's live input changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

union SDL_Event;  // only the source includes SDL

namespace engine {

// Feeds one InputSystem from SDL. The owner of the window calls Handle for every event it pumps,
// then Update once, after the pump and before the input system's BeginFrame: one Update per
// frame, because the steering finger below counts frames to keep within the input system's
// one-change-per-frame rule.
//
// What arrives where:
// - Keys become KeyCodes (letters, digits, arrows, the editing keys, modifiers, F1-F12; Escape and
//   the device's back key both as Escape); key repeat is ignored.
// - The mouse reports its buttons (SDL left, right, middle as 0, 1, 2) and position in drawable
//   pixels from the bottom-left corner. Mouse events SDL makes up from touches are dropped: the
//   fingers arrive themselves.
// - Fingers become touches with small ids from 1 up (0 is the pointer standing in for a finger;
//   STEERING_FINGER_ID is never handed out), stable while the finger is down.
// - The drawable size goes to Screen on every resize.
// - Steering without a touch screen: the game steers with one finger right or left of the
//   screen's centre line, so Right/D (or a game controller's left stick pushed right past
//   STICK_DEAD_ZONE) holds a made-up finger at (0.75 W, 0.5 H), Left/A (stick left) at
//   (0.25 W, 0.5 H); both sides at once, or neither, hold none. Update decides from what is held
//   then, so a key tapped between two frames does not steer. A real finger, or the pointer
//   while it stands in for one, wins: while either is down the made-up finger is lifted, and it
//   lands again only after the engine has seen them go. The pointer's press is held back until
//   the engine has seen the made-up finger lift, because a press that arrives while any finger
//   is down never becomes a touch.
// - Space or a controller's right shoulder button held: the brake hook, told of every change.
// - Typed text: the text hook, with UTF-8 as SDL delivers it.
//
// The Handle... functions below Handle take the same events without SDL types (SDL's own key,
// button and finger numbers, positions as SDL gives them); Handle forwards to them.
// Main thread only.
class SdlInput {
public:
    static constexpr int STEERING_FINGER_ID = 9;
    static constexpr float STICK_DEAD_ZONE = 0.35f;  // of full deflection, either way

    explicit SdlInput(InputSystem& input);
    ~SdlInput();  // closes the controllers it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Handle(const SDL_Event& event);
    void Update();

    // Typed text for whoever owns the focused text field; none by default.
    void SetTextHook(std::function<void(std::string_view)> hook) { textHook_ = std::move(hook); }
    // Called with true when the brake goes on and false when it comes off; none by default.
    void SetBrakeHook(std::function<void(bool)> hook) { brakeHook_ = std::move(hook); }

    // --- The events without SDL types.
    // `sdlKey` is an SDL keycode; keys without a KeyCode are ignored.
    void HandleKey(int sdlKey, bool down, bool repeat);
    void HandleText(std::string_view utf8);
    // `sdlButton` as SDL numbers them (1 left, 2 middle, 3 right); x, y in drawable pixels from the
    // top-left corner.
    void HandleMouseButton(int sdlButton, bool down, float x, float y);
    void HandleMouseMotion(float x, float y);
    // One SDL finger (`device`, `finger`) landing (Began), moving (Moved or Stationary) or lifting
    // (Ended, Canceled); x, y normalised 0..1 from the top-left corner.
    void HandleFinger(std::int64_t device, std::int64_t finger, TouchPhase phase, float x, float y);
    // A controller's left stick x, -1 (left) .. +1 (right).
    void HandleControllerStick(int controller, float x);
    void HandleControllerShoulder(int controller, bool down);
    // Forgets the controller's stick and shoulder.
    void HandleControllerRemoved(int controller);
    // The window's drawable area in pixels.
    void HandleResize(int width, int height);

    // The engine's key for an SDL keycode; KeyCode::None for keys the engine does not know.
    [[nodiscard]] static KeyCode TranslateKey(int sdlKey);

private:
    enum class Side { None, Left, Right };
    struct Controller {
        float stickX = 0.0f;
        bool shoulder = false;
    };

    // A real finger or the pointer's touch is down, or the engine has yet to see one land or go
    // (the made-up finger landing then would read as a second touch, or cancel the pointer's
    // touch instead of ending it).
    [[nodiscard]] bool Blocked() const {
        return !fingers_.empty() || pointerTouching_ || holdingPointer_ || blockerChangesDue_ > 0;
    }
    [[nodiscard]] Side WantedSide() const;
    [[nodiscard]] static Vector2 SteeringSpot(Side side);
    void Steer();
    void PushPointer(const InputEvent& event);
    void UpdateBrake();
    [[nodiscard]] int FreeFingerId() const;
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);

    InputSystem& input_;
    std::function<void(std::string_view)> textHook_;
    std::function<void(bool)> brakeHook_;

    std::array<bool, KEY_CODE_COUNT> keys_{};                       // held, as this backend has seen them
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // SDL finger -> engine id, while down
    bool pointerTouching_ = false;           // the left button held while the pointer stands in for a finger
    std::map<int, Controller> controllers_;  // by SDL instance id; ordered so every run reads alike
    std::vector<int> opened_;                // instance ids this backend opened
    bool braking_ = false;

    Side side_ = Side::None;  // where the made-up finger is down
    Vector2 spot_;            // and where exactly
    // Frames the input system may still need to deliver what was pushed: at least one landing or
    // lift of a finger, and one change of the left button, arrives per frame. Upper bounds,
    // counted down by Update.
    int steeringChangesDue_ = 0;
    int blockerChangesDue_ = 0;
    bool holdingPointer_ = false;          // from a press that came while the made-up finger was going
    std::vector<InputEvent> heldPointer_;  // pointer changes waiting for the made-up finger to go
};

}  // namespace engine
