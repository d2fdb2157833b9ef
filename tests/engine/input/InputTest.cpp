#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "src/debug/LogCapture.h"
#include "support/InputTestSupport.h"

namespace {

using engine::Cursor;
using engine::CursorLockMode;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using input_test::InputFixture;

TEST(InputWithoutEngine, EverythingReadsIdle) {
    // A precondition, hence ASSERT: if an engine were alive, the idle readings below would prove
    // nothing about running without one.
    ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0), engine::Touch{});
    for (KeyCode key : {KeyCode::Space, KeyCode::Escape, KeyCode::A}) {
        EXPECT_FALSE(Input::GetKey(key));
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_FALSE(Input::GetKeyUp(key));
    }
    EXPECT_EQ(Input::GetAxis(Input::HORIZONTAL), 0.0f);
    EXPECT_EQ(Input::GetAxis(Input::VERTICAL), 0.0f);
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_EQ(Input::MousePosition(), Vector2::Zero());
    for (int button = 0; button < 3; ++button) {
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButtonUp(button));
    }
    // Both setters are accepted without an engine but change nothing, so the cursor still reads
    // visible and unlocked afterwards.
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Confined);
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
}

// Events go in through the fixture's input object and are read back through the static calls,
// which shows that both reach the same system.
TEST_F(InputFixture, FacadeReadsTheRunningEnginesInput) {
    input.PushTouch(2, {900, 100}, TouchPhase::Began);
    input.PushKey(KeyCode::T, true);
    input.PushMouseButton(2, true);
    input.PushMousePosition({3, 4});
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{900, 100}));
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_EQ(Input::MousePosition(), (Vector2{3, 4}));
    input.PushKey(KeyCode::T, false);
    // In this second frame T is released while button 2 is left alone, so the button still reads
    // held but has lost its down edge.
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
}

struct AxisCase {
    std::string name;
    // Pressed together before the first frame and released together before the last one.
    std::vector<KeyCode> held;
    float horizontal;
    float vertical;

    friend void PrintTo(const AxisCase& value, std::ostream* out) { *out << value.name; }
};

// An arrow key and its letter drive the same side, and each side counts once: RightArrow with D
// gives 1, not 2. Opposite sides add up to zero, so LeftArrow with D gives -1 + 1 = 0. The axes
// are independent and a diagonal is not normalised: W with D reads (1, 1).
const std::vector<AxisCase> AXIS_CASES = {
    {"Idle", {}, 0, 0},
    {"RightArrow", {KeyCode::RightArrow}, 1, 0},
    {"D", {KeyCode::D}, 1, 0},
    {"LeftArrow", {KeyCode::LeftArrow}, -1, 0},
    {"A", {KeyCode::A}, -1, 0},
    {"UpArrow", {KeyCode::UpArrow}, 0, 1},
    {"W", {KeyCode::W}, 0, 1},
    {"DownArrow", {KeyCode::DownArrow}, 0, -1},
    {"S", {KeyCode::S}, 0, -1},
    {"Diagonal", {KeyCode::W, KeyCode::D}, 1, 1},
    {"OppositeKeysCancel", {KeyCode::LeftArrow, KeyCode::D}, 0, 0},
    {"ArrowAndLetterOfOneSide", {KeyCode::RightArrow, KeyCode::D, KeyCode::S}, 1, -1},
    {"OtherKeysDoNotCount", {KeyCode::Space, KeyCode::Q, KeyCode::E}, 0, 0},
};

class AxisTest : public InputFixture, public ::testing::WithParamInterface<AxisCase> {};

// Runs each case through press, hold and release. Exact float comparison works here because the
// axes take just the values -1, 0 and 1.
TEST_P(AxisTest, ReadsTheHeldKeys) {
    for (KeyCode key : GetParam().held) input.PushKey(key, true);
    engine.RunFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
    // Raw values: held keys read the same a frame later, and letting go drops the axis at once.
    engine.RunFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
    for (KeyCode key : GetParam().held) input.PushKey(key, false);
    engine.RunFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Input, AxisTest, ::testing::ValuesIn(AXIS_CASES),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputFixture, UnknownAxisReadsZeroAndWarnsOnce) {
    // Forgets which one-time warnings were already given, so that an earlier warning about the
    // same axis in this process cannot suppress the ones counted here.
    engine::Log::ForgetOnceKeys();
    engine::LogCapture log;
    // Holding a key that moves the real axis shows that the zero comes from the unknown name and
    // not from idle input.
    input.PushKey(KeyCode::RightArrow, true);
    engine.RunFrame();
    EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f);  // names are case-sensitive
    EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // Two reads of this name give one warning, and the other name still gets its own: the
    // once-only rule applies per axis name.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "INPUT: unknown axis 'horizontal'"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "INPUT: unknown axis 'Mouse X'"), 1u);
}

TEST_F(InputFixture, BackPressedOnlyInTheFrameEscapeGoesDown) {
    std::vector<bool> pressed;
    input.PushKey(KeyCode::Return, true);
    engine.RunFrame();
    pressed.push_back(Input::BackPressed());
    input.PushKey(KeyCode::Escape, true);
    engine.RunFrame();
    pressed.push_back(Input::BackPressed());
    engine.RunFrame();
    pressed.push_back(Input::BackPressed());
    input.PushKey(KeyCode::Escape, false);
    engine.RunFrame();
    pressed.push_back(Input::BackPressed());
    input.PushKey(KeyCode::Escape, true);
    engine.RunFrame();
    pressed.push_back(Input::BackPressed());
    EXPECT_EQ(pressed, (std::vector<bool>{false, true, false, false, true}));
}
}  // namespace
