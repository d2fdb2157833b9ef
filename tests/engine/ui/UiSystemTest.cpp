#include "engine/ui/UiSystem.h"
#include "src/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "src/debug/LogCapture.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Events = std::vector<std::string>;

// Two overlapping panels on one canvas: A (drawn first) and B above it; they overlap on
// x 150..200.
class PointerRoutingTest : public ui_test::UiTest {
protected:
    PointerRoutingTest() {
        Record(a, "A");
        Record(b, "B");
    }

    engine::Canvas& canvas = MakeCanvas();
    GameObject& a = MakeElement("A", canvas.Owner(), {100, 100, 100, 100});
    GameObject& b = MakeElement("B", canvas.Owner(), {150, 100, 100, 100});
    static constexpr Vector2 ONLY_A{120, 150};
    static constexpr Vector2 OVERLAP{175, 150};
    static constexpr Vector2 ONLY_B{230, 150};
    static constexpr Vector2 NOTHING{600, 600};
};

TEST_F(PointerRoutingTest, ATapSendsEnterDownUpClickExitToTheTargetOnly) {
    Tap(ONLY_A);
    EXPECT_EQ(log, (Events{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(PointerRoutingTest, TheTopMostTargetTakesThePointer) {
    Tap(OVERLAP);
    EXPECT_EQ(Only("A."), Events{});
    EXPECT_EQ(Count("B.Click"), 1);
    EXPECT_EQ(ui.RaycastAll(OVERLAP), (std::vector<GameObject*>{&b, &a}));
    EXPECT_EQ(ui.Raycast(NOTHING), nullptr);

    // Moving B before A in child order puts A on top.
    b.GetTransform().SetSiblingIndex(0);
    log.clear();
    Tap(OVERLAP);
    EXPECT_EQ(Count("A.Click"), 1);
    EXPECT_EQ(Only("B."), Events{});
}

TEST_F(PointerRoutingTest, CanvasSortingOrderComesBeforeCreationOrder) {
    engine::Canvas& low = MakeCanvas("Low", -1);  // created later, drawn first
    GameObject& under = MakeElement("Under", low.Owner(), {0, 0, 1280, 720});
    Record(under, "Under");
    engine::Canvas& high = MakeCanvas("High", 5);
    GameObject& over = MakeElement("Over", high.Owner(), {0, 0, 10, 10});
    Record(over, "Over");

    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&low, &canvas, &high}));
    EXPECT_EQ(ui.Raycast(ONLY_A), &a);
    EXPECT_EQ(ui.Raycast(NOTHING), &under);
    EXPECT_EQ(ui.Raycast({5, 5}), &over);
    high.sortingOrder = -2;
    EXPECT_EQ(ui.Raycast({5, 5}), &under);
}

TEST_F(PointerRoutingTest, AFilterThatRefusesTheHitPassesItToTheTargetBelow) {
    auto& filter = b.AddComponent<ui_test::SwitchFilter>();
    filter.accept = false;
    Tap(OVERLAP);
    EXPECT_EQ(Count("A.Click"), 1);
    EXPECT_EQ(Only("B."), Events{});
    EXPECT_EQ(ui.Raycast(ONLY_B), nullptr);

    // A filter above the target (here on the canvas) has its say too; a disabled one has none.
    filter.accept = true;
    auto& canvasFilter = canvas.Owner().AddComponent<ui_test::SwitchFilter>();
    canvasFilter.accept = false;
    EXPECT_EQ(ui.Raycast(OVERLAP), nullptr);
    canvasFilter.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(OVERLAP), &b);
}

TEST_F(PointerRoutingTest, WhatIsNotARaycastTargetLetsThePointerThrough) {
    struct Case {
        const char* name;
        void (*hide)(GameObject& b);
    };
    const std::vector<Case> cases = {
        {"raycastTarget off", [](GameObject& o) { o.GetComponent<engine::Image>()->raycastTarget = false; }},
        {"image disabled", [](GameObject& o) { o.GetComponent<engine::Image>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& o) { o.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& top = MakeElement(std::string("Top ") + c.name, canvas.Owner(), {150, 100, 100, 100});
        ASSERT_EQ(ui.Raycast(OVERLAP), &top);
        c.hide(top);
        EXPECT_EQ(ui.Raycast(OVERLAP), &b);
    }
    // The whole canvas switched off takes its elements with it.
    canvas.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(OVERLAP), nullptr);
}

TEST_F(PointerRoutingTest, AFingerMovingAcrossTargetsEntersAndLeavesThem) {
    TouchDown(ONLY_A);
    TouchMove(OVERLAP);  // B is on top there
    TouchMove(ONLY_B);
    TouchMove(NOTHING);
    TouchMove(ONLY_B);
    TouchUp(ONLY_B);
    // A keeps the press, and the drag (it has a drag handler), wherever the finger goes; the
    // release over B is no click on A.
    EXPECT_EQ(log, (Events{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.BeginDrag", "A.Drag", "A.Drag", "B.Exit",
                           "A.Drag", "B.Enter", "A.Drag", "A.Up", "A.EndDrag", "B.Exit"}));
}

TEST_F(PointerRoutingTest, TheMouseHoversWithoutPressing) {
    MouseTo(ONLY_A);
    MouseTo(ONLY_A + Vector2{5, 0});
    MouseTo(ONLY_B);
    MouseTo(NOTHING);
    EXPECT_EQ(log, (Events{"A.Enter", "A.Exit", "B.Enter", "B.Exit"}));

    // Its left button presses and clicks; the finger it stands in for is not counted again.
    log.clear();
    MouseTo(ONLY_B);
    input.PushMouseButton(0, true);
    engine.RunFrame();
    input.PushMouseButton(0, false);
    engine.RunFrame();
    EXPECT_EQ(log, (Events{"B.Enter", "B.Down", "B.Up", "B.Click"}));
    EXPECT_TRUE(ui.IsPointerOverUi(engine::PointerEventData::MOUSE_POINTER_ID));
}

TEST_F(PointerRoutingTest, EnterAndExitFollowTheHierarchy) {
    GameObject& child = MakeElement("Child", a, {10, 10, 20, 20});  // at 110..130 on screen
    Record(child, "Child");
    MouseTo({120, 120});
    MouseTo({180, 110});  // where B lies over A
    MouseTo({160, 190});
    log.clear();
    MouseTo({120, 120});
    MouseTo({140, 120});  // off the child, still on its parent
    EXPECT_EQ(log, (Events{"B.Exit", "Child.Enter", "A.Enter", "Child.Exit"}));
}

TEST_F(PointerRoutingTest, PressesClimbToTheNearestHandler) {
    // A label without handlers on top of B: the press goes up to B.
    GameObject& label = MakeElement("Label", b, {10, 10, 50, 50});
    label.GetComponent<engine::Image>()->SetEnabled(false);
    label.AddComponent<engine::Text>().text = "Go";
    Tap({170, 120});
    EXPECT_EQ(log, (Events{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));

    // A click-only handler takes the click when nothing above it takes the press...
    log.clear();
    GameObject& loose = MakeElement("Loose", canvas.Owner(), {500, 500, 50, 50});
    loose.AddComponent<ui_test::ClickOnly>().label = "Loose";
    Tap({520, 520});
    EXPECT_EQ(log, (Events{"Loose.Click"}));

    // ...but under a down handler the press belongs to that handler, and the click is lost.
    log.clear();
    GameObject& nested = MakeElement("Nested", b, {60, 60, 20, 20});
    nested.AddComponent<ui_test::ClickOnly>().label = "Nested";
    Tap({215, 165});
    EXPECT_EQ(log, (Events{"B.Enter", "B.Down", "B.Up", "B.Exit"}));
}

TEST_F(PointerRoutingTest, ReleasingElsewhereIsNoClick) {
    TouchDown(ONLY_A);
    TouchUp(NOTHING);
    EXPECT_EQ(Count("A.Up"), 1);
    EXPECT_EQ(Count("A.Click"), 0);
}

TEST_F(PointerRoutingTest, EachFingerIsItsOwnPointer) {
    TouchDown(ONLY_A, 0);
    TouchDown(ONLY_B, 1);
    const engine::PointerEventData* first = ui.Pointer(0);
    const engine::PointerEventData* second = ui.Pointer(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->pointerPress.Get(), &a);
    EXPECT_EQ(second->pointerPress.Get(), &b);
    EXPECT_EQ(second->pressPosition, ONLY_B);
    EXPECT_TRUE(ui.IsPointerOverUi());
    EXPECT_TRUE(ui.IsPointerOverUi(1));
    EXPECT_FALSE(ui.IsPointerOverUi(7));
    TouchUp(ONLY_A, 0);
    TouchUp(ONLY_B, 1);
    EXPECT_EQ(Count("A.Click"), 1);
    EXPECT_EQ(Count("B.Click"), 1);
    engine.RunFrame();
    EXPECT_EQ(ui.Pointer(0), nullptr);
    EXPECT_EQ(ui.Pointer(1), nullptr);

    TouchDown(NOTHING, 2);
    EXPECT_FALSE(ui.IsPointerOverUi());
}

TEST_F(PointerRoutingTest, MasksClipHitsToTheirRectangle) {
    // A list window over A's left half, its content reaching past it.
    GameObject& window = MakeElement("Window", canvas.Owner(), {100, 300, 100, 100}, false);
    window.AddComponent<engine::RectMask>();
    GameObject& content = MakeElement("Content", window, {0, 0, 300, 100});
    EXPECT_EQ(ui.Raycast({150, 350}), &content);
    EXPECT_EQ(ui.Raycast({250, 350}), nullptr);  // drawn outside the window: clipped
    window.GetComponent<engine::RectMask>()->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({250, 350}), &content);
}

// A scrolling area P with a button on it: a drag that starts on the button goes to the area.
class DragTest : public ui_test::UiTest {
protected:
    DragTest() {
        Record(area, "P");
        button.onClick.Add(Record(GameObject::Create("Clicks"), "Button"), "Clicked");
    }

    engine::Canvas& canvas = MakeCanvas();
    GameObject& area = MakeElement("Area", canvas.Owner(), {100, 100, 400, 400});
    engine::Button& button =
        MakeElement("Button", area, {50, 50, 100, 100}).AddComponent<engine::Button>();  // screen 150..250
};

TEST_F(DragTest, MovingPastTheThresholdHandsThePressToTheDragHandler) {
    TouchDown({200, 200});
    TouchMove({200, 205});  // under the threshold
    EXPECT_EQ(Only("P.BeginDrag"), Events{});
    EXPECT_TRUE(button.IsPressed());
    TouchMove({200, 215});
    EXPECT_FALSE(button.IsPressed());  // let go when the drag began
    TouchMove({200, 230});
    const engine::PointerEventData* pointer = ui.Pointer(0);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->dragging);
    EXPECT_EQ(pointer->delta, (Vector2{0, 15}));
    EXPECT_EQ(pointer->pressPosition, (Vector2{200, 200}));
    EXPECT_EQ(pointer->pointerDrag.Get(), &area);
    TouchUp({200, 230});
    EXPECT_EQ(Only("P."), (Events{"P.Enter", "P.BeginDrag", "P.Drag", "P.Drag", "P.EndDrag", "P.Exit"}));
    EXPECT_EQ(Count("Button.Clicked"), 0);
}

TEST_F(DragTest, ASmallWobbleStillClicks) {
    TouchDown({200, 200});
    TouchMove({204, 203});
    TouchUp({204, 203});
    EXPECT_EQ(Count("Button.Clicked"), 1);
    EXPECT_EQ(Only("P.BeginDrag"), Events{});
}

// Drawing order: canvases by sorting order, then depth first: a parent before its children, a
// child before its later siblings. Each image has its own red value to tell the quads apart.
class DrawOrderTest : public ui_test::UiTest {
protected:
    engine::Image& Painted(GameObject& object, int red) {
        auto* image = object.GetComponent<engine::Image>();
        image->color = engine::Color32{static_cast<std::uint8_t>(red), 0, 0, 255};
        return *image;
    }
    [[nodiscard]] std::vector<int> Reds() {
        std::vector<int> reds;
        const engine::UiDrawList& list = ui.BuildDrawList();
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) reds.push_back(list.vertices[i].color.r);
        return reds;
    }
};

TEST_F(DrawOrderTest, ParentsDrawBelowChildrenAndCanvasesInSortingOrder) {
    engine::Canvas& front = MakeCanvas("Front", 1);
    engine::Canvas& back = MakeCanvas("Back", 0);
    Painted(MakeElement("Overlay", front.Owner(), {0, 0, 50, 50}), 90);
    GameObject& panel = MakeElement("Panel", back.Owner(), {0, 0, 500, 500});
    Painted(panel, 10);
    GameObject& first = MakeElement("First", panel, {0, 0, 100, 100});
    Painted(first, 20);
    Painted(MakeElement("Inner", first, {0, 0, 10, 10}), 30);
    GameObject& second = MakeElement("Second", panel, {200, 0, 100, 100});
    Painted(second, 40);
    EXPECT_EQ(Reds(), (std::vector<int>{10, 20, 30, 40, 90}));

    // An inactive object hides its subtree; a disabled image only itself.
    first.SetActive(false);
    EXPECT_EQ(Reds(), (std::vector<int>{10, 40, 90}));
    first.SetActive(true);
    first.GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(Reds(), (std::vector<int>{10, 30, 40, 90}));
    second.GetTransform().SetSiblingIndex(0);
    front.sortingOrder = -1;
    EXPECT_EQ(Reds(), (std::vector<int>{90, 10, 40, 30}));
}

TEST_F(DrawOrderTest, MasksClipTheirDescendantsAndTexturesSplitCommands) {
    engine::Canvas& canvas = MakeCanvas();
    GameObject& window = MakeElement("Window", canvas.Owner(), {100, 100, 200, 150});
    window.AddComponent<engine::RectMask>();
    MakeElement("Row", window, {0, 0, 400, 50});
    GameObject& label = MakeElement("Label", window, {0, 60, 400, 50}, false);
    label.AddComponent<engine::Text>().text = "Row two";
    MakeElement("After", canvas.Owner(), {0, 0, 10, 10});
    const engine::UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 4u);  // window | row | label | after
    EXPECT_FALSE(list.commands[0].clip);
    EXPECT_TRUE(list.commands[1].clip);
    EXPECT_EQ(list.commands[1].texture, nullptr);
    EXPECT_EQ(list.commands[1].clipX, 100);
    EXPECT_EQ(list.commands[1].clipY, 100);
    EXPECT_EQ(list.commands[1].clipWidth, 200);
    EXPECT_EQ(list.commands[1].clipHeight, 150);
    EXPECT_TRUE(list.commands[2].clip);
    EXPECT_NE(list.commands[2].texture, nullptr);
    EXPECT_FALSE(list.commands[3].clip);
    std::uint32_t indices = 0;
    for (const engine::UiDrawCommand& command : list.commands) {
        EXPECT_EQ(command.firstIndex, indices);
        indices += command.indexCount;
    }
    EXPECT_EQ(indices, list.indices.size());
}

TEST_F(DrawOrderTest, TheFramesListIsBuiltOnceAndReflectsTheFrame) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Image& image = Painted(MakeElement("Dot", canvas.Owner(), {0, 0, 10, 10}), 50);
    engine.RunFrame();
    const engine::UiDrawList& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    image.color = engine::Color32{60, 0, 0, 255};
    EXPECT_EQ(ui.DrawList().vertices[0].color.r, 50);  // same frame: the list already built
    engine.RunFrame();
    EXPECT_EQ(ui.DrawList().vertices[0].color.r, 60);
}

TEST(UiSystemCreationTest, ExistsOnlyWithARunningEngine) {
    EXPECT_EQ(engine::UiSystem::Current(), nullptr);
    engine::Engine engine{{.headless = true}};
    engine::UiSystem* first = engine::UiSystem::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::UiSystem::Current(), first);
    EXPECT_EQ(engine.FindSubsystem<engine::UiSystem>(), first);
}

}  // namespace
