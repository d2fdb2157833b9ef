#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputRecorder;

// The input of one engine. At the start of every frame, before any callback runs, it turns the
// changes reported since the frame before into this frame's readings (touches, keys, mouse),
// which then hold for the whole frame: Update, LateUpdate and every physics step of the frame
// see the same values, so a key's "down" edge is seen in each of the frame's physics steps (none
// when the frame runs no step).
//
// Sources. A window backend pushes live changes between frames (Push...). An input script
// (PlayScript) replaces them while it plays: live changes pushed meanwhile are dropped, so a
// script plays the same way whatever happens at the keyboard. When the script has ended, live
// input takes over again (see PlayScript).
//
// One change per frame. A key, a mouse button or a finger changes state at most once per frame:
// a key pressed and released between two frames reads as pressed in one frame and released in
// the next, and a tap reads Began in one frame and Ended in the next; nothing is lost. The held
// back change, and every later change of the same key, button (for the mouse: of the pointer as
// a whole) or finger, is delivered with the next frame.
//
// Mouse as touch. While the left button is held and no finger touches the screen, the pointer
// reads as a touch with fingerId 0: Began the frame the button goes down, Moved or Stationary
// while it is held, Ended the frame it comes up. A real finger landing meanwhile cancels it
// (Canceled that frame); it comes back only with the next press.
//
// Created on first use and owned by the engine; main thread only.
class InputSystem final : public Subsystem {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;  // 0 left, 1 right, 2 middle
    // Fingers on the screen at once, as touch screens track them; a finger landing while this
    // many are down is ignored (with one warning), which bounds every frame's work.
    static constexpr int MAX_FINGERS = 10;

    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The running engine's input, created on first use; nullptr without a running engine.
    [[nodiscard]] static InputSystem* Current();

    // --- Live changes, reported by a window backend; they take effect with the next frame.
    // Positions are pixels from the bottom-left corner (backends flip a top-left origin).
    // Began lands a finger (for a finger already down it only moves it), Moved or Stationary
    // moves it, Ended or Canceled lifts it; changes for a finger that is not down are ignored.
    void PushTouch(int fingerId, Vector2 position, TouchPhase phase);
    // A press of a key already held (key repeat) or a release of a key not held is ignored.
    void PushKey(KeyCode key, bool down);
    // Buttons outside 0..MOUSE_BUTTON_COUNT-1 are ignored.
    void PushMouseButton(int button, bool down);
    void PushMousePosition(Vector2 position);
    // Any of the above, as an event.
    void Push(const InputEvent& event);
    // A named game button that a window backend holds for a device the game does not read
    // directly ("Brake": the keyboard's Space, a controller's shoulder button). Held from now on
    // until released; not part of scripts or recordings.
    void PushButton(std::string_view name, bool down);

    // --- Scripted input.
    // Starts playing `script` from its frame 0, which is the next frame to begin. Input starts
    // from idle: whatever was held is let go silently (no release edges) and changes not yet
    // delivered are dropped. The script ends after its last frame (InputScript::Length), once
    // every change it held back has been delivered; in the frame after that, keys, buttons and
    // fingers it left held are released (with their edges) and live input resumes.
    void PlayScript(InputScript script);
    // Ends the playing script now, as if it had reached its end.
    void StopScript();
    // Whether a script is playing (false before the first, and once it has ended).
    [[nodiscard]] bool IsScriptPlaying() const { return scriptState_ == ScriptState::Playing; }
    [[nodiscard]] bool IsScriptFinished() const { return !IsScriptPlaying(); }
    // Frames of the current script begun so far (0 before its first frame).
    [[nodiscard]] int ScriptFrame() const { return scriptFrame_; }

    // --- Readings of the current frame.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers landed; an index outside 0..TouchCount()-1 gives a
    // default Touch (fingerId -1, phase Canceled).
    [[nodiscard]] Touch GetTouch(int index) const;
    // Valid until the next frame begins.
    [[nodiscard]] std::span<const Touch> Touches() const { return touches_; }

    [[nodiscard]] bool GetKey(KeyCode key) const { return Flag(keyHeld_, key); }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return Flag(keyDown_, key); }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return Flag(keyUp_, key); }

    [[nodiscard]] bool GetButton(std::string_view name) const { return heldButtons_.contains(name); }

    [[nodiscard]] Vector2 MousePosition() const { return mousePosition_; }
    [[nodiscard]] bool GetMouseButton(int button) const { return Flag(buttonHeld_, button); }
    [[nodiscard]] bool GetMouseButtonDown(int button) const { return Flag(buttonDown_, button); }
    [[nodiscard]] bool GetMouseButtonUp(int button) const { return Flag(buttonUp_, button); }

    // Whether the left button stands in for a finger (default on).
    void SetMouseAsTouch(bool enabled) { mouseAsTouch_ = enabled; }
    [[nodiscard]] bool MouseAsTouch() const { return mouseAsTouch_; }

    // The cursor wishes of the game (see Cursor), applied by the window backend.
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }
    void SetCursorLockState(CursorLockMode mode) { cursorLockState_ = mode; }
    [[nodiscard]] CursorLockMode CursorLockState() const { return cursorLockState_; }

    void BeginFrame() override;

private:
    friend class InputRecorder;

    // A finger on the screen (or the pointer standing in for one).
    struct Finger {
        int id = 0;
        Vector2 position;     // latest
        Vector2 previous;     // at the end of the frame before
        bool landed = false;  // in this frame
        bool lifted = false;  // in this frame; removed when the next one begins
        TouchPhase liftPhase = TouchPhase::Ended;
    };
    enum class ScriptState { None, Playing, Releasing };

    template <std::size_t N, class Index>
    [[nodiscard]] static bool Flag(const std::array<bool, N>& flags, Index index) {
        const auto at = static_cast<std::size_t>(index);
        return at < N && flags[at];
    }

    void StartNewFrame();
    [[nodiscard]] std::vector<InputEvent> TakeIncoming();
    void AppendReleases(std::vector<InputEvent>& events) const;
    void Apply(const InputEvent& event);
    void ApplyTouch(const TouchEvent& event);
    void ApplyKey(const KeyEvent& event);
    void ApplyMouseButton(const MouseButtonEvent& event);
    void ApplyMousePosition(const MousePositionEvent& event);
    void BuildTouches();
    [[nodiscard]] Finger* FindFinger(int id);
    [[nodiscard]] bool FingerBlocked(int id) const;
    [[nodiscard]] InputEvent Scaled(const InputEvent& event) const;
    void ResetState();
    // What a recording that starts now must begin with to reach the present state from idle.
    [[nodiscard]] std::vector<InputEvent> HeldState() const;
    void SetRecorder(InputRecorder* recorder);

    // Readings.
    std::vector<Touch> touches_;
    std::array<bool, KEY_CODE_COUNT> keyHeld_{};
    std::array<bool, KEY_CODE_COUNT> keyDown_{};
    std::array<bool, KEY_CODE_COUNT> keyUp_{};
    std::array<bool, MOUSE_BUTTON_COUNT> buttonHeld_{};
    std::array<bool, MOUSE_BUTTON_COUNT> buttonDown_{};
    std::array<bool, MOUSE_BUTTON_COUNT> buttonUp_{};
    Vector2 mousePosition_;

    // State behind them.
    std::vector<Finger> fingers_;                    // real fingers, in landing order
    std::optional<Finger> mouseFinger_;              // the pointer while it stands in for a finger
    std::array<bool, KEY_CODE_COUNT> keyBlocked_{};  // this frame: later changes wait
    std::vector<int> blockedFingers_;                // this frame
    bool mouseBlocked_ = false;                      // this frame
    std::vector<InputEvent> live_;                   // pushed since the last frame began
    std::vector<InputEvent> carried_;                // held back for the next frame, in order
    bool mouseAsTouch_ = true;

    // Script playback.
    std::optional<InputScript> script_;
    ScriptState scriptState_ = ScriptState::None;
    std::size_t scriptCursor_ = 0;  // next entry to play
    int scriptFrame_ = 0;
    float scriptScaleX_ = 1.0f;
    float scriptScaleY_ = 1.0f;

    InputRecorder* recorder_ = nullptr;  // not owned; detaches itself
    bool cursorVisible_ = true;
    CursorLockMode cursorLockState_ = CursorLockMode::None;
    std::set<std::string, std::less<>> heldButtons_;
};

}  // namespace engine
