#include "engine/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "support/InputTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

using engine::InputEvent;
using engine::InputRecorder;
using engine::InputScript;
using engine::InputSystem;
using engine::KeyCode;
using engine::KeyEvent;
using engine::MouseButtonEvent;
using engine::MousePositionEvent;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::Vector2;
using input_test::Snapshot;

// A made-up player: fingers landing, sliding and lifting (taps and reused ids within one frame
// included), keys pressed, repeated and tapped, and the mouse standing in for a finger, all at
// fractional pixel positions.
class SyntheticPlayer {
public:
    // Every choice is drawn from this one generator, so adding, removing or reordering a draw
    // anywhere in the class changes the session that follows.
    explicit SyntheticPlayer(std::uint64_t seed) : random_(seed) {}

    // Returns one frame's events, fingers first, then keys, then the mouse. What is down carries
    // over between calls, so each frame continues from the state the last one left.
    std::vector<InputEvent> NextFrame() {
        std::vector<InputEvent> events;
        for (std::size_t finger = 0; finger < fingerDown_.size(); ++finger) Finger(static_cast<int>(finger), events);
        for (KeyCode key : KEYS) Key(key, events);
        Mouse(events);
        return events;
    }

private:
    static constexpr std::array<KeyCode, 6> KEYS = {KeyCode::Space,      KeyCode::Escape, KeyCode::A,
                                                    KeyCode::RightArrow, KeyCode::W,      KeyCode::LeftShift};

    bool Chance(float probability) { return random_.Value() < probability; }
    Vector2 Somewhere() { return {random_.Range(0.0f, 1280.0f), random_.Range(0.0f, 720.0f)}; }

    // A lifted finger may land, and possibly lift again at once. A finger already down may slide,
    // then lift, then land once more under the same id.
    void Finger(int id, std::vector<InputEvent>& events) {
        auto push = [&](TouchPhase phase, Vector2 position) {
            events.push_back(TouchEvent{.fingerId = id, .position = position, .phase = phase});
        };
        // References into the member arrays, so the assignments below carry over to the next
        // frame.
        auto& down = fingerDown_[static_cast<std::size_t>(id)];
        auto& at = fingerAt_[static_cast<std::size_t>(id)];
        if (!down) {
            if (!Chance(0.06f)) return;
            at = Somewhere();
            push(TouchPhase::Began, at);
            down = true;
            if (Chance(0.2f)) {  // a tap within the frame
                push(TouchPhase::Ended, at);
                down = false;
            }
            // A finger that landed in this frame does not also slide; moves start with the next
            // call.
            return;
        }
        // About half the time there is no move and the finger rests. Otherwise one to three moves
        // fall into the same frame, so the recorder has to keep several events for one finger.
        const int moves = Chance(0.5f) ? random_.Range(1, 3) : 0;
        for (int i = 0; i < moves; ++i) {
            // Steps add up from the last position and are not clamped, so a finger can slide
            // beyond the area it landed in.
            at += Vector2{random_.Range(-20.0f, 20.0f), random_.Range(-20.0f, 20.0f)};
            push(TouchPhase::Moved, at);
        }
        if (Chance(0.08f)) {
            push(Chance(0.8f) ? TouchPhase::Ended : TouchPhase::Canceled, at);
            down = false;
            if (Chance(0.3f)) {  // the id lands again at once
                at = Somewhere();
                push(TouchPhase::Began, at);
                down = true;
            }
        }
    }

    // Flips the key one to three times. From released, 2 changes give down, up and end released; 3
    // give down, up, down and end held.
    void Key(KeyCode key, std::vector<InputEvent>& events) {
        if (!Chance(0.07f)) return;
        const int changes = random_.Range(1, 3);  // 2 and 3: released and pressed within the frame
        auto& held = keyHeld_[static_cast<std::size_t>(key)];
        for (int i = 0; i < changes; ++i) {
            // Sends the state the key already has, so it must not count as a change when recorded
            // or replayed.
            if (Chance(0.1f)) events.push_back(KeyEvent{.key = key, .down = held});  // repeat or stray
            held = !held;
            events.push_back(KeyEvent{.key = key, .down = held});
        }
    }

    // Position and buttons vary independently. A second position may follow a button event, so the
    // order of the two kinds within a frame matters.
    void Mouse(std::vector<InputEvent>& events) {
        if (Chance(0.3f)) events.push_back(MousePositionEvent{.position = Somewhere()});
        for (int button = 0; button < 2; ++button) {
            if (!Chance(0.05f)) continue;
            buttonHeld_[static_cast<std::size_t>(button)] = !buttonHeld_[static_cast<std::size_t>(button)];
            events.push_back(MouseButtonEvent{.button = button, .down = buttonHeld_[static_cast<std::size_t>(button)]});
            if (Chance(0.3f)) events.push_back(MousePositionEvent{.position = Somewhere()});
        }
    }

    engine::Random random_;
    // The size of this array sets the number of fingers in NextFrame; fingerAt_ is indexed by the
    // same ids and must be as long.
    std::array<bool, 3> fingerDown_{};
    // Last position of each finger, used only while it is down; landing overwrites it.
    std::array<Vector2, 3> fingerAt_{};
    std::array<bool, engine::KEY_CODE_COUNT> keyHeld_{};
    // One entry per button; the loop in Mouse runs over the same two.
    std::array<bool, 2> buttonHeld_{};
};

// Supplies a scratch folder, which only the replay test writes to.
class InputRecorderTest : public ::testing::Test {
protected:
    vexmoor::testsupport::ScratchFolder folder{"input-recorder"};
};

TEST_F(InputRecorderTest, ReplayReadsTheSameInEveryFrame) {
    constexpr int FRAMES = 600;
    const auto file = folder / "session.json";
    std::vector<Snapshot> original;
    {
        // Lives only inside this block, so that InputSystem::Current() further down finds the
        // replaying engine and not this one.
        engine::Engine engine{{.headless = true}};
        InputSystem& input = *InputSystem::Current();
        InputRecorder recorder;
        // Started before the first push, so frame 0 of the recording is also entry 0 of the
        // snapshots.
        recorder.Start(input);
        SyntheticPlayer player(20240611);
        for (int frame = 0; frame < FRAMES; ++frame) {
            for (const InputEvent& event : player.NextFrame()) input.Push(event);
            engine.RunFrame();
            original.push_back(input_test::Take(input));
        }
        EXPECT_EQ(recorder.FrameCount(), FRAMES);
        EXPECT_EQ(recorder.Script().Length(), FRAMES);
        std::string error;
        ASSERT_TRUE(recorder.Save(file, &error)) << error;
    }

    // The session must have exercised what the replay is meant to reproduce.
    int twoFingers = 0, pointerTouches = 0, heldBackTaps = 0, keyEdges = 0;
    for (std::size_t frame = 0; frame < original.size(); ++frame) {
        const Snapshot& snapshot = original[frame];
        twoFingers += snapshot.touches.size() >= 2 ? 1 : 0;
        for (const auto& touch : snapshot.touches) {
            pointerTouches += touch.fingerId == 0 && snapshot.buttons[0] ? 1 : 0;
            // A lift pushed in the same frame as the landing is held back to the next one, where
            // it reads as ended without any movement.
            heldBackTaps += touch.phase == TouchPhase::Ended && touch.deltaPosition == Vector2::Zero() ? 1 : 0;
        }
        for (std::size_t k = 0; k < engine::KEY_CODE_COUNT; ++k) keyEdges += snapshot.down[k] ? 1 : 0;
    }
    // A quiet session would replay correctly without proving much. The counts follow from the seed
    // and the player's chances, so a change to either can move them.
    EXPECT_GT(twoFingers, 10);
    EXPECT_GT(pointerTouches, 10);
    EXPECT_GT(heldBackTaps, 3);
    EXPECT_GT(keyEdges, 50);

    // Going through the file rather than recorder.Script() also puts the written numbers to the
    // test.
    const auto load = InputScript::Load(file);
    ASSERT_TRUE(load) << load.error;
    engine::Engine engine{{.headless = true}};
    InputSystem& input = *InputSystem::Current();
    // Set before the first RunFrame, so script frame 0 lines up with original[0].
    input.PlayScript(*load.script);
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Escape is also one of the player's keys and part of the snapshot, so live input leaking
        // through would break the comparison.
        input.Push(KeyEvent{.key = KeyCode::Escape, .down = frame % 2 == 0});  // live input, ignored
        engine.RunFrame();
        // Stops at the first difference, since later frames build on the same state and would only
        // repeat the failure.
        ASSERT_EQ(input_test::Take(input), original[static_cast<std::size_t>(frame)]) << "frame " << frame;
    }
}

TEST_F(InputRecorderTest, RecordingAPlayingScriptGivesItBack) {
    InputScript script;
    // The recorder notes the engine's own screen size, so the script must name the same one to
    // compare equal.
    script.SetScreen(1280, 720);
    script.Add(0, TouchEvent{.fingerId = 0, .position = {1000, 300}, .phase = TouchPhase::Began});
    // Shares frame 0 with the landing; the recording must keep both events instead of only the
    // final position.
    script.Add(0, TouchEvent{.fingerId = 0, .position = {1001, 300}, .phase = TouchPhase::Moved});
    script.Add(2, KeyEvent{.key = KeyCode::Space, .down = true});
    script.Add(2, KeyEvent{.key = KeyCode::Space, .down = false});
    script.Add(5, TouchEvent{.fingerId = 0, .position = {990.5f, 301}, .phase = TouchPhase::Ended});
    // The last event is on frame 5, which alone would give a length of 6. The two quiet frames
    // after it have to be recorded as well.
    script.SetLength(8);

    engine::Engine engine{{.headless = true}};
    InputSystem& input = *InputSystem::Current();
    InputRecorder recorder;
    recorder.Start(input);
    input.PlayScript(script);
    engine.RunFrames(script.Length());
    recorder.Stop();
    EXPECT_EQ(recorder.Script(), script);
}

TEST_F(InputRecorderTest, InputHeldAtTheStartIsWrittenOnFrameZero) {
    engine::Engine engine{{.headless = true}};
    InputSystem& input = *InputSystem::Current();
    input.PushKey(KeyCode::Space, true);
    input.PushMousePosition({12, 34});
    input.PushTouch(3, {700, 20}, TouchPhase::Began);
    input.PushTouch(3, {700, 20}, TouchPhase::Ended);  // held back: lifts in the recording's first frame
    // Turns the pushed events into held state, so the recorder finds them already in effect when
    // it starts.
    engine.RunFrame();
    input.PushKey(KeyCode::A, true);  // pushed before the recording starts, delivered in its first frame

    InputRecorder recorder;
    recorder.Start(input);
    engine.RunFrames(2);
    // State held at the start comes first, as mouse, key and touch. The events delivered in the
    // first frame follow, with the held-back lift ahead of the newly pushed A.
    const std::vector<InputScript::Entry> expected = {
        {0, MousePositionEvent{.position = {12, 34}}},
        {0, KeyEvent{.key = KeyCode::Space, .down = true}},
        {0, TouchEvent{.fingerId = 3, .position = {700, 20}, .phase = TouchPhase::Began}},
        {0, TouchEvent{.fingerId = 3, .position = {700, 20}, .phase = TouchPhase::Ended}},
        {0, KeyEvent{.key = KeyCode::A, .down = true}},
    };
    EXPECT_EQ(recorder.Script().Entries(), expected);
    // Every event is on frame 0, so the length of 2 comes from the frames run and not from the
    // entries.
    EXPECT_EQ(recorder.Script().Length(), 2);
    EXPECT_EQ(recorder.Script().ScreenWidth(), 1280);
    EXPECT_EQ(recorder.Script().ScreenHeight(), 720);
}

TEST_F(InputRecorderTest, StartingAgainOrAnotherRecorderBeginsAFreshRecording) {
    engine::Engine engine{{.headless = true}};
    InputSystem& input = *InputSystem::Current();
    InputRecorder first;
    // Without an argument, Start picks up the input of the running engine.
    ASSERT_TRUE(first.Start());
    input.PushKey(KeyCode::B, true);
    engine.RunFrame();
    // Discards the frame recorded above: the count below is 1, where continuing would give 2.
    first.Start(input);
    engine.RunFrame();
    EXPECT_EQ(first.FrameCount(), 1);

    InputRecorder second;
    // Takes the input over from the first recorder, which stops but keeps the frame it had.
    second.Start(input);
    EXPECT_FALSE(first.IsRecording());
    input.PushKey(KeyCode::B, false);
    engine.RunFrame();
    EXPECT_EQ(first.FrameCount(), 1);
    EXPECT_EQ(second.FrameCount(), 1);
    EXPECT_EQ(second.Script().Entries().size(), 2u);  // B held at its start, then released
}

TEST_F(InputRecorderTest, StopsWhenTheEngineGoes) {
    // Declared outside the engine's block so that it outlives the input system it records.
    InputRecorder recorder;
    EXPECT_FALSE(recorder.Start());  // no engine yet
    EXPECT_FALSE(recorder.IsRecording());
    {
        engine::Engine engine{{.headless = true}};
        ASSERT_TRUE(recorder.Start());
        InputSystem::Current()->PushKey(KeyCode::Z, true);
        engine.RunFrames(3);
        EXPECT_TRUE(recorder.IsRecording());
    }
    EXPECT_FALSE(recorder.IsRecording());
    // The engine's end stops the recording but leaves its frames and its one key event readable.
    EXPECT_EQ(recorder.FrameCount(), 3);
    EXPECT_EQ(recorder.Script().Entries().size(), 1u);
    // Stopping once more, with the engine gone, only has to return.
    recorder.Stop();
}

}  // namespace
