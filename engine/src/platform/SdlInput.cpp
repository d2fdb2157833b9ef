#include "src/platform/SdlInput.h"

#include <SDL.h>  // events, keycodes, game controllers

#include <algorithm>
#include <string>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// The lowest value, -32768, comes out slightly below -1; HandleControllerStick clamps it.
constexpr float STICK_FULL_SCALE = 32767.0f;  // SDL axis values run -32768..32767

// SDL's mouse buttons as the engine numbers them; -1 for the side buttons.
int EngineButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL gives the pointer in window coordinates, which are not pixels on a high-density display.
Vector2 WindowToPixels(std::uint32_t windowId, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // With the window gone or its size zero there is no ratio to apply, so the point is returned
    // as it came. Otherwise x = 100 in a window 800 units and 1600 pixels wide becomes 200.
    if (window == nullptr) return {x, y};
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    if (width <= 0 || height <= 0) return {x, y};
    return {x * static_cast<float>(pixelWidth) / static_cast<float>(width),
            y * static_cast<float>(pixelHeight) / static_cast<float>(height)};
}

// Engine positions count up from the bottom edge.
Vector2 FromTopLeft(Vector2 position) {
    // On a screen 600 high, the top edge 0 becomes 600.
    return {position.x, static_cast<float>(Screen::Height()) - position.y};
}

}  // namespace

SdlInput::SdlInput(InputSystem& input) : input_(input) {}

SdlInput::~SdlInput() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;  // SDL closed them when it quit
    // Ids are kept instead of pointers, so a controller that is already gone is simply not found.
    for (int id : opened_)
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(controller);
}

// ---------------------------------------------------------------------------------------------
// SDL events

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The key's symbol follows the keyboard layout, not the position of the key.
            HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            return;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;  // the finger arrives as itself
            const Vector2 at = WindowToPixels(event.button.windowID, static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y));
            HandleMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, at.x, at.y);
            return;
        }
        case SDL_MOUSEMOTION: {
            // As with the buttons, mouse events SDL makes from a finger would count the touch
            // twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            const Vector2 at = WindowToPixels(event.motion.windowID, static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y));
            HandleMouseMotion(at.x, at.y);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse: the input system has its own pointer-as-finger.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            HandleFinger(event.tfinger.touchId, event.tfinger.fingerId, phase, event.tfinger.x, event.tfinger.y);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);  // a device index here
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);  // an instance id here
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                HandleControllerStick(event.caxis.which, static_cast<float>(event.caxis.value) / STICK_FULL_SCALE);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
                HandleControllerShoulder(event.cbutton.which, event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_WINDOWEVENT:
            // SDL sends this one for resizes by the user and by the program alike.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // These are window units. They serve only when the window cannot be found;
                // otherwise the pixel size replaces them.
                int width = event.window.data1;
                int height = event.window.data2;
                if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID))
                    SDL_GetWindowSizeInPixels(window, &width, &height);
                HandleResize(width, height);
            }
            return;
        default:
            return;
    }
}

void SdlInput::OpenController(int deviceIndex) {
    // Tests and headless runs feed events without SDL's controller support started.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as controllers come and go, so it is used only to open; the
    // instance id is what gets stored.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("INPUT", std::string("cannot open game controller: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (std::find(opened_.begin(), opened_.end(), id) != opened_.end()) {
        // SDL counts opens, so the second one needs its own close or the controller would stay
        // open.
        SDL_GameControllerClose(controller);  // announced twice; one open is enough
        return;
    }
    opened_.push_back(id);
    const char* name = SDL_GameControllerName(controller);
    Log::Info("INPUT", std::string("game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlInput::CloseController(int instanceId) {
    // Runs before the lookup, because stick and shoulder state can exist for a controller that was
    // never opened here.
    HandleControllerRemoved(instanceId);
    const auto it = std::find(opened_.begin(), opened_.end(), instanceId);
    if (it == opened_.end()) return;
    opened_.erase(it);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId))
        SDL_GameControllerClose(controller);
}

KeyCode SdlInput::TranslateKey(int sdlKey) {
    // Relies on the letters, digits and function keys being consecutive in both SDL and KeyCode:
    // SDLK_c is two past SDLK_a, so it gives KeyCode::A + 2. Unmapped keys end as None, which
    // HandleKey drops.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the back key of a phone
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// ---------------------------------------------------------------------------------------------
// The events in engine terms

void SdlInput::HandleKey(int sdlKey, bool down, bool repeat) {
    // The engine is told only of real presses and releases, not of auto-repeat.
    if (repeat) return;
    const KeyCode key = TranslateKey(sdlKey);
    if (key == KeyCode::None) return;
    bool& held = keys_[static_cast<std::size_t>(key)];
    // A second press without a release, or a release without a press, changes nothing and is not
    // passed on.
    if (held == down) return;
    held = down;
    input_.PushKey(key, down);
    // Comes after the key state is stored, since UpdateBrake reads it from keys_.
    if (key == KeyCode::Space) UpdateBrake();
}

void SdlInput::HandleText(std::string_view utf8) {
    // The view points into the SDL event, so the hook must copy text it wants to keep.
    if (textHook_) textHook_(utf8);
}

void SdlInput::HandleMouseButton(int sdlButton, bool down, float x, float y) {
    const int button = EngineButton(sdlButton);
    // Side buttons are dropped whole, position included.
    if (button < 0) return;
    if (button == 0) {
        // Only the left button can act as a finger; its release always clears this.
        pointerTouching_ = down && input_.MouseAsTouch();
        // The made-up finger lifts in Update; the press waits until the engine has seen it go.
        if (pointerTouching_ && (side_ != Side::None || steeringChangesDue_ > 0)) holdingPointer_ = true;
    }
    // The position goes first, so the press or release takes effect at the right spot.
    PushPointer(MousePositionEvent{.position = FromTopLeft({x, y})});
    PushPointer(MouseButtonEvent{.button = button, .down = down});
}

void SdlInput::HandleMouseMotion(float x, float y) {
    PushPointer(MousePositionEvent{.position = FromTopLeft({x, y})});
}

void SdlInput::PushPointer(const InputEvent& event) {
    // While a press is held back, later motion and releases queue behind it too; otherwise a
    // release could overtake its press.
    if (holdingPointer_) {
        heldPointer_.push_back(event);
        return;
    }
    const auto* button = std::get_if<MouseButtonEvent>(&event);
    // Counted when really pushed, not when queued. Held events pass through here again on release
    // and are counted then.
    if (button != nullptr && button->button == 0 && input_.MouseAsTouch()) ++blockerChangesDue_;
    input_.Push(event);
}

void SdlInput::HandleFinger(std::int64_t device, std::int64_t finger, TouchPhase phase, float x, float y) {
    // Finger ids are kept per device, so two devices may use the same one without clashing.
    const auto key = std::pair{device, finger};
    const auto it = fingers_.find(key);
    // SDL gives fractions of the window measured from the top left. On a 1000 by 600 screen,
    // (0.25, 0.25) becomes (250, 450).
    const Vector2 position{x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
    switch (phase) {
        case TouchPhase::Began:
            // A finger already known to be down is treated as moved, so the engine never sees it
            // begin twice.
            if (it != fingers_.end()) {
                input_.PushTouch(it->second, position, TouchPhase::Moved);
                return;
            }
            {
                const int id = FreeFingerId();
                fingers_.emplace(key, id);
                input_.PushTouch(id, position, TouchPhase::Began);
                ++blockerChangesDue_;
            }
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Motion from a finger whose start was not seen is ignored; Stationary is passed on as
            // Moved.
            if (it != fingers_.end()) input_.PushTouch(it->second, position, TouchPhase::Moved);
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (it == fingers_.end()) return;  // down before this backend started listening
            // Pushed before the erase, which frees the id for the next finger and invalidates the
            // iterator.
            input_.PushTouch(it->second, position, phase);
            fingers_.erase(it);
            ++blockerChangesDue_;
            return;
    }
}

// Takes the lowest id from 1 that no finger holds, leaving out the steering finger's. With 1 and 3
// taken the next is 2, unless that is the steering id. The loop ends because the number of fingers
// is finite.
int SdlInput::FreeFingerId() const {
    for (int id = 1;; ++id) {
        if (id == STEERING_FINGER_ID) continue;
        const bool taken =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!taken) return id;
    }
}

void SdlInput::HandleControllerStick(int controller, float x) {
    // The first event from a controller creates its entry. Steering reads the value in the next
    // Update, not here.
    controllers_[controller].stickX = std::clamp(x, -1.0f, 1.0f);
}

void SdlInput::HandleControllerShoulder(int controller, bool down) {
    controllers_[controller].shoulder = down;
    UpdateBrake();
}

void SdlInput::HandleControllerRemoved(int controller) {
    controllers_.erase(controller);
    // A shoulder button held while the controller is unplugged sends no release, so the brake is
    // worked out again without it.
    UpdateBrake();
}

void SdlInput::HandleResize(int width, int height) {
    // Must come first, since SteeringSpot reads the screen size. The finger then moves to the same
    // relative place on the new screen.
    Screen::SetSize(width, height);
    if (side_ == Side::None) return;
    spot_ = SteeringSpot(side_);
    input_.PushTouch(STEERING_FINGER_ID, spot_, TouchPhase::Moved);
}

void SdlInput::UpdateBrake() {
    const bool shoulder =
        std::any_of(controllers_.begin(), controllers_.end(), [](const auto& c) { return c.second.shoulder; });
    // Space and the shoulder buttons share one brake: letting go of Space while a shoulder is held
    // keeps it on.
    const bool braking = keys_[static_cast<std::size_t>(KeyCode::Space)] || shoulder;
    if (braking == braking_) return;
    // Stored before the hook runs, so that the hook is called on changes only, even if it leads
    // back here.
    braking_ = braking;
    if (brakeHook_) brakeHook_(braking);
}

// ---------------------------------------------------------------------------------------------
// Steering without a touch screen

void SdlInput::Update() {
    if (input_.IsScriptPlaying()) {
        // A playing script owns the input and drops what is pushed meanwhile; the made-up finger
        // went with everything else when it started.
        side_ = Side::None;
        // These belong to pushes that are dropped, so keeping them would hold back the pointer for
        // changes that no longer matter.
        steeringChangesDue_ = 0;
        blockerChangesDue_ = 0;
        holdingPointer_ = false;
        heldPointer_.clear();
        // Held keys and sticks are kept, so steering can start again from them once the script
        // ends.
        return;
    }
    // Has to run before the held press is considered. If it lifts the finger now, the count is 1
    // and the press stays held; the decrement below brings it to 0, and the next Update lets the
    // press through if nothing new is due.
    Steer();
    if (holdingPointer_ && steeringChangesDue_ == 0) {
        // Cleared before the replay, or PushPointer would queue the events again. The exchange
        // empties the list first, so the loop runs over its own copy.
        holdingPointer_ = false;
        for (const InputEvent& event : std::exchange(heldPointer_, {})) PushPointer(event);
    }
    // The frame about to begin delivers at least one of each still due.
    if (steeringChangesDue_ > 0) --steeringChangesDue_;
    // Falls by one per Update and stops at 0, so two changes pushed in the same frame take two
    // Updates to clear.
    if (blockerChangesDue_ > 0) --blockerChangesDue_;
}

SdlInput::Side SdlInput::WantedSide() const {
    if (Blocked()) return Side::None;
    // One controller beyond the dead zone is enough; smaller tilts are ignored, so a stick that
    // does not centre exactly does not steer.
    const bool stickRight = std::any_of(controllers_.begin(), controllers_.end(),
                                        [](const auto& c) { return c.second.stickX > STICK_DEAD_ZONE; });
    const bool stickLeft = std::any_of(controllers_.begin(), controllers_.end(),
                                       [](const auto& c) { return c.second.stickX < -STICK_DEAD_ZONE; });
    auto held = [this](KeyCode key) { return keys_[static_cast<std::size_t>(key)]; };
    const bool right = held(KeyCode::RightArrow) || held(KeyCode::D) || stickRight;
    const bool left = held(KeyCode::LeftArrow) || held(KeyCode::A) || stickLeft;
    // True for both sides or for neither, so opposite inputs cancel out, even a key against a
    // stick.
    if (right == left) return Side::None;
    return right ? Side::Right : Side::Left;
}

Vector2 SdlInput::SteeringSpot(Side side) {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The middle of the right or left half, at half height: on a screen 1000 wide, x is 750 or
    // 250.
    return {(side == Side::Right ? 0.75f : 0.25f) * width, 0.5f * height};
}

void SdlInput::Steer() {
    const Side wanted = WantedSide();
    // A side that is held on needs no further events; the finger simply stays down.
    if (wanted == side_) return;
    if (side_ != Side::None) {
        // A switch from left to right lifts the finger at its old spot and presses it anew instead
        // of sliding it across. That pushes two changes, so steeringChangesDue_ rises by 2.
        input_.PushTouch(STEERING_FINGER_ID, spot_, TouchPhase::Ended);
        ++steeringChangesDue_;
        side_ = Side::None;
    }
    if (wanted == Side::None) return;
    // Remembered so that the later lift is reported from the place where the finger is.
    spot_ = SteeringSpot(wanted);
    input_.PushTouch(STEERING_FINGER_ID, spot_, TouchPhase::Began);
    ++steeringChangesDue_;
    side_ = wanted;
}

}  // namespace engine
