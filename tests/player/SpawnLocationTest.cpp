// The spawn point in a level run: it publishes its world position for the run manager.
#include "player/SpawnLocation.h"

#include <gtest/gtest.h>

#include "core/MyGameManager.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "support/CourseTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::MyGameManager;
using vexmoor::SpawnLocation;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::course::CourseTest;
using vexmoor::testsupport::course::SPAWN_POINT;

class SpawnLocationTest : public CourseTest {};

TEST_F(SpawnLocationTest, SpawnPointPublishesItsWorldPositionOnceAndZeroWhenItGoes) {
    GameObject& level = MakeLevelTemplate();
    GameObject& player = MakePlayerTemplate();
    MyGameManager& manager = MakeManager([&](MyGameManager& m) {
        m.TestLevel = &level;
        m.PlayerObject = &player;
    });
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3::Zero())) << "published before its first frame";

    engine_->RunFrame();
    EXPECT_TRUE(Near(SpawnVariable().Value, SPAWN_POINT));
    SpawnLocation& spawn = *manager.GetCurrentLevel()->GetComponentInChildren<SpawnLocation>();
    EXPECT_FALSE(spawn.Enabled());
    ASSERT_NE(manager.currentPlayer.Get(), nullptr);
    EXPECT_TRUE(Near(manager.currentPlayer->GetTransform().Position(), SPAWN_POINT));

    // Once published it leaves the variable alone.
    SpawnVariable().SetValue(Vector3{1, 2, 3});
    engine_->RunFrames(5);
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3{1, 2, 3}));

    GameObject::Destroy(*manager.GetCurrentLevel());
    engine_->RunFrame();
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3::Zero()));
}

}  // namespace
