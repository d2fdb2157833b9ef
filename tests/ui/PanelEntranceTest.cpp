#include "ui/PanelEntrance.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "support/EngineFrames.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::RunFrames;

constexpr double FRAME = 0.05;  // seconds: the 0.8 s wait is 16 frames, the 0.3 s pop 6

class PanelEntranceTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    PanelEntrance& MakePanel(Vector3 scale) {
        engine::GameObject& object = engine::GameObject::Create("Panel");
        object.SetActive(false);
        object.GetTransform().SetLocalScale(scale);
        PanelEntrance& entrance = object.AddComponent<PanelEntrance>();
        object.SetActive(true);
        return entrance;
    }

    engine::Engine engine{engine::EngineSettings{.headless = true}};
};

// Nothing for the wait, then a growth to the object's own scale: on real time, so also over a
// world that has stopped, as it has behind the level-complete panel.
TEST_F(PanelEntranceTest, WaitsOnRealTimeThenPopsUpToItsOwnScale) {
    engine::Time::SetTimeScale(0.0f);
    PanelEntrance& panel = MakePanel({2, 2, 1});
    const engine::Transform& transform = panel.GetTransform();
    RunFrames(engine, 15, FRAME);
    EXPECT_EQ(transform.LocalScale(), Vector3::Zero()) << "hidden through the wait";
    EXPECT_FALSE(panel.HasEntered());
    RunFrames(engine, 4, FRAME);
    EXPECT_GT(transform.LocalScale().x, 0.0f) << "growing";
    EXPECT_LT(transform.LocalScale().x, 2.0f);
    RunFrames(engine, 4, FRAME);
    EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 1}));
    EXPECT_TRUE(panel.HasEntered());
}

// Hidden and shown again (a copy comes up for every finished level), it enters afresh.
TEST_F(PanelEntranceTest, EachShowingEntersAfresh) {
    PanelEntrance& panel = MakePanel(Vector3::One());
    RunFrames(engine, 30, FRAME);
    ASSERT_TRUE(panel.HasEntered());
    panel.Owner().SetActive(false);
    panel.Owner().SetActive(true);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3::Zero());
    RunFrames(engine, 30, FRAME);
    EXPECT_TRUE(panel.HasEntered());

    engine::GameObject& copy = engine::GameObject::Instantiate(panel.Owner());
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3::Zero()) << "a copy waits too";
    RunFrames(engine, 30, FRAME);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3::One()) << "to the original's own scale";
}

}  // namespace
}  // namespace vexmoor
