// The look ahead: physics queries along the course in front of the barrel find the gaps in the
// ground, a wall and the moving bodies in the way, skip the player's own colliders, and the
// autopilot's cruise speed answers what they find.
#include "app/CourseView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/Autopilot.h"
#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "player/AnimatedModelScript.h"
#include "player/SpawnLocation.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float BARREL_Y = 1.0f;  // the barrel's centre: it stands on the ground at 0 (reach 0.6)

// A static box whose top face spans x from `from` to `to` at height `top`, `height` thick.
GameObject& Box(const char* name, float from, float to, float top, float height = 1.0f) {
    GameObject& box = GameObject::Create(name);
    box.GetTransform().SetPosition({(from + to) / 2, top - height / 2, 0});
    box.AddComponent<engine::BoxCollider>().SetSize({to - from, height, 4});
    return box;
}

class CourseViewTest : public testsupport::LevelTest {
protected:
    // A running level with the player at x = 0: a barrel (a kinematic ball tagged "barrel") and a
    // rider whose collider reaches a metre ahead of the barrel, at the barrel's height, where a
    // careless level ray would meet it.
    MyGameManager& StartRun() {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition({0, BARREL_Y, 0});
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
        GameObject& player = MakeTemplate("Player");
        GameObject& barrel = MakeTemplateChild(player, "Barrel");
        barrel.SetTag(std::string(Helpers::BARREL_TAG));
        barrel.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        barrel.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        GameObject& rider = MakeTemplateChild(player, std::string(Helpers::ANIMATED_MODEL));
        auto& reach = rider.AddComponent<engine::BoxCollider>();
        reach.SetCenter({1.2f, 0, 0});
        rider.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        rider.AddComponent<engine::Animator>();
        rider.AddComponent<AnimatedModelScript>();
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        engine_->RunFrame();
        EXPECT_NE(FindBarrel(manager), nullptr) << "no barrel spawned";
        manager.SetGameRunning();
        return manager;
    }
};

struct AheadCase {
    std::string name;
    std::function<void()> build;  // the course in front of the barrel
    CourseAhead expected;         // gap, wall and block flags; distances within half a metre
    float speed;                  // of the barrel, units/s
    float cruise;                 // the autopilot's cruise speed for it (6 on plain ground)
    friend void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }
};

class CourseViewCaseTest : public CourseViewTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(CourseViewCaseTest, SeesWhatLiesAheadAndTheAutopilotAnswersIt) {
    const AheadCase& c = GetParam();
    MyGameManager& manager = StartRun();
    c.build();
    Asset<FloatVariable>("Variables/BarrelSpeed").Value = c.speed;

    CourseView view;
    ASSERT_TRUE(view.LookAtPlayer(manager, c.speed));
    const CourseAhead& seen = view.Ahead();
    EXPECT_EQ(seen.gap, c.expected.gap);
    EXPECT_EQ(seen.wall, c.expected.wall);
    EXPECT_EQ(seen.blocked, c.expected.blocked);
    if (c.expected.gap) {
        EXPECT_NEAR(seen.gapStart, c.expected.gapStart, 0.5f);
        EXPECT_NEAR(seen.gapLength, c.expected.gapLength, 0.5f);
    }
    if (c.expected.wall) {
        EXPECT_NEAR(seen.wallDistance, c.expected.wallDistance, 0.5f);
        EXPECT_NEAR(seen.wallRise, c.expected.wallRise, 0.5f);
    }

    // The autopilot reads the shared view, as in a level run, and without one rides blind.
    Autopilot pilot;
    (void)pilot.Decide();
    EXPECT_EQ(pilot.WantedSpeed(), 6.0f) << "no view shared: the cruise speed";
    view.Share();
    (void)pilot.Decide();
    EXPECT_NEAR(pilot.WantedSpeed(), c.cruise, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, CourseViewCaseTest,
    ::testing::Values(AheadCase{"PlainGround", [] { Box("Road", -5, 30, 0); }, {}, 5.0f, 6.0f},
                      // Floors at 0 up to x = 4.25, again from 7.75: a gap of 3.5 m, a metre wider than the easy
                      // one (seen by samples half a metre apart: from 4.5 to 8).
                      AheadCase{"WideGap",
                                [] {
                                    Box("Road", -5, 4.25f, 0);
                                    Box("Landing", 7.75f, 30, 0);
                                },
                                {.gap = true, .gapStart = 4.5f, .gapLength = 3.5f},
                                5.0f,
                                6.0f + 1.2f * 1.0f},
                      AheadCase{"NarrowGap",
                                [] {
                                    Box("Road", -5, 4.25f, 0);
                                    Box("Landing", 6.25f, 30, 0);
                                },
                                {.gap = true, .gapStart = 4.5f, .gapLength = 2.0f},
                                5.0f,
                                6.0f},
                      // A slope down of a metre and a half is ground, not a gap.
                      AheadCase{"StepDown",
                                [] {
                                    Box("Road", -5, 4, 0);
                                    Box("Lower", 4, 30, -1.5f);
                                },
                                {},
                                5.0f,
                                6.0f},
                      // A wall 2 m high whose face stands at x = 5.5: 4.9 m from the barrel's front.
                      AheadCase{"Wall",
                                [] {
                                    Box("Road", -5, 30, 0);
                                    Box("Wall", 5.5f, 6.5f, 2.0f, 2.0f);
                                },
                                {.wall = true, .wallDistance = 4.9f, .wallRise = 1.6f},
                                5.0f,
                                0.0f},
                      // The same wall far off at a crawl: it goes on, and stops later.
                      AheadCase{"FarWall",
                                [] {
                                    Box("Road", -5, 30, 0);
                                    Box("Wall", 9.5f, 10.5f, 2.0f, 2.0f);
                                },
                                {.wall = true, .wallDistance = 8.9f, .wallRise = 1.6f},
                                1.0f,
                                6.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(CourseViewTest, AMovingBodyThatWillBeInThePathHoldsTheAutopilotBack) {
    MyGameManager& manager = StartRun();
    Box("Road", -5, 30, 0);
    // A crusher 4 m ahead, high above the path, coming down at 3 m/s.
    GameObject& crusher = GameObject::Create("Crusher");
    crusher.GetTransform().SetPosition({4.6f, 4.5f, 0});
    crusher.AddComponent<engine::BoxCollider>();
    auto& body = crusher.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    Asset<FloatVariable>("Variables/BarrelSpeed").Value = 4.0f;

    CourseView view;
    ASSERT_TRUE(view.LookAtPlayer(manager, 4.0f));
    EXPECT_FALSE(view.Ahead().blocked) << "standing high above the path, it is in nobody's way";
    crusher.GetTransform().SetPosition({4.6f, 4.45f, 0});  // 3 m/s down over one 60th of a second
    engine_->RunFrame();
    ASSERT_TRUE(view.LookAtPlayer(manager, 4.0f));
    EXPECT_TRUE(view.Ahead().blocked) << "it will be down in the path when the barrel gets there";
    EXPECT_NEAR(view.Ahead().blockedDistance, 4.0f, 0.3f);

    // Going up again, it clears the way.
    crusher.GetTransform().SetPosition({4.6f, 4.5f, 0});
    engine_->RunFrame();
    ASSERT_TRUE(view.LookAtPlayer(manager, 4.0f));
    EXPECT_FALSE(view.Ahead().blocked);
}

TEST_F(CourseViewTest, SeesNothingOutsideARunningLevel) {
    MyGameManager& manager = StartRun();
    manager.SetGameStatus(GameStatus::GameLost, false);
    CourseView view;
    EXPECT_FALSE(view.LookAtPlayer(manager, 0.0f));
    EXPECT_FALSE(view.Seeing());
}

}  // namespace
}  // namespace vexmoor
