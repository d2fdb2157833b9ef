#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/Screen.h"

namespace engine {

InputSystem::~InputSystem() {
    // The recorder is borrowed, not owned: it is told that the link ends and is not deleted.
    if (recorder_ != nullptr) recorder_->Detached();
}

InputSystem* InputSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? &engine->GetOrCreateSubsystem<InputSystem>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sources

void InputSystem::PushTouch(int fingerId, Vector2 position, TouchPhase phase) {
    Push(TouchEvent{.fingerId = fingerId, .position = position, .phase = phase});
}

void InputSystem::PushKey(KeyCode key, bool down) {
    Push(KeyEvent{.key = key, .down = down});
}

void InputSystem::PushMouseButton(int button, bool down) {
    Push(MouseButtonEvent{.button = button, .down = down});
}

void InputSystem::PushMousePosition(Vector2 position) {
    Push(MousePositionEvent{.position = position});
}

// Named buttons bypass the event queue: the held set changes at once instead of in the next
// BeginFrame, so they have no down or up marks and do not reach the recorder. Releasing a name
// that is not held does nothing.
void InputSystem::PushButton(std::string_view name, bool down) {
    if (down)
        heldButtons_.emplace(name);
    else if (const auto it = heldButtons_.find(name); it != heldButtons_.end())
        heldButtons_.erase(it);
}

void InputSystem::Push(const InputEvent& event) {
    // A playing script owns the input; what the player does meanwhile would make it play
    // differently from run to run.
    if (scriptState_ == ScriptState::Playing) return;
    live_.push_back(event);
}

void InputSystem::PlayScript(InputScript script) {
    // Starting from a blank state, with the queue emptied too, keeps earlier input from leaking
    // into the script's first frame.
    ResetState();
    scriptScaleX_ = 1.0f;
    scriptScaleY_ = 1.0f;
    if (script.ScreenWidth() > 0 && script.ScreenHeight() > 0) {
        // Positions are stretched from the script's screen to the current one: a script made at
        // width 1000 and played at width 2000 gets a factor of 2, so x = 300 becomes 600. A script
        // without a screen size keeps the factor 1.
        scriptScaleX_ = static_cast<float>(Screen::Width()) / static_cast<float>(script.ScreenWidth());
        scriptScaleY_ = static_cast<float>(Screen::Height()) / static_cast<float>(script.ScreenHeight());
    }
    scriptCursor_ = 0;
    scriptFrame_ = 0;
    // Length must be read before the script is moved from. An empty script never enters Playing,
    // but the reset above has still happened.
    scriptState_ = script.Length() > 0 ? ScriptState::Playing : ScriptState::None;
    script_ = std::move(script);
}

void InputSystem::StopScript() {
    if (scriptState_ != ScriptState::Playing) return;
    // Changes the script still held back belong to it and go with it.
    carried_.clear();
    // Going through Releasing rather than straight to None lets the next BeginFrame send ordinary
    // releases, so readers see keys go up and touches end.
    scriptState_ = ScriptState::Releasing;
}

// Drops everything silently, without up marks or ended touches; AppendReleases is the way to let
// go visibly.
void InputSystem::ResetState() {
    touches_.clear();
    keyHeld_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    buttonHeld_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    mousePosition_ = Vector2::Zero();
    fingers_.clear();
    mouseFinger_.reset();
    keyBlocked_.fill(false);
    blockedFingers_.clear();
    mouseBlocked_ = false;
    live_.clear();
    carried_.clear();
}

// ---------------------------------------------------------------------------------------------
// Readings

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return Touch{};
    return touches_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// The frame

void InputSystem::BeginFrame() {
    StartNewFrame();
    std::vector<InputEvent> incoming = TakeIncoming();
    // Only newly arrived events are captured. Carried ones belong to the frame in which they
    // arrived, and capturing them again would make them play twice.
    if (recorder_ != nullptr) recorder_->Capture(incoming);

    // What was held back goes first: it happened before anything reported since.
    std::vector<InputEvent> pending = std::exchange(carried_, {});
    pending.insert(pending.end(), incoming.begin(), incoming.end());
    // Apply may append to carried_ during this loop, which is why the loop runs over a separate
    // list.
    for (const InputEvent& event : pending) Apply(event);
    BuildTouches();

    // A script of length 3 plays frames 0, 1 and 2, and the fourth BeginFrame sends the releases.
    // If changes are still carried over, playback goes on with empty frames until they have been
    // applied.
    if (scriptState_ == ScriptState::Playing && script_ && scriptFrame_ >= script_->Length() && carried_.empty())
        scriptState_ = ScriptState::Releasing;
}

void InputSystem::StartNewFrame() {
    // A lifted finger stays listed for one frame so that its end can be read; it is removed here,
    // which also frees its id for a new landing.
    std::erase_if(fingers_, [](const Finger& finger) { return finger.lifted; });
    if (mouseFinger_ && mouseFinger_->lifted) mouseFinger_.reset();
    auto settle = [](Finger& finger) {
        finger.previous = finger.position;
        finger.landed = false;
    };
    for (Finger& finger : fingers_) settle(finger);
    if (mouseFinger_) settle(*mouseFinger_);

    keyDown_.fill(false);
    keyUp_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    // Blocks hold for one frame only. Carried events are applied afresh and may block again.
    keyBlocked_.fill(false);
    blockedFingers_.clear();
    mouseBlocked_ = false;
}

std::vector<InputEvent> InputSystem::TakeIncoming() {
    std::vector<InputEvent> incoming;
    if (scriptState_ == ScriptState::Releasing) {
        // StartNewFrame has already cleared the landed flags and down marks, so none of these
        // releases is held back. Live events follow them: if the script held Space and the player
        // has just pressed it, Space goes up in this frame and down in the next.
        AppendReleases(incoming);
        scriptState_ = ScriptState::None;
    }
    if (scriptState_ == ScriptState::Playing) {
        const auto& entries = script_->Entries();
        // The cursor stops at the first entry of a later frame, so entries must be in frame order.
        while (scriptCursor_ < entries.size() && entries[scriptCursor_].frame <= scriptFrame_)
            incoming.push_back(Scaled(entries[scriptCursor_++].event));
        ++scriptFrame_;
        live_.clear();
    } else {
        incoming.insert(incoming.end(), live_.begin(), live_.end());
        live_.clear();
    }
    return incoming;
}

// Lets go of everything held, as a player lifting every finger and key would.
void InputSystem::AppendReleases(std::vector<InputEvent>& events) const {
    for (std::size_t i = 0; i < keyHeld_.size(); ++i)
        if (keyHeld_[i]) events.emplace_back(KeyEvent{.key = static_cast<KeyCode>(i), .down = false});
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
        if (buttonHeld_[static_cast<std::size_t>(button)])
            events.emplace_back(MouseButtonEvent{.button = button, .down = false});
    for (const Finger& finger : fingers_)
        if (!finger.lifted)
            events.emplace_back(
                TouchEvent{.fingerId = finger.id, .position = finger.position, .phase = TouchPhase::Ended});
}

InputEvent InputSystem::Scaled(const InputEvent& event) const {
    if (scriptScaleX_ == 1.0f && scriptScaleY_ == 1.0f) return event;
    auto scale = [this](Vector2 position) { return Vector2{position.x * scriptScaleX_, position.y * scriptScaleY_}; };
    InputEvent scaled = event;
    if (auto* touch = std::get_if<TouchEvent>(&scaled)) touch->position = scale(touch->position);
    if (auto* mouse = std::get_if<MousePositionEvent>(&scaled)) mouse->position = scale(mouse->position);
    return scaled;
}

void InputSystem::Apply(const InputEvent& event) {
    std::visit(
        [this](const auto& change) {
            using Change = std::decay_t<decltype(change)>;
            // A new kind of InputEvent needs its own branch, because the last else hands whatever
            // remains to ApplyMousePosition.
            if constexpr (std::is_same_v<Change, TouchEvent>)
                ApplyTouch(change);
            else if constexpr (std::is_same_v<Change, KeyEvent>)
                ApplyKey(change);
            else if constexpr (std::is_same_v<Change, MouseButtonEvent>)
                ApplyMouseButton(change);
            else
                ApplyMousePosition(change);
        },
        event);
}

// The pointer is good only until fingers_ is next added to or erased from.
InputSystem::Finger* InputSystem::FindFinger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& finger) { return finger.id == id; });
    return it != fingers_.end() ? &*it : nullptr;
}

bool InputSystem::FingerBlocked(int id) const {
    return std::find(blockedFingers_.begin(), blockedFingers_.end(), id) != blockedFingers_.end();
}

void InputSystem::ApplyTouch(const TouchEvent& event) {
    if (FingerBlocked(event.fingerId)) {
        carried_.emplace_back(event);
        return;
    }
    auto holdBack = [&] {
        blockedFingers_.push_back(event.fingerId);
        carried_.emplace_back(event);
    };
    Finger* finger = FindFinger(event.fingerId);
    switch (event.phase) {
        case TouchPhase::Began:
            if (finger == nullptr && static_cast<int>(fingers_.size()) >= MAX_FINGERS) {
                Log::WarningOnce(
                    "input-fingers", "INPUT",
                    "more than " + std::to_string(MAX_FINGERS) + " fingers at once; the others are ignored");
                return;
            }
            if (finger == nullptr) {
                fingers_.push_back(Finger{
                    .id = event.fingerId, .position = event.position, .previous = event.position, .landed = true});
            } else if (finger->lifted) {
                holdBack();  // the same id landing again: a new finger, next frame
            } else {
                finger->position = event.position;
            }
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (finger != nullptr && !finger->lifted) finger->position = event.position;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (finger == nullptr || finger->lifted) return;
            if (finger->landed) {
                holdBack();  // a tap: Began now, the lift next frame
                return;
            }
            finger->position = event.position;
            finger->lifted = true;
            finger->liftPhase = event.phase;
            return;
    }
}

void InputSystem::ApplyKey(const KeyEvent& event) {
    const auto key = static_cast<std::size_t>(event.key);
    if (event.key == KeyCode::None || key >= KEY_CODE_COUNT) return;
    if (keyBlocked_[key]) {
        carried_.emplace_back(event);
        return;
    }
    if (keyHeld_[key] == event.down) return;
    if (keyDown_[key] || keyUp_[key]) {
        keyBlocked_[key] = true;
        carried_.emplace_back(event);
        return;
    }
    keyHeld_[key] = event.down;
    (event.down ? keyDown_ : keyUp_)[key] = true;
}

// The pointer's moves wait with its buttons, so that a held back press lands where it happened.
void InputSystem::ApplyMouseButton(const MouseButtonEvent& event) {
    if (event.button < 0 || event.button >= MOUSE_BUTTON_COUNT) return;
    const auto button = static_cast<std::size_t>(event.button);
    if (mouseBlocked_) {
        carried_.emplace_back(event);
        return;
    }
    if (buttonHeld_[button] == event.down) return;
    if (buttonDown_[button] || buttonUp_[button]) {
        mouseBlocked_ = true;
        carried_.emplace_back(event);
        return;
    }
    buttonHeld_[button] = event.down;
    (event.down ? buttonDown_ : buttonUp_)[button] = true;
}

void InputSystem::ApplyMousePosition(const MousePositionEvent& event) {
    if (mouseBlocked_) {
        carried_.emplace_back(event);
        return;
    }
    mousePosition_ = event.position;
}

void InputSystem::BuildTouches() {
    // Includes fingers lifted in this frame, so a mouse press cannot start a touch until they are
    // gone from the list.
    const bool fingersDown = !fingers_.empty();
    if (!mouseAsTouch_) {
        mouseFinger_.reset();
    } else if (mouseFinger_) {
        mouseFinger_->position = mousePosition_;
        // Real fingers take over from the mouse. The canceled mouse touch does not resume while
        // the button stays held, because starting one takes a fresh press.
        if (fingersDown) {
            mouseFinger_->lifted = true;
            mouseFinger_->liftPhase = TouchPhase::Canceled;
        } else if (buttonUp_[0]) {
            mouseFinger_->lifted = true;
            mouseFinger_->liftPhase = TouchPhase::Ended;
        }
    } else if (buttonDown_[0] && !fingersDown) {
        mouseFinger_ = Finger{.id = 0, .position = mousePosition_, .previous = mousePosition_, .landed = true};
    }

    auto reading = [](const Finger& finger) {
        Touch touch{.fingerId = finger.id, .position = finger.position};
        // A landing finger reads as Began with no delta, even if it has already moved within the
        // frame.
        if (finger.landed) {
            touch.phase = TouchPhase::Began;
            return touch;
        }
        // From (100, 100) to (110, 95) gives a delta of (10, -5) and Moved. A lifted finger also
        // reports its last movement.
        touch.deltaPosition = finger.position - finger.previous;
        if (finger.lifted)
            touch.phase = finger.liftPhase;
        else
            touch.phase = finger.position == finger.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        return touch;
    };
    touches_.clear();
    if (mouseFinger_) touches_.push_back(reading(*mouseFinger_));
    for (const Finger& finger : fingers_) touches_.push_back(reading(finger));
}

// ---------------------------------------------------------------------------------------------
// Recording

std::vector<InputEvent> InputSystem::HeldState() const {
    std::vector<InputEvent> events;
    if (mousePosition_ != Vector2::Zero()) events.emplace_back(MousePositionEvent{.position = mousePosition_});
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
        if (buttonHeld_[static_cast<std::size_t>(button)])
            events.emplace_back(MouseButtonEvent{.button = button, .down = true});
    for (std::size_t i = 0; i < keyHeld_.size(); ++i)
        if (keyHeld_[i]) events.emplace_back(KeyEvent{.key = static_cast<KeyCode>(i), .down = true});
    for (const Finger& finger : fingers_)
        if (!finger.lifted)
            events.emplace_back(
                TouchEvent{.fingerId = finger.id, .position = finger.position, .phase = TouchPhase::Began});
    // Changes held back from the frame before arrive in the recording's first frame (those pushed
    // since are recorded with it anyway).
    events.insert(events.end(), carried_.begin(), carried_.end());
    return events;
}

void InputSystem::SetRecorder(InputRecorder* recorder) {
    // The old recorder is told before it is replaced; setting the same one again leaves it
    // attached undisturbed.
    if (recorder_ != nullptr && recorder_ != recorder) recorder_->Detached();
    recorder_ = recorder;
}

}  // namespace engine
