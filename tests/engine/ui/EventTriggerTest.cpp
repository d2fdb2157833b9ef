#include "engine/ui/EventTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineUiTestSupport.h"

namespace {

using engine::Vector2;

// A drag area: a finger held on it and let go, wherever it goes in between.
class EventTriggerTest : public ui_test::UiTest {
protected:
    EventTriggerTest() {
        trigger.pointerDown.Add(handler, "TakeInt", 1);
        trigger.pointerUp.Add(handler, "TakeInt", 0);
    }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& area = MakeElement("DragArea", canvas.Owner(), {100, 100, 400, 300});
    engine::EventTrigger& trigger = area.AddComponent<engine::EventTrigger>();
    ui_test::UiRecorder& handler = Record(engine::GameObject::Create("Handler"), "Handler");
    static constexpr Vector2 INSIDE{200, 200};
    static constexpr Vector2 OUTSIDE{800, 600};
};

TEST_F(EventTriggerTest, DownWhereTheFingerLandsUpWhereverItIsLetGo) {
    struct Case {
        const char* name;
        Vector2 down;
        Vector2 up;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"held and let go on it", INSIDE, {250, 220}, {"Handler.TakeInt=1", "Handler.TakeInt=0"}},
        {"dragged off it before letting go", INSIDE, OUTSIDE, {"Handler.TakeInt=1", "Handler.TakeInt=0"}},
        {"landing elsewhere", OUTSIDE, INSIDE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        TouchDown(c.down);
        TouchMove(c.up);
        TouchUp(c.up);
        std::vector<std::string> calls;
        for (const std::string& entry : log)
            if (entry.starts_with("Handler.")) calls.push_back(entry);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
