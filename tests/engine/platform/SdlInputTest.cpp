// The window backend's input, driven through its SDL-free entry points (the test target has no
// SDL include path).
#include "src/platform/SdlInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "support/InputTestSupport.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::SdlInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// SDL keycodes: a key that types a character is that character; any other key is its USB usage
// number with bit 30 set.
constexpr int UsageKey(int usage) {
    // For usage 79 this gives 1073741824 + 79 = 1073741903, far above any character code, so the
    // two kinds of keycode cannot collide.
    return usage | (1 << 30);
}
constexpr int KEY_RIGHT = UsageKey(79);
constexpr int KEY_LEFT = UsageKey(80);
constexpr int KEY_DOWN = UsageKey(81);
constexpr int KEY_UP = UsageKey(82);
constexpr int KEY_CAPS_LOCK = UsageKey(57);
constexpr int KEY_KEYPAD_5 = UsageKey(93);

// SDL's mouse buttons.
constexpr int SDL_LEFT = 1;
// SDL counts its buttons from 1 while the engine's left button is 0, so the numbers cannot be
// passed straight through.
constexpr int SDL_MIDDLE = 2;
constexpr int SDL_RIGHT = 3;

// The id under which held keys and sticks appear as a made-up touch. Real fingers must never be
// given it, which FingerIdsSkipTheSteeringFinger checks.
constexpr int STEER = SdlInput::STEERING_FINGER_ID;
constexpr TouchPhase BEGAN = TouchPhase::Began;
constexpr TouchPhase MOVED = TouchPhase::Moved;
constexpr TouchPhase STATIONARY = TouchPhase::Stationary;
constexpr TouchPhase ENDED = TouchPhase::Ended;

// On the default 1280 x 720 screen.
constexpr float RIGHT_X = 960.0f;
// The steering finger rests a quarter of the width from either edge, at half the height: 1280 / 4
// = 320 on the left and 1280 - 320 = 960 on the right.
constexpr float LEFT_X = 320.0f;
constexpr float MID_Y = 360.0f;

// Builds an expected touch. Leaving out the delta means no movement, which suits touches that have
// just landed, are resting or are lifted in place.
Touch Reading(int id, float x, float y, TouchPhase phase, Vector2 delta = {}) {
    return Touch{.fingerId = id, .position = {x, y}, .deltaPosition = delta, .phase = phase};
}

// Keeps the engine's own order, so comparing the result with a list checks the number and order of
// the touches as well as their contents.
std::vector<Touch> ReadTouches() {
    std::vector<Touch> touches;
    for (int i = 0; i < Input::TouchCount(); ++i) touches.push_back(Input::GetTouch(i));
    return touches;
}

// The order of the members matters: the engine has to exist before Current() is dereferenced, and
// the input system before SdlInput takes a reference to it. Destruction runs the other way round,
// so sdl goes first.
class SdlInputTest : public ::testing::Test {
protected:
    // As the window backend runs a frame: the pumped events (already handled), Update, the frame.
    void Frame() {
        // Update settles the steering finger from what is held at this point, so it has to come
        // before the frame that reads the touches. Handlers called before Frame() therefore count
        // for this frame.
        sdl.Update();
        engine.RunFrame();
    }

    engine::Engine engine{{.headless = true}};
    engine::InputSystem& input = *engine::InputSystem::Current();
    SdlInput sdl{input};
};

// ---------------------------------------------------------------------------------------------
// Keys

struct KeyCase {
    // Becomes part of the generated test name, so it has to be unique in its table and free of
    // spaces and punctuation.
    std::string name;
    int sdlKey;
    KeyCode key;

    // GoogleTest finds this through argument-dependent lookup and prints the name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const KeyCase& value, std::ostream* out) { *out << value.name; }
};

class SdlKeyTest : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeyTest, PressAndReleaseReachTheEngineAsTheKey) {
    const KeyCase& c = GetParam();
    // Checks the mapping on its own first, so a wrong table entry can be told from a fault in
    // passing the key on.
    EXPECT_EQ(SdlInput::TranslateKey(c.sdlKey), c.key);
    sdl.HandleKey(c.sdlKey, true, false);
    Frame();
    // The down edge and the held state show in the same frame. After the release the up edge shows
    // while the key already reads as not held.
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    EXPECT_TRUE(Input::GetKey(c.key));
    sdl.HandleKey(c.sdlKey, false, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
}

// The mapping is not one to one: Escape and the phone's back key share KeyCode::Escape, and Return
// and keypad Enter share KeyCode::Return.
INSTANTIATE_TEST_SUITE_P(
    Table, SdlKeyTest,
    ::testing::Values(
        KeyCase{"LetterA", 'a', KeyCode::A}, KeyCase{"LetterM", 'm', KeyCode::M}, KeyCase{"LetterZ", 'z', KeyCode::Z},
        KeyCase{"Digit0", '0', KeyCode::Alpha0}, KeyCase{"Digit7", '7', KeyCode::Alpha7},
        KeyCase{"Digit9", '9', KeyCode::Alpha9}, KeyCase{"Up", KEY_UP, KeyCode::UpArrow},
        KeyCase{"Down", KEY_DOWN, KeyCode::DownArrow}, KeyCase{"Left", KEY_LEFT, KeyCode::LeftArrow},
        KeyCase{"Right", KEY_RIGHT, KeyCode::RightArrow}, KeyCase{"Space", ' ', KeyCode::Space},
        KeyCase{"Escape", '\x1B', KeyCode::Escape}, KeyCase{"PhoneBack", UsageKey(270), KeyCode::Escape},
        KeyCase{"Return", '\r', KeyCode::Return}, KeyCase{"KeypadEnter", UsageKey(88), KeyCode::Return},
        KeyCase{"Backspace", '\b', KeyCode::Backspace}, KeyCase{"Tab", '\t', KeyCode::Tab},
        KeyCase{"Delete", '\x7F', KeyCode::Delete}, KeyCase{"Insert", UsageKey(73), KeyCode::Insert},
        KeyCase{"Home", UsageKey(74), KeyCode::Home}, KeyCase{"End", UsageKey(77), KeyCode::End},
        KeyCase{"PageUp", UsageKey(75), KeyCode::PageUp}, KeyCase{"PageDown", UsageKey(78), KeyCode::PageDown},
        KeyCase{"LeftControl", UsageKey(224), KeyCode::LeftControl},
        KeyCase{"LeftShift", UsageKey(225), KeyCode::LeftShift}, KeyCase{"LeftAlt", UsageKey(226), KeyCode::LeftAlt},
        KeyCase{"RightControl", UsageKey(228), KeyCode::RightControl},
        KeyCase{"RightShift", UsageKey(229), KeyCode::RightShift},
        KeyCase{"RightAlt", UsageKey(230), KeyCode::RightAlt}, KeyCase{"Minus", '-', KeyCode::Minus},
        KeyCase{"Equals", '=', KeyCode::Equals}, KeyCase{"Comma", ',', KeyCode::Comma},
        KeyCase{"Period", '.', KeyCode::Period}, KeyCase{"Slash", '/', KeyCode::Slash},
        KeyCase{"F1", UsageKey(58), KeyCode::F1}, KeyCase{"F5", UsageKey(62), KeyCode::F5},
        KeyCase{"F12", UsageKey(69), KeyCode::F12}),
    [](const auto& info) { return info.param.name; });

TEST_F(SdlInputTest, KeysTheEngineDoesNotKnowAreDropped) {
    // Covers both kinds of keycode, usage-based keys and a typed character, plus 0, which stands
    // for no key.
    for (int sdlKey : {KEY_CAPS_LOCK, KEY_KEYPAD_5, UsageKey(70) /* Print Screen */, int{';'}, 0}) {
        EXPECT_EQ(SdlInput::TranslateKey(sdlKey), KeyCode::None) << sdlKey;
        sdl.HandleKey(sdlKey, true, false);
    }
    Frame();
    // Looks through the whole range of key codes, so a dropped key cannot turn up under some other
    // code either.
    for (std::size_t k = 0; k < engine::KEY_CODE_COUNT; ++k)
        EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(k))) << engine::KeyCodeName(static_cast<KeyCode>(k));
}

// A window that gains focus with a key already down sees only repeats of it; those must neither
// press the key nor steer.
TEST_F(SdlInputTest, KeyRepeatIsIgnored) {
    sdl.HandleKey(KEY_RIGHT, true, true);
    sdl.HandleKey('w', true, true);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The right arrow would normally put down the steering finger, so a count of zero shows that
    // the repeat did not reach steering.
    EXPECT_EQ(Input::TouchCount(), 0);

    // Repeats of a held key leave it held, with no second edge.
    sdl.HandleKey('w', true, false);
    // This frame uses up the down edge, so an edge seen after the repeat could come from the
    // repeat alone.
    Frame();
    sdl.HandleKey('w', true, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

// ---------------------------------------------------------------------------------------------
// Mouse, fingers, text, resize

TEST_F(SdlInputTest, MouseButtonsAreNumberedAsTheEngineDoesAndPositionsFlip) {
    input.SetMouseAsTouch(false);  // buttons only here
    sdl.HandleMouseButton(SDL_RIGHT, true, 100, 20);
    sdl.HandleMouseButton(SDL_MIDDLE, true, 100, 20);
    sdl.HandleMouseButton(4, true, 100, 20);  // a side button: unknown to the engine
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    // SDL measures y downwards from the top and the engine upwards from the bottom, so 20 becomes
    // 720 - 20 = 700.
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 700}));

    sdl.HandleMouseButton(SDL_LEFT, true, 0, 0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{0, 720}));  // top-left corner

    sdl.HandleMouseMotion(1279, 719);
    Frame();
    // The flip is height minus y, without a further minus one: the bottom row, 719, reads as 1,
    // and the top row reads as 720.
    EXPECT_EQ(Input::MousePosition(), (Vector2{1279, 1}));
}

TEST_F(SdlInputTest, LeftButtonIsTheEnginesPointerTouchAtTheFlippedPosition) {
    sdl.HandleMouseButton(SDL_LEFT, true, 200, 100);
    Frame();
    // Id 0 belongs to the mouse pointer; real fingers start at 1.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(0, 200, 620, BEGAN)}));
    sdl.HandleMouseMotion(210, 90);
    Frame();
    // The mouse went up from 100 to 90 in window terms, so the engine's y rises from 620 to 630
    // and the delta is +10 on both axes.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(0, 210, 630, MOVED, {10, 10})}));
    sdl.HandleMouseButton(SDL_LEFT, false, 210, 90);
    Frame();
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(0, 210, 630, ENDED)}));
}

TEST_F(SdlInputTest, FingersGetSmallStableIdsAndFlippedScreenPositions) {
    // Finger positions arrive as fractions of the window: 0.25 x 1280 = 320, and (1 - 0.1) x 720 =
    // 648 after the flip. The first two arguments, device and finger, together identify a finger.
    sdl.HandleFinger(7, 1000, BEGAN, 0.25f, 0.1f);
    sdl.HandleFinger(7, 55, BEGAN, 0.5f, 0.5f);
    sdl.HandleFinger(8, 1000, BEGAN, 1.0f, 1.0f);  // the same finger number on another device
    Frame();
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(1, 320, 648, BEGAN), Reading(2, 640, 360, BEGAN),
                                                 Reading(3, 1280, 0, BEGAN)}));

    // 0.3 x 1280 = 384, which is 64 to the right of where this finger landed. The finger on the
    // other device does not move and so reads as stationary.
    sdl.HandleFinger(7, 1000, MOVED, 0.3f, 0.1f);
    sdl.HandleFinger(7, 55, ENDED, 0.5f, 0.5f);
    sdl.HandleFinger(7, 4242, MOVED, 0.9f, 0.9f);  // not down: dropped
    sdl.HandleFinger(7, 4243, ENDED, 0.9f, 0.9f);
    Frame();
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(1, 384, 648, MOVED, {64, 0}), Reading(2, 640, 360, ENDED),
                                                 Reading(3, 1280, 0, STATIONARY)}));

    // A finger landing later takes the smallest id free.
    sdl.HandleFinger(7, 77, BEGAN, 0.0f, 0.0f);
    Frame();
    // Id 2 came free when its finger lifted, so the newcomer gets it rather than 4. It is still
    // listed last, which shows that touches are not sorted by id.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(1, 384, 648, STATIONARY), Reading(3, 1280, 0, STATIONARY),
                                                 Reading(2, 0, 720, BEGAN)}));
}

TEST_F(SdlInputTest, FingerIdsSkipTheSteeringFinger) {
    for (int finger = 0; finger < 10; ++finger) sdl.HandleFinger(1, finger, BEGAN, 0.1f, 0.1f);
    Frame();
    std::vector<int> ids;
    for (const Touch& touch : ReadTouches()) ids.push_back(touch.fingerId);
    // Ten fingers would take ids 1 to 10, but the steering finger's id is passed over, so the last
    // two move up to 10 and 11.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
}

TEST_F(SdlInputTest, TypedTextGoesToTheTextHook) {
    std::vector<std::string> typed;
    sdl.HandleText("ignored: no hook yet");
    // The view does not own its characters, so the hook copies them into a string. Text that
    // arrived before the hook was set is lost, not delivered late.
    sdl.SetTextHook([&typed](std::string_view text) { typed.emplace_back(text); });
    sdl.HandleText("a");
    // One character of two UTF-8 bytes, expected to arrive whole in a single call.
    sdl.HandleText("\xC3\xA9");  // é
    sdl.SetTextHook(nullptr);
    sdl.HandleText("after the hook went");
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "\xC3\xA9"}));
}

TEST_F(SdlInputTest, ResizeSetsTheScreenAndMovesWhatDependsOnIt) {
    sdl.HandleKey(KEY_RIGHT, true, false);
    Frame();
    // Fatal on failure, since the delta expected after the resize is measured from this position.
    ASSERT_EQ(ReadTouches(), (std::vector<Touch>{Reading(STEER, RIGHT_X, MID_Y, BEGAN)}));

    sdl.HandleResize(800, 1200);
    EXPECT_EQ(engine::Screen::Width(), 800);
    EXPECT_EQ(engine::Screen::Height(), 1200);
    Frame();
    // The finger slides to its place on the new screen instead of lifting and landing again: x is
    // 800 x 3/4 = 600, y is 1200 / 2 = 600, so the delta is 600 - 960 = -360 and 600 - 360 = 240.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(STEER, 600, 600, MOVED, {-360, 240})}));

    // Positions from here on use the new size.
    sdl.HandleKey(KEY_RIGHT, false, false);
    sdl.HandleMouseMotion(10, 200);
    Frame();
    // Flipped against the new height: 1200 - 200 = 1000.
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 1000}));
    // Lands a frame after the steering key was let go, so the lifted steering finger is already
    // out of the list. 0.5 x 800 = 400 and 0.75 x 1200 = 900.
    sdl.HandleFinger(1, 1, BEGAN, 0.5f, 0.25f);
    Frame();
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(1, 400, 900, BEGAN)}));
}

// ---------------------------------------------------------------------------------------------
// Steering finger: what happens before each frame, and the touches read in it.

using Action = std::function<void(SdlInput&)>;

// The scenario table is built before a fixture exists, so an action holds just its arguments, by
// value, and is handed the SdlInput when it runs.
Action Press(int sdlKey) {
    return [sdlKey](SdlInput& sdl) { sdl.HandleKey(sdlKey, true, false); };
}
Action Release(int sdlKey) {
    return [sdlKey](SdlInput& sdl) { sdl.HandleKey(sdlKey, false, false); };
}
Action Stick(int controller, float x) {
    return [controller, x](SdlInput& sdl) { sdl.HandleControllerStick(controller, x); };
}
Action Unplug(int controller) {
    return [controller](SdlInput& sdl) { sdl.HandleControllerRemoved(controller); };
}
// A finger at x (0..1) on the centre line.
Action FingerDown(float x) {
    return [x](SdlInput& sdl) { sdl.HandleFinger(1, 500, TouchPhase::Began, x, 0.5f); };
}
// Names the same device and finger as FingerDown; with a different pair the lift would be dropped
// and the finger would stay down.
Action FingerUp(float x) {
    return [x](SdlInput& sdl) { sdl.HandleFinger(1, 500, TouchPhase::Ended, x, 0.5f); };
}
// Takes window coordinates, with y running down, while the expected touches use the flipped y: a
// press at (100, 20) is read at (100, 700).
Action MouseDown(float x, float y) {
    return [x, y](SdlInput& sdl) { sdl.HandleMouseButton(SDL_LEFT, true, x, y); };
}
Action MouseUp(float x, float y) {
    return [x, y](SdlInput& sdl) { sdl.HandleMouseButton(SDL_LEFT, false, x, y); };
}

// The actions run back to back before one frame, and expected is the full list of touches read in
// it. An empty list demands that there are no touches, not that nothing is checked.
struct SteerFrame {
    std::vector<Action> actions;
    std::vector<Touch> expected;
};
struct SteerScenario {
    std::string name;
    std::vector<SteerFrame> frames;

    friend void PrintTo(const SteerScenario& value, std::ostream* out) { *out << value.name; }
};

// These two have to stay above STEER_SCENARIOS, which copies them: objects at namespace scope in
// one source file are initialised from top to bottom.
const Touch HELD_RIGHT = Reading(STEER, RIGHT_X, MID_Y, STATIONARY);
const Touch HELD_LEFT = Reading(STEER, LEFT_X, MID_Y, STATIONARY);

// Held directions are added up, and a finger is present only while one side wins. A change of side
// takes two frames, ENDED on the old side and then BEGAN on the new one, because one id cannot do
// both in a frame. Real touches outrank steering: in ARealFingerWinsUntilTheEngineHasSeenItLift
// the finger at 0.1 x 1280 = 128 lifts the steering finger at once, and steering returns a frame
// after the real finger's ENDED has been read, as the arrow is still held.
const std::vector<SteerScenario> STEER_SCENARIOS = {
    {"RightArrowHoldsAFingerRightOfCentre",
     {{{Press(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{}, {HELD_RIGHT}},
      {{Release(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}},
      {{}, {}}}},
    {"DSteersRight",
     {{{Press('d')}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{Release('d')}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}}}},
    {"LeftArrowAndASteerLeftTogether",
     {{{Press(KEY_LEFT)}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}},
      {{Press('a')}, {HELD_LEFT}},
      {{Release(KEY_LEFT)}, {HELD_LEFT}},
      {{Release('a')}, {Reading(STEER, LEFT_X, MID_Y, ENDED)}},
      {{}, {}}}},
    {"OppositeKeysHoldNoFinger",
     {{{Press(KEY_RIGHT), Press(KEY_LEFT)}, {}}, {{}, {}}, {{Release(KEY_LEFT), Press('a')}, {}}, {{}, {}}}},
    {"AnOppositeKeyLiftsTheFingerAndLettingGoLandsTheOtherSide",
     {{{Press('d')}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{Press('a')}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}},
      {{}, {}},
      {{Release('d')}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}}}},
    {"SwitchingSidesBetweenFramesLiftsThenLands",
     {{{Press(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{Release(KEY_RIGHT), Press(KEY_LEFT)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}},
      {{}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}},
      {{}, {HELD_LEFT}}}},
    // Steering follows what is held when the frame begins: a key rolled over to the other one
    // between two frames does not steer for a frame, and neither does a tap that short.
    {"TapBetweenFramesIsTooShortToSteer", {{{Press(KEY_RIGHT), Release(KEY_RIGHT)}, {}}, {{}, {}}}},
    {"StickPastTheDeadZoneSteersAndUnpluggingLifts",
     {{{Stick(3, 0.8f)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{Stick(3, -0.9f)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}},
      {{}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}},
      {{Unplug(3)}, {Reading(STEER, LEFT_X, MID_Y, ENDED)}},
      {{}, {}}}},
    {"StickAndTheOppositeKeyHoldNoFinger",
     {{{Stick(0, 1.0f), Press('a')}, {}}, {{Release('a')}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
    {"TwoControllersPushingApartHoldNoFingerUntilOneGoes",
     {{{Stick(0, 1.0f), Stick(1, -1.0f)}, {}}, {{}, {}}, {{Unplug(1)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
    {"ARealFingerWinsUntilTheEngineHasSeenItLift",
     {{{Press(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{FingerDown(0.1f)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED), Reading(1, 128, MID_Y, BEGAN)}},
      {{}, {Reading(1, 128, MID_Y, STATIONARY)}},
      {{FingerUp(0.1f)}, {Reading(1, 128, MID_Y, ENDED)}},
      {{}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
    {"AFingerTapBetweenFramesStillWins",
     {{{Press(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{FingerDown(0.6f), FingerUp(0.6f)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED), Reading(1, 768, MID_Y, BEGAN)}},
      {{}, {Reading(1, 768, MID_Y, ENDED)}},
      {{}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
    {"KeysPressedWhileAFingerIsDownWaitForIt",
     {{{FingerDown(0.9f)}, {Reading(1, 1152, MID_Y, BEGAN)}},
      {{Press(KEY_LEFT), Stick(0, 1.0f)}, {Reading(1, 1152, MID_Y, STATIONARY)}},
      {{Stick(0, 0.0f)}, {Reading(1, 1152, MID_Y, STATIONARY)}},
      {{FingerUp(0.9f)}, {Reading(1, 1152, MID_Y, ENDED)}},
      {{}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}}}},
    // A press the engine sees while any finger is down never becomes the pointer's touch, so the
    // press waits for the made-up finger's lift.
    {"ThePointersTouchWinsAndItsPressWaitsForTheLift",
     {{{Press(KEY_RIGHT)}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
      {{MouseDown(100, 20)}, {Reading(STEER, RIGHT_X, MID_Y, ENDED)}},
      {{}, {Reading(0, 100, 700, BEGAN)}},
      {{}, {Reading(0, 100, 700, STATIONARY)}},
      {{MouseUp(100, 20)}, {Reading(0, 100, 700, ENDED)}},
      {{}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
    {"AClickBetweenFramesWhileSteering",
     {{{Press(KEY_LEFT)}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}},
      {{MouseDown(640, 360), MouseUp(640, 360)}, {Reading(STEER, LEFT_X, MID_Y, ENDED)}},
      {{}, {Reading(0, 640, 360, BEGAN)}},
      {{}, {Reading(0, 640, 360, ENDED)}},
      {{}, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}}}},
    {"APressWithTheKeyBetweenTheSameFramesWinsAtOnce",
     {{{Press(KEY_RIGHT), MouseDown(10, 10)}, {Reading(0, 10, 710, BEGAN)}},
      {{MouseUp(10, 10)}, {Reading(0, 10, 710, ENDED)}},
      {{}, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}}}},
};

class SteerScenarioTest : public SdlInputTest, public ::testing::WithParamInterface<SteerScenario> {};

TEST_P(SteerScenarioTest, ReadsTheExpectedTouchesEveryFrame) {
    const auto& frames = GetParam().frames;
    // The state carries over from frame to frame, so after a first mismatch later ones may simply
    // follow from it. The frame number in the message shows where it began.
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        for (const Action& action : frames[frame].actions) action(sdl);
        Frame();
        EXPECT_EQ(ReadTouches(), frames[frame].expected) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(SdlInput, SteerScenarioTest, ::testing::ValuesIn(STEER_SCENARIOS),
                         [](const auto& info) { return info.param.name; });

struct StickCase {
    std::string name;
    float x;
    std::vector<Touch> expected;

    friend void PrintTo(const StickCase& value, std::ostream* out) { *out << value.name; }
};

class StickDeadZoneTest : public SdlInputTest, public ::testing::WithParamInterface<StickCase> {};

// One frame from rest is enough here, as a stick past the limit puts the finger down in the very
// next frame.
TEST_P(StickDeadZoneTest, OnlyAStickPastTheDeadZoneSteers) {
    sdl.HandleControllerStick(2, GetParam().x);
    Frame();
    EXPECT_EQ(ReadTouches(), GetParam().expected);
}

// The limit itself still counts as centred: 0.35 gives no finger on either side and 0.36 does.
// Beyond it the amount makes no difference, so 0.36 and 1.0 land at the same place.
INSTANTIATE_TEST_SUITE_P(Table, StickDeadZoneTest,
                         ::testing::Values(StickCase{"Centred", 0.0f, {}}, StickCase{"SlightlyRight", 0.3f, {}},
                                           StickCase{"AtTheDeadZone", 0.35f, {}},
                                           StickCase{"AtTheDeadZoneLeft", -0.35f, {}},
                                           StickCase{"JustPastRight", 0.36f, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
                                           StickCase{"FullRight", 1.0f, {Reading(STEER, RIGHT_X, MID_Y, BEGAN)}},
                                           StickCase{"JustPastLeft", -0.36f, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}},
                                           StickCase{"FullLeft", -1.0f, {Reading(STEER, LEFT_X, MID_Y, BEGAN)}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SdlInputTest, PointerIsNoRivalWhenItIsNoTouch) {
    // With the pointer no longer read as a touch, a press cannot compete with the steering finger.
    // Compare ThePointersTouchWinsAndItsPressWaitsForTheLift, where the press is delayed by a
    // frame.
    input.SetMouseAsTouch(false);
    sdl.HandleKey(KEY_RIGHT, true, false);
    Frame();
    sdl.HandleMouseButton(SDL_LEFT, true, 5, 5);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // not held back
    // Still stationary, so the click did not lift the steering finger even for a moment.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{HELD_RIGHT}));
}

TEST_F(SdlInputTest, SteeringComesBackAfterAScript) {
    sdl.HandleKey(KEY_RIGHT, true, false);
    Frame();
    engine::InputScript script;
    script.SetLength(2);
    input.PlayScript(script);
    // Two frames use up the script's length of 2, during which the held arrow must not show as a
    // touch.
    Frame();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // If the script were still running, the frame below would prove nothing about steering.
    ASSERT_TRUE(input.IsScriptFinished());
    Frame();
    // The arrow was never let go, so steering resumes without a new key press. It lands as a new
    // touch with BEGAN, since the earlier one is no longer in the list.
    EXPECT_EQ(ReadTouches(), (std::vector<Touch>{Reading(STEER, RIGHT_X, MID_Y, BEGAN)}));
}

// ---------------------------------------------------------------------------------------------
// Brake

TEST_F(SdlInputTest, SpaceOrTheRightShoulderHoldTheBrake) {
    // The hook is called from within the handlers, so the calls can be checked here without
    // running a frame.
    std::vector<bool> calls;
    sdl.SetBrakeHook([&calls](bool on) { calls.push_back(on); });

    sdl.HandleKey(' ', true, false);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    sdl.HandleKey(' ', true, true);         // repeat
    sdl.HandleControllerShoulder(4, true);  // already braking
    sdl.HandleKey(' ', false, false);       // the shoulder still holds it
    // Space and the shoulder are combined: the brake is on while either is held, and the hook
    // hears just the changes. Three more events have therefore added no call.
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    sdl.HandleControllerShoulder(4, false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    sdl.HandleControllerShoulder(4, true);
    // No release will come from a controller that is gone, so its removal has to let go of the
    // shoulder, or the brake would stay on.
    sdl.HandleControllerRemoved(4);  // unplugged while held
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));

    // Space is a key like any other as well.
    sdl.HandleKey(' ', true, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

// The brake's state is kept without a hook, so a hook set later hears the release.
TEST_F(SdlInputTest, BrakeStateIsKeptWithoutAHook) {
    sdl.HandleKey(' ', true, false);
    sdl.HandleControllerShoulder(0, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    std::vector<bool> calls;
    sdl.SetBrakeHook([&calls](bool on) { calls.push_back(on); });
    sdl.HandleKey(' ', false, false);
    // Two things are silent here: setting the hook does not report a brake that is already on, and
    // letting go of Space changes nothing while the shoulder is held.
    EXPECT_TRUE(calls.empty());
    sdl.HandleControllerShoulder(0, false);
    // The first call the hook gets is the release. It could not come if the presses made before
    // the hook was set had been forgotten.
    EXPECT_EQ(calls, (std::vector<bool>{false}));
}

}  // namespace
