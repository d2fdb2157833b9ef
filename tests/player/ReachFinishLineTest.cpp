// The finish marker: grows to 1.3 and back, 0.5 s each way, for ever.
#include "player/ReachFinishLine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "support/CourseTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::ReachFinishLine;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::course::CourseTest;

class ReachFinishLineTest : public CourseTest {};

TEST_F(ReachFinishLineTest, FinishMarkerPulsesBetweenItsScaleAndOnePointThree) {
    GameObject& marker = GameObject::Create("Marker");
    marker.GetTransform().SetLocalScale({1, 0.7f, 1});
    marker.AddComponent<ReachFinishLine>();
    const Vector3 start{1, 0.7f, 1};
    const Vector3 top{1.3f, 1.3f, 1.3f};
    const Vector3 early{1.06f, 0.82f, 1.06f};  // a fifth of the way: linear, no dip below the start
    const Vector3 between{1.15f, 1.0f, 1.15f};
    // (frames run, scale): 30 frames per leg, linear; one frame is 1/30 of a leg.
    const std::vector<std::pair<int, Vector3>> probes = {{6, early},    {15, between}, {30, top},
                                                         {45, between}, {60, start},   {75, between},
                                                         {90, top},     {600, start},  {630, top}};
    int run = 0;
    for (const auto& [frames, expected] : probes) {
        engine_->RunFrames(frames - run);
        run = frames;
        EXPECT_TRUE(Near(marker.GetTransform().LocalScale(), expected, 0.002f)) << "after " << frames << " frames";
    }
}

}  // namespace
