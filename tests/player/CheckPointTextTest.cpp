// The HUD's checkpoint message: shown on each pass, hidden one second after each show.
#include "player/CheckPointText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "support/CourseTestSupport.h"

namespace {

using vexmoor::CheckPointText;
using vexmoor::testsupport::course::CourseTest;

// --- checkpoint text: each show schedules its own hide, one second later

struct TextCase {
    std::string name;
    std::vector<int> showFrames;               // frames run before each show
    std::vector<std::pair<int, bool>> probes;  // (frames run, shown)
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckPointTextTest : public CourseTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CheckPointTextTest, ShowsForOneSecondAfterEachShow) {
    const TextCase& c = GetParam();
    CheckPointText& flash = MakeCheckpointText();
    int lastFrame = 0;
    for (const auto& probe : c.probes) lastFrame = std::max(lastFrame, probe.first);
    for (int frame = 0; frame <= lastFrame; ++frame) {
        for (int show : c.showFrames) {
            if (show == frame) flash.ShowCheckpointText();
        }
        for (const auto& [probe, shown] : c.probes) {
            if (probe == frame) {
                EXPECT_EQ(flash.text->Enabled(), shown) << "after " << frame << " frames";
            }
        }
        engine_->RunFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shows, CheckPointTextTest,
    ::testing::Values(TextCase{"OneShow", {0}, {{0, true}, {57, true}, {63, false}}},
                      // The second show's own hide comes later, but the first one's still ends the message.
                      TextCase{"SecondShowHalfASecondLater", {0, 30}, {{57, true}, {63, false}, {96, false}}},
                      TextCase{"ShowAfterTheHide", {0, 72}, {{66, false}, {72, true}, {129, true}, {135, false}}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
