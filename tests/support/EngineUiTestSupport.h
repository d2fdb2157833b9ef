// A headless engine with an interface canvas, a recorder of pointer events and handler calls, and
// touch and mouse helpers, shared by the interface tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

// Where recorders write; set by UiTest for the length of a test.
extern std::vector<std::string>* transcript;

// Writes "<label>.<Event>" for every pointer event it gets and "<label>.<Method>[=value]" for its
// methods, which are registered to be called by name (button and slider handlers in scenes).
class UiRecorder : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler,
                   public engine::PointerClickHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
public:
    std::string label;

    void OnPointerDown(const engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("Up"); }
    void OnPointerEnter(const engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const engine::PointerEventData&) override { Note("Exit"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const engine::PointerEventData&) override { Note("EndDrag"); }

    void Clicked() { Note("Clicked"); }
    void TakeFloat(float value);
    void TakeInt(int value) { Note("TakeInt=" + std::to_string(value)); }
    void TakeText(std::string value) { Note("TakeText=" + value); }

    void Note(const std::string& entry) {
        if (transcript != nullptr) transcript->push_back(label + "." + entry);
    }
};

// Only a click handler: presses climb past it to a down handler above, or stop at it.
class ClickOnly : public engine::Component, public engine::PointerClickHandler {
public:
    std::string label;
    void OnPointerClick(const engine::PointerEventData&) override {
        if (transcript != nullptr) transcript->push_back(label + ".Click");
    }
};

// A hit-test filter with a switch.
class SwitchFilter : public engine::Component, public engine::RaycastFilter {
public:
    bool accept = true;
    bool IsRaycastLocationValid(engine::Vector2 /*screenPoint*/) override { return accept; }
};

// The screen is 1280 x 720 and the canvas's reference resolution the same, so canvas units are
// screen pixels and elements placed with Place() sit exactly at the screen rectangle given.
class UiTest : public ::testing::Test {
protected:
    UiTest() : UiTest(engine::EngineSettings{.headless = true}) {}
    explicit UiTest(engine::EngineSettings settings) : engine(std::move(settings)) {}

    void SetUp() override { transcript = &log; }
    void TearDown() override { transcript = nullptr; }

    engine::Canvas& MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
        engine::GameObject& object = engine::GameObject::Create(std::move(name));
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.referenceResolution = {1280.0f, 720.0f};
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // An element with a RectTransform covering `screen` (its parent must cover the whole canvas, or
    // `screen` is taken relative to the parent's bottom-left corner) and a white Image.
    engine::GameObject& MakeElement(std::string name, engine::GameObject& parent, engine::Rect screen,
                                    bool withImage = true) {
        engine::GameObject& object = engine::GameObject::Create(std::move(name));
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        Place(object.AddComponent<engine::RectTransform>(), screen);
        if (withImage) object.AddComponent<engine::Image>();
        return object;
    }

    static void Place(engine::RectTransform& rect, engine::Rect area) {
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {0.0f, 0.0f};
        rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {area.x, area.y};
        rect.sizeDelta = {area.width, area.height};
    }

    UiRecorder& Record(engine::GameObject& object, std::string label) {
        auto& recorder = object.AddComponent<UiRecorder>();
        recorder.label = std::move(label);
        return recorder;
    }

    // One frame each: the finger lands, moves, lifts.
    void TouchDown(engine::Vector2 at, int finger = 0) { Push(finger, at, engine::TouchPhase::Began); }
    void TouchMove(engine::Vector2 to, int finger = 0) { Push(finger, to, engine::TouchPhase::Moved); }
    void TouchUp(engine::Vector2 at, int finger = 0) { Push(finger, at, engine::TouchPhase::Ended); }
    void Tap(engine::Vector2 at, int finger = 0) {
        TouchDown(at, finger);
        TouchUp(at, finger);
    }
    void MouseTo(engine::Vector2 to) {
        input.PushMousePosition(to);
        engine.RunFrame();
    }
    void Key(engine::KeyCode key) {
        input.PushKey(key, true);
        input.PushKey(key, false);
        engine.RunFrames(2);
    }

    [[nodiscard]] int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // The transcript entries that start with `prefix`, in order.
    [[nodiscard]] std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0) result.push_back(entry);
        return result;
    }

    engine::Engine engine;
    engine::InputSystem& input = *engine::InputSystem::Current();
    engine::UiSystem& ui = *engine::UiSystem::Current();
    std::vector<std::string> log;

private:
    void Push(int finger, engine::Vector2 at, engine::TouchPhase phase) {
        input.PushTouch(finger, at, phase);
        engine.RunFrame();
    }
};

// Every edge of `actual` within `tolerance` of `expected`.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A canvas laid out for the game's reference resolution (2960 x 1440, width and height matched
// half and half), on a screen the test may resize: it is set back to the default afterwards.
class ScaledCanvasTest : public UiTest {
protected:
    ScaledCanvasTest() {
        canvas.referenceResolution = {2960.0f, 1440.0f};
        canvas.matchWidthOrHeight = 0.5f;
    }
    void TearDown() override {
        engine::Screen::ResetToDefault();
        UiTest::TearDown();
    }

    engine::RectTransform& AddElement(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object.AddComponent<engine::RectTransform>();
    }

    engine::Canvas& canvas = MakeCanvas();
};

}  // namespace ui_test
