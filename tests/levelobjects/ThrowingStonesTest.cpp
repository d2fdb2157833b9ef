// The stone launcher and its stone, from their real templates: where stones appear, the push each
// gets in its first step (world axes, its upward share drawn), earlier stones left alone, the
// launcher's own rhythm, and what a launcher missing its stone does.
#include "levelobjects/ThrowingStones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/StoneBehaviour.h"
#include "src/debug/LogCapture.h"
#include "support/ChallengePiecesTestSupport.h"
#include "support/LevelPlaySupport.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float STEP = 0.02f;

class ThrowingStonesTest : public testsupport::LevelTest {
protected:
    GameObject& Launcher(float degrees = 0.0f) {
        launcher = &testsupport::PlacePiece(Assets(), "ThrowingStones", {2.0f, 0.0f, 0.0f}, degrees);
        return *launcher;
    }
    ThrowingStones& Script() { return *launcher->GetComponent<ThrowingStones>(); }
    std::vector<GameObject*> Stones() {
        std::vector<GameObject*> stones;
        for (engine::Transform* child : launcher->GetTransform().Children())
            if (child->Owner().GetComponent<StoneBehaviour>() != nullptr) stones.push_back(&child->Owner());
        return stones;
    }
    static engine::Rigidbody& Body(GameObject& stone) { return *stone.GetComponent<engine::Rigidbody>(); }

    // The velocity its first step gave `stone`, the push's share of it apart from gravity.
    static Vector3 Pushed(GameObject& stone) { return Body(stone).Velocity() - engine::Physics::Gravity() * STEP; }

    GameObject* launcher = nullptr;
    engine::LogCapture log;
};

TEST_F(ThrowingStonesTest, AStoneAppearsAtTheMuzzleAndIsThrownForwardAndUp) {
    Launcher();
    Step();
    ASSERT_EQ(Stones().size(), 1u) << "one at the first frame";
    GameObject& stone = *Stones()[0];
    EXPECT_EQ(Script().Clone.Get(), &stone);

    const Vector3 muzzle = Script().Position->GetTransform().Position();
    stone.GetTransform().SetPosition(muzzle + Vector3{0.0f, 5.0f, 0.0f});  // out of the next one's way
    GameObject& another = [&]() -> GameObject& {
        Script().CreateStone();
        return *Script().Clone;
    }();
    EXPECT_LT((another.GetTransform().Position() - muzzle).Magnitude(), 1e-5f) << "placed at the muzzle";
    Step();

    const int force = another.GetComponent<StoneBehaviour>()->force;
    const float mass = Body(another).Mass();
    const Vector3 push = Pushed(another);
    EXPECT_NEAR(push.x, 0.5f * static_cast<float>(force) * STEP / mass, 1e-3f) << push.y << " mass " << mass;
    EXPECT_GE(push.y, 0.1f * static_cast<float>(force) * STEP / mass - 1e-3f);
    EXPECT_LE(push.y, 0.4999f * static_cast<float>(force) * STEP / mass + 1e-3f);
    EXPECT_NEAR(push.z, 0.0f, 1e-5f);

    const Vector3 before = Body(stone).Velocity();
    Step();
    EXPECT_NEAR((Body(stone).Velocity() - before - engine::Physics::Gravity() * STEP).Magnitude(), 0.0f, 1e-3f)
        << "a push for one step only";
    EXPECT_EQ(Stones().size(), 2u) << "the earlier stone is left alone";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

TEST_F(ThrowingStonesTest, TheUpwardShareIsDrawnBetweenATenthAndAHalf) {
    Launcher();
    float lowest = 1.0f, highest = 0.0f;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        engine::Random::SeedShared(seed);
        Script().CreateStone();
        GameObject& stone = *Script().Clone;
        Step();
        const float force = static_cast<float>(stone.GetComponent<StoneBehaviour>()->force);
        const float share = Pushed(stone).y * Body(stone).Mass() / (force * STEP);
        lowest = std::min(lowest, share);
        highest = std::max(highest, share);
        GameObject::Destroy(stone);
    }
    EXPECT_GE(lowest, 0.1f - 1e-4f);
    EXPECT_LT(lowest, 0.2f);
    EXPECT_LE(highest, 0.4999f + 1e-4f);
    EXPECT_GT(highest, 0.4f);
}

TEST_F(ThrowingStonesTest, ATurnedLauncherStillThrowsAlongTheWorldsAxes) {
    Launcher(90.0f);
    Step();
    const Vector3 muzzle = Script().Position->GetTransform().Position();
    EXPECT_LT(muzzle.x, 2.0f) << "the muzzle turned with the launcher, up and back";
    GameObject::Destroy(*Script().Clone);  // out of the next one's way
    Step();
    Script().CreateStone();
    GameObject& stone = *Script().Clone;
    EXPECT_LT((stone.GetTransform().Position() - muzzle).Magnitude(), 1e-5f);
    Step();
    const float force = static_cast<float>(stone.GetComponent<StoneBehaviour>()->force);
    const Vector3 push = Pushed(stone);
    EXPECT_NEAR(push.x, 0.5f * force * STEP / Body(stone).Mass(), 1e-3f) << "along world +x all the same";
    EXPECT_GT(push.y, 0.0f);
    EXPECT_NEAR(push.z, 0.0f, 1e-5f);
}

TEST_F(ThrowingStonesTest, TheLauncherThrowsOnItsOwnRhythmOrOnlyWhenCalled) {
    Launcher();
    const float every = Script().ThrowEvery;
    ASSERT_GT(every, 0.0f) << "the template throws on its own";
    Step();
    const int stepsPerThrow = static_cast<int>(every / STEP);
    Step(stepsPerThrow - 2);
    EXPECT_EQ(Stones().size(), 1u);
    Step(3);
    EXPECT_EQ(Stones().size(), 2u);
    Step(stepsPerThrow);
    EXPECT_EQ(Stones().size(), 3u);

    GameObject::Destroy(*launcher);
    Step();
    GameObject* original = Assets().LoadTemplate("Templates/Pieces/Challenges/ThrowingStones");
    ASSERT_NE(original, nullptr);
    // As a course sets it: no rhythm of its own.
    launcher = &GameObject::Instantiate(*original);
    launcher->SetActive(false);
    Script().ThrowEvery = 0.0f;
    launcher->SetActive(true);
    Step(stepsPerThrow * 2);
    EXPECT_EQ(Stones().size(), 1u);
}

TEST_F(ThrowingStonesTest, ALauncherWithoutItsStoneSaysSoOnce) {
    GameObject& bare = GameObject::Create("BareLauncher");
    bare.SetActive(false);
    bare.AddComponent<ThrowingStones>();
    bare.SetActive(true);
    Step();
    bare.GetComponent<ThrowingStones>()->CreateStone();
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "stone launcher BareLauncher needs its ThrowingStone and Position"),
              1u);
    EXPECT_EQ(bare.GetTransform().ChildCount(), 0);
    EXPECT_FALSE(bare.GetComponent<ThrowingStones>()->Clone);
}

}  // namespace
}  // namespace vexmoor

namespace vexmoor {
namespace {

// A thrown stone meeting the real rider in the first beach level hurts it like any obstacle.
class StoneRideTest : public testsupport::LevelPlayTest {};

TEST_F(StoneRideTest, AStoneThatHitsTheRiderHurtsIt) {
    Load(Helpers::EASY_MODE);
    StartRun();
    ASSERT_FLOAT_EQ(CollisionTime().Value, 0.0f);
    const Vector3 hips = Below(*Manager().currentPlayer, "AnimatedModel/mixamorig:Hips").GetTransform().Position();
    // 0.6 m behind the hips: its push carries it forward into the rider's back.
    testsupport::PlacePiece(Assets(), "Stone", hips - Vector3{0.6f, 0.0f, 0.0f});
    EXPECT_TRUE(RunUntil([&] { return CollisionTime().Value > 0.0f; }, 30)) << "the rider took damage";
}

}  // namespace
}  // namespace vexmoor
