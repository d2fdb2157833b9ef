#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "support/InputTestSupport.h"

namespace {

using engine::InputEvent;
using engine::InputScript;
using engine::InputSystem;
using engine::KeyCode;
using engine::KeyEvent;
using engine::MouseButtonEvent;
using engine::MousePositionEvent;
using engine::Touch;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::Vector2;
using input_test::InputFixture;

// Builds one touch event; the helpers below fix the phase so that a table row reads as a sequence
// of actions. The finger id is what links a later move or lift to its landing.
InputEvent Finger(int id, float x, float y, TouchPhase phase) {
    return TouchEvent{.fingerId = id, .position = {x, y}, .phase = phase};
}
InputEvent Began(int id, float x, float y) {
    return Finger(id, x, y, TouchPhase::Began);
}
InputEvent Moved(int id, float x, float y) {
    return Finger(id, x, y, TouchPhase::Moved);
}
InputEvent Ended(int id, float x, float y) {
    return Finger(id, x, y, TouchPhase::Ended);
}
InputEvent Canceled(int id, float x, float y) {
    return Finger(id, x, y, TouchPhase::Canceled);
}
InputEvent MouseAt(float x, float y) {
    return MousePositionEvent{.position = {x, y}};
}
// The default is button 0, the one the touch scenarios expect to act as a finger; buttons 1 and 2
// produce no touch there.
InputEvent Press(int button = 0) {
    return MouseButtonEvent{.button = button, .down = true};
}
InputEvent Release(int button = 0) {
    return MouseButtonEvent{.button = button, .down = false};
}
InputEvent KeyDown(KeyCode key) {
    return KeyEvent{.key = key, .down = true};
}
InputEvent KeyUp(KeyCode key) {
    return KeyEvent{.key = key, .down = false};
}

// Builds an expected touch. dx and dy are measured from the position read in the frame before, not
// from the previous event, and are zero in the frame a finger lands.
Touch Reading(int id, float x, float y, float dx, float dy, TouchPhase phase) {
    return Touch{.fingerId = id, .position = {x, y}, .deltaPosition = {dx, dy}, .phase = phase};
}

// ---------------------------------------------------------------------------------------------
// Touches: what is pushed before each frame, and the touches read in it.

struct TouchFrame {
    // Pushed in this order before the frame runs. An empty list still runs a frame, which is how
    // stationary touches and held-back changes are observed.
    std::vector<InputEvent> push;
    // The complete list for the frame, in landing order rather than by finger id: finger 3 stays
    // ahead of finger 1 if it landed first.
    std::vector<Touch> expected;
};
struct TouchScenario {
    std::string name;
    std::vector<TouchFrame> frames;

    // gtest finds this through argument-dependent lookup and prints the scenario's name as the
    // parameter, instead of a dump of the object's bytes.
    friend void PrintTo(const TouchScenario& value, std::ostream* out) { *out << value.name; }
};

constexpr TouchPhase BEGAN = TouchPhase::Began;
constexpr TouchPhase MOVED = TouchPhase::Moved;
constexpr TouchPhase STATIONARY = TouchPhase::Stationary;
constexpr TouchPhase ENDED = TouchPhase::Ended;
constexpr TouchPhase CANCELED = TouchPhase::Canceled;

// Several moves in one frame merge: from (110, 205), moves to (120, 205) and (125, 210) read as
// one MOVED with delta (15, 5). A lift in the landing frame waits, so a tap reads BEGAN at (50,
// 60) and then ENDED at (52, 60) with delta (2, 0). A finger id reused in the frame of its lift
// waits too: it lands one frame later at (510, 40), its own move already included. A move to the
// position already held reads STATIONARY.
const std::vector<TouchScenario> TOUCH_SCENARIOS = {
    {"OneFingerLandsMovesAndLifts",
     {{{Began(0, 100, 200)}, {Reading(0, 100, 200, 0, 0, BEGAN)}},
      {{}, {Reading(0, 100, 200, 0, 0, STATIONARY)}},
      {{Moved(0, 110, 205)}, {Reading(0, 110, 205, 10, 5, MOVED)}},
      {{Moved(0, 120, 205), Moved(0, 125, 210)}, {Reading(0, 125, 210, 15, 5, MOVED)}},
      {{Moved(0, 125, 210)}, {Reading(0, 125, 210, 0, 0, STATIONARY)}},
      {{Ended(0, 126, 210)}, {Reading(0, 126, 210, 1, 0, ENDED)}},
      {{}, {}}}},
    {"TwoFingersInLandingOrder",
     {{{Began(3, 900, 100)}, {Reading(3, 900, 100, 0, 0, BEGAN)}},
      {{Began(1, 200, 100), Moved(3, 905, 100)},
       {Reading(3, 905, 100, 5, 0, MOVED), Reading(1, 200, 100, 0, 0, BEGAN)}},
      {{Ended(3, 905, 100)}, {Reading(3, 905, 100, 0, 0, ENDED), Reading(1, 200, 100, 0, 0, STATIONARY)}},
      {{}, {Reading(1, 200, 100, 0, 0, STATIONARY)}},
      {{Canceled(1, 190, 100)}, {Reading(1, 190, 100, -10, 0, CANCELED)}},
      {{}, {}}}},
    {"TapWithinOneFrameReadsBeganThenEnded",
     {{{Began(0, 50, 60), Ended(0, 52, 60)}, {Reading(0, 50, 60, 0, 0, BEGAN)}},
      {{}, {Reading(0, 52, 60, 2, 0, ENDED)}},
      {{}, {}}}},
    {"MovesInTheLandingFrameLandTogether",
     {{{Began(0, 10, 10), Moved(0, 20, 10)}, {Reading(0, 20, 10, 0, 0, BEGAN)}},
      {{}, {Reading(0, 20, 10, 0, 0, STATIONARY)}}}},
    {"IdReusedWithinOneFrameLandsNextFrame",
     {{{Began(0, 10, 10)}, {Reading(0, 10, 10, 0, 0, BEGAN)}},
      {{Ended(0, 10, 10), Began(0, 500, 40), Moved(0, 510, 40)}, {Reading(0, 10, 10, 0, 0, ENDED)}},
      {{}, {Reading(0, 510, 40, 0, 0, BEGAN)}},
      {{}, {Reading(0, 510, 40, 0, 0, STATIONARY)}}}},
    {"StrayChangesAreIgnoredAndARepeatedBeganMoves",
     {{{Moved(7, 1, 1), Ended(7, 1, 1)}, {}},
      {{Began(7, 5, 5)}, {Reading(7, 5, 5, 0, 0, BEGAN)}},
      {{Began(7, 9, 5)}, {Reading(7, 9, 5, 4, 0, MOVED)}},
      {{Ended(7, 9, 5), Ended(7, 9, 5), Moved(7, 30, 30)}, {Reading(7, 9, 5, 0, 0, ENDED)}},
      {{}, {}}}},
    {"LeftButtonStandsInForAFinger",
     {{{MouseAt(300, 400)}, {}},
      {{Press()}, {Reading(0, 300, 400, 0, 0, BEGAN)}},
      {{MouseAt(310, 400)}, {Reading(0, 310, 400, 10, 0, MOVED)}},
      {{}, {Reading(0, 310, 400, 0, 0, STATIONARY)}},
      {{Release()}, {Reading(0, 310, 400, 0, 0, ENDED)}},
      {{}, {}},
      {{Press(1), Press(2)}, {}}}},
    {"ClickWithinOneFrameReadsBeganThenEnded",
     {{{MouseAt(5, 5), Press(), Release()}, {Reading(0, 5, 5, 0, 0, BEGAN)}},
      {{}, {Reading(0, 5, 5, 0, 0, ENDED)}},
      {{}, {}}}},
    {"ARealFingerCancelsThePointerUntilTheNextPress",
     {{{MouseAt(100, 100), Press()}, {Reading(0, 100, 100, 0, 0, BEGAN)}},
      {{Began(4, 800, 300)}, {Reading(0, 100, 100, 0, 0, CANCELED), Reading(4, 800, 300, 0, 0, BEGAN)}},
      {{}, {Reading(4, 800, 300, 0, 0, STATIONARY)}},
      {{Ended(4, 800, 300)}, {Reading(4, 800, 300, 0, 0, ENDED)}},
      {{MouseAt(120, 100)}, {}},
      {{Release()}, {}},
      {{Press()}, {Reading(0, 120, 100, 0, 0, BEGAN)}}}},
    {"NoPointerTouchWhileAFingerIsDown",
     {{{Began(2, 700, 50)}, {Reading(2, 700, 50, 0, 0, BEGAN)}},
      {{Press()}, {Reading(2, 700, 50, 0, 0, STATIONARY)}},
      {{Ended(2, 700, 50)}, {Reading(2, 700, 50, 0, 0, ENDED)}},
      {{}, {}}}},
};

// gtest constructs a new fixture object for each scenario, so the rows of one scenario share a
// fixture while two scenarios do not.
class TouchScenarioTest : public InputFixture, public ::testing::WithParamInterface<TouchScenario> {};

// Replays the rows in order against one input system. A row's expectation depends on all rows
// before it, so rows cannot be reordered or dropped on their own.
TEST_P(TouchScenarioTest, ReadsTheExpectedTouchesEveryFrame) {
    const auto& frames = GetParam().frames;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        // Pushing comes before RunFrame, since the frame is what turns queued events into
        // readings.
        for (const InputEvent& event : frames[frame].push) input.Push(event);
        engine.RunFrame();
        // Copying into a vector lets a single comparison cover the number of touches, their order
        // and their fields.
        std::vector<Touch> read(input.Touches().begin(), input.Touches().end());
        // A failed EXPECT does not end the loop, so the frame index in the message tells which row
        // went wrong first.
        EXPECT_EQ(read, frames[frame].expected) << "frame " << frame;
        EXPECT_EQ(input.TouchCount(), static_cast<int>(frames[frame].expected.size())) << "frame " << frame;
    }
}

// The scenario name becomes the last part of the test name. gtest requires these names to be
// unique and made of letters, digits and underscores, so a new row needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(InputSystem, TouchScenarioTest, ::testing::ValuesIn(TOUCH_SCENARIOS),
                         [](const auto& info) { return info.param.name; });

// However many fingers a recording or a device reports, at most MAX_FINGERS are on the screen:
// the rest are ignored, with one warning, and every frame's work stays bounded.
TEST_F(InputFixture, AtMostTenFingersAreOnTheScreen) {
    engine::LogCapture log;
    for (int id = 0; id < 5000; ++id) input.PushTouch(id, {static_cast<float>(id % 1280), 100}, TouchPhase::Began);
    engine.RunFrame();
    ASSERT_EQ(input.TouchCount(), InputSystem::MAX_FINGERS);
    EXPECT_EQ(input.GetTouch(9).fingerId, 9) << "the first to land stay";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "INPUT: more than 10 fingers"), 1u);
    input.PushTouch(0, {1, 1}, TouchPhase::Ended);
    engine.RunFrame();
    engine.RunFrame();
    input.PushTouch(77, {5, 5}, TouchPhase::Began);
    engine.RunFrame();
    EXPECT_EQ(input.GetTouch(input.TouchCount() - 1).fingerId, 77) << "a place freed is taken again";
}

// Turning the mouse-as-touch setting off removes the touch but not the button: the same press
// still reads as a mouse edge.
TEST_F(InputFixture, PointerIsNoTouchWhenMouseAsTouchIsOff) {
    input.SetMouseAsTouch(false);
    input.PushMousePosition({10, 10});
    input.PushMouseButton(0, true);
    engine.RunFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
}

TEST_F(InputFixture, NamedButtonsAreHeldUntilReleased) {
    // Named buttons take a string rather than a key code, and one that has not been pushed reads
    // as not held.
    EXPECT_FALSE(engine::Input::GetButton("Brake"));
    input.PushButton("Brake", true);
    input.PushButton("Brake", true);  // a second device holding it too changes nothing
    engine.RunFrame();
    EXPECT_TRUE(engine::Input::GetButton("Brake"));
    EXPECT_FALSE(engine::Input::GetButton("Boost"));
    input.PushButton("Boost", false);  // releasing what is not held is ignored
    input.PushButton("Brake", false);
    // No frame runs between the release and this read, so the release of a named button shows at
    // once, unlike a key's. One release also ends the hold after two presses, because presses are
    // not counted.
    EXPECT_FALSE(engine::Input::GetButton("Brake"));
}

TEST_F(InputFixture, TouchOutsideTheListIsTheDefaultRecord) {
    input.PushTouch(5, {1, 2}, TouchPhase::Began);
    engine.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // With one touch present, the valid index is 0. The loop tries a negative index, the first one
    // past the end and one far beyond it.
    for (int index : {-1, 1, 99}) EXPECT_EQ(input.GetTouch(index), Touch{}) << index;
    // The default record is recognisable: its id of -1 matches none of the fingers used here, and
    // its phase is not that of an active touch.
    EXPECT_EQ(Touch{}.fingerId, -1);
    EXPECT_EQ(Touch{}.phase, TouchPhase::Canceled);
}

// ---------------------------------------------------------------------------------------------
// Keys: held, down and up as read in each frame.

struct KeyFrame {
    std::vector<InputEvent> push;
    // The three flags are what GetKey, GetKeyDown and GetKeyUp return after the frame. A press
    // sets held and down together; a release sets up with held already false.
    bool held;
    bool down;
    bool up;
};
struct KeyScenario {
    std::string name;
    std::vector<KeyFrame> frames;

    friend void PrintTo(const KeyScenario& value, std::ostream* out) { *out << value.name; }
};

// These two must stay above KEY_SCENARIOS: objects in one source file are initialised in order of
// definition, and the table copies them while it is being built.
const InputEvent SPACE_DOWN = KeyDown(KeyCode::Space);
const InputEvent SPACE_UP = KeyUp(KeyCode::Space);

// A key changes state at most once per frame, and further changes queue up. Down, up, down, up
// pushed together read as down, up, down, up over frames 0 to 3, with frame 4 idle. Queued changes
// keep their place: after a tap in frame 0, a press pushed before frame 1 waits behind the
// release, so frame 1 reads up and frame 2 reads down. Changes that alter nothing, such as a
// repeated press, take up no frame.
const std::vector<KeyScenario> KEY_SCENARIOS = {
    {"PressHoldRelease",
     {{{SPACE_DOWN}, true, true, false},
      {{}, true, false, false},
      {{SPACE_UP}, false, false, true},
      {{}, false, false, false}}},
    {"TapWithinOneFrameSpreadsOverTwo",
     {{{SPACE_DOWN, SPACE_UP}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
    {"RepeatedPressesAreIgnored",
     {{{SPACE_DOWN}, true, true, false},
      {{SPACE_DOWN, SPACE_DOWN}, true, false, false},
      {{SPACE_UP}, false, false, true}}},
    {"ReleaseAndPressWithinOneFrame",
     {{{SPACE_DOWN}, true, true, false},
      {{SPACE_UP, SPACE_DOWN}, false, false, true},
      {{}, true, true, false},
      {{}, true, false, false}}},
    {"DoubleTapWithinOneFrame",
     {{{SPACE_DOWN, SPACE_UP, SPACE_DOWN, SPACE_UP}, true, true, false},
      {{}, false, false, true},
      {{}, true, true, false},
      {{}, false, false, true},
      {{}, false, false, false}}},
    {"HeldBackChangesGoBeforeNewOnes",
     {{{SPACE_DOWN, SPACE_UP}, true, true, false}, {{SPACE_DOWN}, false, false, true}, {{}, true, true, false}}},
    {"StrayReleaseIsIgnored", {{{SPACE_UP}, false, false, false}, {{SPACE_DOWN}, true, true, false}}},
};

class KeyScenarioTest : public InputFixture, public ::testing::WithParamInterface<KeyScenario> {};

// Checks all three readings of Space in each row, so an edge that lasts a frame too long fails
// just as a missing one does.
TEST_P(KeyScenarioTest, ReadsTheExpectedEdgesEveryFrame) {
    const auto& frames = GetParam().frames;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        for (const InputEvent& event : frames[frame].push) input.Push(event);
        engine.RunFrame();
        EXPECT_EQ(input.GetKey(KeyCode::Space), frames[frame].held) << "frame " << frame;
        EXPECT_EQ(input.GetKeyDown(KeyCode::Space), frames[frame].down) << "frame " << frame;
        EXPECT_EQ(input.GetKeyUp(KeyCode::Space), frames[frame].up) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(InputSystem, KeyScenarioTest, ::testing::ValuesIn(KEY_SCENARIOS),
                         [](const auto& info) { return info.param.name; });

// Waiting is per key. The release of A has to wait for the second frame, yet the LeftShift press
// pushed after it is still delivered in the first.
TEST_F(InputFixture, AHeldBackKeyDoesNotHoldBackOthers) {
    input.PushKey(KeyCode::A, true);
    input.PushKey(KeyCode::A, false);
    input.PushKey(KeyCode::LeftShift, true);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::LeftShift));
    EXPECT_FALSE(input.GetKey(KeyCode::B));
    // This release is pushed a frame later than A's, but both arrive in the same frame, since A's
    // was held back and LeftShift has nothing queued.
    input.PushKey(KeyCode::LeftShift, false);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
}

// Buttons 3 and -1 lie outside the range the system tracks: pushing them has no effect and reading
// them gives false.
TEST_F(InputFixture, MouseButtonsHaveEdgesAndUnknownButtonsAreIgnored) {
    input.PushMouseButton(1, true);
    input.PushMouseButton(3, true);
    input.PushMouseButton(-1, true);
    input.PushMousePosition({640.5f, 12});
    engine.RunFrame();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(3));
    EXPECT_FALSE(input.GetMouseButton(-1));
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // value at its comma into two macro arguments.
    EXPECT_EQ(input.MousePosition(), (Vector2{640.5f, 12}));
    // Nothing new is pushed for this frame, which separates the two readings: the button stays
    // held while its down edge is gone.
    engine.RunFrame();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    input.PushMouseButton(1, false);
    engine.RunFrame();
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_TRUE(input.GetMouseButtonUp(1));
}

// Pointer moves keep their order relative to button changes. The release waits for the second
// frame, and the move to (90, 10) behind it waits as well, so the press reads at (10, 10) and the
// release at (90, 10). Were the move let through early, the press would appear in the wrong place.
TEST_F(InputFixture, PointerMovesWaitWithAHeldBackButton) {
    input.PushMousePosition({10, 10});
    input.PushMouseButton(0, true);
    input.PushMouseButton(0, false);
    input.PushMousePosition({90, 10});
    engine.RunFrame();
    EXPECT_EQ(input.MousePosition(), (Vector2{10, 10}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    engine.RunFrame();
    EXPECT_EQ(input.MousePosition(), (Vector2{90, 10}));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// Every callback of a frame, physics steps included, reads the same edge.
class KeyDownWatcher : public engine::Component {
public:
    std::vector<std::string> seen;  // "<frame> <callback>" whenever Space read as just pressed

    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    // Needs a running engine, because Current() is null without one. The frame number is recorded
    // so that a reading that leaks into a neighbouring frame shows up in the list.
    void Note(const char* callback) {
        if (InputSystem::Current()->GetKeyDown(KeyCode::Space))
            seen.push_back(std::to_string(engine::Time::FrameCount()) + " " + callback);
    }
};

TEST_F(InputFixture, ReadingsHoldForTheWholeFrame) {
    engine::Time::SetFixedDeltaTime(1.0f / 120.0f);  // two physics steps per frame
    auto& watcher = engine::GameObject::Create("Watcher").AddComponent<KeyDownWatcher>();
    // Runs one frame before the key goes down, so the press belongs to frame 2 and an edge seen
    // too early would be recorded as frame 1.
    engine.RunFrame();
    input.PushKey(KeyCode::Space, true);
    engine.RunFrame();
    // Space is still held in this third frame but is no longer newly pressed, so the watcher
    // should add nothing.
    engine.RunFrame();
    // FixedUpdate appears twice, once per physics step: the first step must not use up the edge
    // before the second step and the later callbacks read it.
    const std::vector<std::string> expected = {"2 FixedUpdate", "2 FixedUpdate", "2 Update", "2 LateUpdate"};
    EXPECT_EQ(watcher.seen, expected);
}

// ---------------------------------------------------------------------------------------------
// Scripted input.

InputScript MakeScript(std::vector<std::pair<int, InputEvent>> entries, int length = 0) {
    InputScript script;
    for (auto& [frame, event] : entries) script.Add(frame, event);
    // A length of 0 does not cut the script short; it then runs through its last event. A larger
    // length keeps it playing after the events are done.
    script.SetLength(length);
    return script;
}

TEST_F(InputFixture, ScriptPlaysEachEventOnItsFrameAndIgnoresLiveInput) {
    // Script frames count from the start of playback, so the entry for frame 0 takes effect in the
    // next RunFrame.
    input.PlayScript(MakeScript({{0, KeyDown(KeyCode::D)}, {2, Began(0, 1000, 300)}, {3, KeyUp(KeyCode::D)}}));
    EXPECT_TRUE(input.IsScriptPlaying());
    std::vector<std::string> frames;
    for (int frame = 0; frame < 4; ++frame) {
        input.PushKey(KeyCode::Escape, true);  // ignored while the script plays
        engine.RunFrame();
        // Packs the frame into three digits: D held, number of touches, Escape held. "110" means D
        // is down, one finger is down and the live Escape press was ignored.
        frames.push_back(std::to_string(input.GetKey(KeyCode::D)) + std::to_string(input.TouchCount()) +
                         std::to_string(input.GetKey(KeyCode::Escape)));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"100", "100", "110", "010"}));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
    EXPECT_TRUE(input.IsScriptFinished());
    // Frames 0 to 3 have been played, so the counter now stands one past the last of them.
    EXPECT_EQ(input.ScriptFrame(), 4);

    // The frame after: the finger the script left down lifts, and live input is back.
    input.PushKey(KeyCode::Escape, true);
    engine.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // The script has no lift for this finger, so its end supplies one and the touch closes with a
    // normal Ended phase.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    engine.RunFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, ScriptLastsItsLengthAndUntilHeldBackChangesAreDelivered) {
    // The sole event is on frame 0, yet the length of 3 keeps W held through frames 0, 1 and 2.
    input.PlayScript(MakeScript({{0, KeyDown(KeyCode::W)}}, 3));
    engine.RunFrames(3);
    EXPECT_TRUE(input.GetKey(KeyCode::W));
    EXPECT_TRUE(input.IsScriptFinished());
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));  // released after the script's end

    // Both events sit on frame 0 and no length is given, but the script takes two frames, because
    // W cannot go down and up in the same one.
    input.PlayScript(MakeScript({{0, KeyDown(KeyCode::W)}, {0, KeyUp(KeyCode::W)}}));
    engine.RunFrame();
    EXPECT_TRUE(input.IsScriptPlaying());  // the release waits for frame 1
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    EXPECT_TRUE(input.IsScriptFinished());
}

// Starting a script clears the live state silently: the held Space gives no up edge and the touch
// disappears without an Ended phase. This differs from the end of a script, which does report
// releases.
TEST_F(InputFixture, ScriptStartsFromIdleInput) {
    input.PushKey(KeyCode::Space, true);
    input.PushTouch(0, {5, 5}, TouchPhase::Began);
    engine.RunFrame();
    input.PushKey(KeyCode::A, true);  // not yet delivered: dropped
    // There are no events, but a length of 2 keeps the script playing during the frame checked
    // below.
    input.PlayScript(MakeScript({}, 2));
    engine.RunFrame();
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::A));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, StopScriptReleasesWhatItHeld) {
    // The release on frame 50 is not reached, so the up edge seen later comes from StopScript and
    // not from the script's own events.
    input.PlayScript(MakeScript({{0, KeyDown(KeyCode::LeftArrow)}, {0, Press()}, {50, KeyUp(KeyCode::LeftArrow)}}));
    engine.RunFrames(2);
    ASSERT_TRUE(input.GetKey(KeyCode::LeftArrow));
    input.StopScript();
    // The script counts as finished immediately, while the releases it causes are read in the
    // following frame.
    EXPECT_TRUE(input.IsScriptFinished());
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftArrow));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The scripted left button press also acted as a pointer touch, so stopping ends that touch
    // along with the button.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

// With neither events nor a length there is nothing to play, so live input pushed right afterwards
// is not blocked.
TEST_F(InputFixture, EmptyScriptIsFinishedAtOnce) {
    input.PlayScript(InputScript{});
    EXPECT_TRUE(input.IsScriptFinished());
    input.PushKey(KeyCode::Q, true);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Q));
}

TEST_F(InputFixture, ScriptPositionsScaleToTheScreen) {
    engine::Screen::SetSize(640, 360);
    InputScript script = MakeScript({{0, Began(0, 1000, 300)}, {0, MouseAt(1280, 720)}});
    // Declares the size the positions were written for. On a 640 by 360 screen both axes halve:
    // (1000, 300) becomes (500, 150), and the mouse at (1280, 720) becomes (640, 360).
    script.SetScreen(1280, 720);
    input.PlayScript(script);
    engine.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{500, 150}));
    EXPECT_EQ(input.MousePosition(), (Vector2{640, 360}));
}

TEST_F(InputFixture, ScriptWithoutScreenPlaysUnscaled) {
    engine::Screen::SetSize(640, 360);
    input.PlayScript(MakeScript({{0, Began(0, 1000, 300)}}));
    engine.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // Without a declared size the position passes through unchanged, and it is not clamped either:
    // x = 1000 lies beyond the 640-wide screen.
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{1000, 300}));
}

// A plain TEST rather than TEST_F, because the fixture brings a running engine with it.
TEST(InputSystemWithoutEngine, IsNotThere) {
    EXPECT_EQ(InputSystem::Current(), nullptr);
}

}  // namespace
