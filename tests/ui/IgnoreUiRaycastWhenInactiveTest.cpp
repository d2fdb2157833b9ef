#include "ui/IgnoreUiRaycastWhenInactive.h"

#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

// Two overlapping panels: Below, and Above on top of it carrying the filter, inside a Group.
class IgnoreUiRaycastWhenInactiveTest : public ui_test::UiTest {
protected:
    // Inside both panels: Above spans 150 to 250 on each axis, Below 100 to 400.
    static constexpr Vector2 OVERLAP{200, 200};
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& below = MakeElement("Below", canvas.Owner(), {100, 100, 300, 300});
    engine::GameObject& group = MakeElement("Group", canvas.Owner(), {0, 0, 1280, 720}, false);
    engine::GameObject& above = MakeElement("Above", group, {150, 150, 100, 100});
    IgnoreUiRaycastWhenInactive& filter = above.AddComponent<IgnoreUiRaycastWhenInactive>();
};

struct FilterCase {
    bool groupActive;
    bool selfActive;
    bool valid;
};

class IgnoreUiRaycastWhenInactiveCaseTest : public IgnoreUiRaycastWhenInactiveTest,
                                            public ::testing::WithParamInterface<FilterCase> {};

TEST_P(IgnoreUiRaycastWhenInactiveCaseTest, ValidExactlyWhenActiveInTheHierarchy) {
    above.SetActive(GetParam().selfActive);
    group.SetActive(GetParam().groupActive);
    EXPECT_EQ(filter.IsRaycastLocationValid(OVERLAP), GetParam().valid);
    EXPECT_EQ(filter.IsRaycastLocationValid({5000, -5000}), GetParam().valid);  // the point plays no part
}

// The whole truth table; only both flags on gives true, so switching off the parent alone must
// already count as inactive.
INSTANTIATE_TEST_SUITE_P(Activity, IgnoreUiRaycastWhenInactiveCaseTest,
                         ::testing::Values(FilterCase{true, true, true}, FilterCase{false, true, false},
                                           FilterCase{true, false, false}, FilterCase{false, false, false}));

// Guards against a filter that rejects too much: a wrong refusal here would let the tap fall
// through to Below.
TEST_F(IgnoreUiRaycastWhenInactiveTest, AnActiveElementWithTheFilterStillTakesTouches) {
    Record(above, "Above");
    Record(below, "Below");
    EXPECT_EQ(ui.Raycast(OVERLAP), &above);
    Tap(OVERLAP);
    EXPECT_EQ(Count("Above.Click"), 1);
    EXPECT_EQ(Count("Below.Click"), 0);
}

}  // namespace
}  // namespace vexmoor
