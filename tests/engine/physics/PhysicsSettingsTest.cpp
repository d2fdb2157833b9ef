#include "engine/physics/PhysicsSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "src/debug/LogCapture.h"
#include "src/physics/PhysicsWorld.h"
#include "support/PhysicsTestSupport.h"

namespace {

using engine::PhysicsCombine;
using engine::PhysicsSettings;
using engine::PhysicsWorld;
using engine::Rigidbody;
using physics_test::GameObject;
using physics_test::Vector3;

TEST(PhysicsSettingsTest, ShippedAssetLoadsCleanly) {
    // Declared before the engine, so messages logged while the engine starts are captured as well.
    engine::LogCapture log;
    engine::Engine engine({.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    const PhysicsSettings* settings = engine.Assets().Load<PhysicsSettings>(PhysicsSettings::RESOURCE_PATH);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(log.Contains("Physics.json")) << "no fault reported for the file";
    EXPECT_EQ(settings->frictionCombine, PhysicsCombine::Average);
    EXPECT_EQ(PhysicsWorld::Current().Settings().defaultMaxAngularSpeed, settings->defaultMaxAngularSpeed);
}

TEST(PhysicsSettingsTest, TheWorldStartsFromTheProjectAsset) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexmoor-physics-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "resources/Settings");
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes/BuildList.json") << "[]";
    std::ofstream(root / "resources/Settings/Physics.json")
        << R"({"type": "PhysicsSettings", "fields": {"gravity": [0, -2, 0], "defaultMaxAngularSpeed": 12,
              "frictionCombine": 3, "queriesHitTriggers": false}})";
    {
        engine::Engine engine({.headless = true, .assetsRoot = root});
        const PhysicsWorld& world = PhysicsWorld::Current();
        EXPECT_EQ(world.Gravity(), (Vector3{0, -2, 0}));
        EXPECT_EQ(world.Settings().defaultMaxAngularSpeed, 12.0f);
        EXPECT_EQ(world.Settings().frictionCombine, PhysicsCombine::Maximum);
        EXPECT_FALSE(world.Settings().queriesHitTriggers);
        EXPECT_EQ(world.Settings().solverIterations, 10) << "fields not in the file keep their defaults";
        Rigidbody& body = physics_test::DynamicBox("Box", {0, 10, 0});
        EXPECT_EQ(body.MaxAngularVelocity(), 12.0f);
        vexmoor::testsupport::RunFrames(engine, 10, physics_test::STEP_SECONDS);
        EXPECT_NEAR(body.Velocity().y, -2 * 0.2f, 1e-4f);
    }
    std::filesystem::remove_all(root);
}

struct CombineCase {
    PhysicsCombine mode;
    float expected;  // for 0.2 and 0.6
};

class PhysicsSettingsCombineTest : public physics_test::PhysicsTest,
                                   public ::testing::WithParamInterface<CombineCase> {};

// A box sliding on the floor slows by mu * g: the two materials' frictions meet by the rule.
TEST_P(PhysicsSettingsCombineTest, SlidingFrictionCombinesBothSurfaces) {
    const CombineCase c = GetParam();
    EXPECT_NEAR(PhysicsSettings::Combine(c.mode, 0.2f, 0.6f), c.expected, 1e-6f);
    PhysicsSettings settings;
    settings.frictionCombine = c.mode;
    // The rule is in place before either collider exists, so the pair never meets under another
    // one.
    PhysicsWorld::Current().ApplySettings(settings);
    engine::PhysicMaterial floorMaterial;
    floorMaterial.dynamicFriction = 0.2f;
    engine::PhysicMaterial boxMaterial;
    boxMaterial.dynamicFriction = 0.6f;
    physics_test::Floor().GetComponent<engine::Collider>()->SetMaterial(&floorMaterial);
    Rigidbody& box = physics_test::DynamicBox("Box", {0, 0.5f, 0});
    box.Owner().GetComponent<engine::Collider>()->SetMaterial(&boxMaterial);
    Step(2);  // settle
    box.SetVelocity({6, 0, 0});
    Step(10);
    // Ten steps last 0.2 s. With Average, mu is 0.4 and the box loses 0.4 * 9.81 * 0.2 = 0.78 m/s,
    // ending near 5.22.
    const float expected = 6 - c.expected * 9.81f * 0.2f;
    EXPECT_NEAR(box.Velocity().x, expected, 0.05f * 6);
}

INSTANTIATE_TEST_SUITE_P(PhysicsSettings, PhysicsSettingsCombineTest,
                         ::testing::Values(CombineCase{PhysicsCombine::Average, 0.4f},
                                           CombineCase{PhysicsCombine::Minimum, 0.2f},
                                           CombineCase{PhysicsCombine::Multiply, 0.12f},
                                           CombineCase{PhysicsCombine::Maximum, 0.6f}));

// Borrows the parameterized fixture for its engine. As a TEST_F it runs once without a parameter,
// so GetParam must not be called here.
TEST_F(PhysicsSettingsCombineTest, BouncinessAveragesByDefault) {
    engine::PhysicMaterial rubber;
    rubber.bounciness = 1.0f;
    physics_test::Floor();  // bounciness 0 by default
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 3, 0});
    ball.AddComponent<engine::SphereCollider>().SetMaterial(&rubber);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    float fastestDown = 0;
    float fastestUp = 0;
    // Sampling after each step catches the speed just before the impact and just after it, without
    // knowing which step the ball lands in.
    for (int i = 0; i < 60; ++i) {
        Step();
        fastestDown = std::min(fastestDown, body.Velocity().y);
        fastestUp = std::max(fastestUp, body.Velocity().y);
    }
    // Rebound speed over impact speed is the effective bounciness: (1 + 0) / 2 = 0.5. fastestDown
    // is negative, hence the sign.
    EXPECT_NEAR(fastestUp / -fastestDown, 0.5f, 0.1f);
}

}  // namespace
