// The real belts: ForceVector pushes only the bodies touching the belt (not those beside or above
// it, nor static ones), the template pushes a barrel back, and the shared material's texture
// scrolls with game time, each belt material at its own speed.
#include "levelobjects/Treadmill.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::platforms::Frames;
using testsupport::platforms::STEP;

constexpr float BELT_TOP = 0.04f;  // above the template's anchor
constexpr float FRICTION = 0.6f;   // the project's, between crate and belt

class TreadmillTest : public testsupport::platforms::PlatformTest {
protected:
    static Treadmill& Belt(engine::GameObject& piece) { return *piece.GetComponent<Treadmill>(); }
    static engine::Material& BeltMaterial(engine::GameObject& piece) {
        return *piece.GetComponent<engine::Renderer>()->sharedMaterial();
    }
};

TEST_F(TreadmillTest, PushesOnlyTheBodiesTouchingIt) {
    Ground();
    engine::GameObject& piece = Place("Treadmill", {0, 0, 0}, 0.0f, [](engine::GameObject& copy) {
        copy.GetComponent<Treadmill>()->ForceVector = {20, 0, 0};
    });
    const float half = 0.3f;
    engine::Rigidbody& onBelt = Crate({-1, BELT_TOP + half, 0}, {0.6f, 0.6f, 0.6f}, 1.0f, "OnBelt");
    engine::Rigidbody& beside = Crate({-8, half, 0}, {0.6f, 0.6f, 0.6f}, 1.0f, "Beside");
    engine::Rigidbody& above = Crate({1.5f, BELT_TOP + half + 0.3f, 0}, {0.6f, 0.6f, 0.6f}, 1.0f, "Above");
    above.SetUseGravity(false);
    Step(5);
    const float v0 = onBelt.Velocity().x;
    Step(10);
    // 20 N on 1 kg against sliding friction: (20 - 0.6 * 9.81) m/s^2 for 0.2 s.
    EXPECT_NEAR(onBelt.Velocity().x - v0, (20.0f - FRICTION * 9.81f) * STEP * 10.0f, 0.15f);
    EXPECT_NEAR(beside.Velocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(above.Velocity().x, 0.0f);
    EXPECT_EQ(above.Velocity().y, 0.0f);
    (void)piece;
}

TEST_F(TreadmillTest, TheTemplatePushesABarrelBack) {
    Ground();
    engine::GameObject& piece = Place("Treadmill", {0, 0, 0});
    ASSERT_LT(Belt(piece).ForceVector.x, 0.0f);
    engine::Rigidbody& barrel = Barrel({1.5f, BELT_TOP + 0.5f, 0});
    Step(Frames(1.0f));
    EXPECT_LT(barrel.Velocity().x, -0.5f) << "rolled back";
    EXPECT_LT(barrel.Position().x, 1.0f);
}

TEST_F(TreadmillTest, TheTextureScrollsWithGameTimeAndSlowsWithIt) {
    engine::GameObject& back = Place("Treadmill", {0, 0, 0}, 0.0f, [](engine::GameObject& copy) {
        copy.GetComponent<Treadmill>()->scrollSpeedX = 0.5f;
    });
    engine::GameObject& forward = Place("TreadmillForward", {10, 0, 0});
    const float forwardSpeed = Belt(forward).scrollSpeedX;
    Step(Frames(10.0f));
    const float t = engine::Time::GameTime();
    ASSERT_NEAR(t, 10.0f, STEP);
    EXPECT_NEAR(BeltMaterial(back).GetTextureOffset(Treadmill::TEXTURE_PROPERTY).x, 5.0f, 0.5f * STEP);
    EXPECT_EQ(BeltMaterial(back).GetTextureOffset(Treadmill::TEXTURE_PROPERTY).y, 0.0f);
    EXPECT_NEAR(BeltMaterial(forward).GetTextureOffset(Treadmill::TEXTURE_PROPERTY).x, 10.0f * forwardSpeed,
                std::abs(forwardSpeed) * STEP)
        << "the other belt's material scrolls at its own speed";

    // Half-speed game time: 4 s of real time are 2 s of belt.
    engine::Time::SetTimeScale(0.5f);
    Step(Frames(4.0f));
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(BeltMaterial(back).GetTextureOffset(Treadmill::TEXTURE_PROPERTY).x, 6.0f, 0.5f * STEP);
}

TEST_F(TreadmillTest, ABeltWithoutARendererStillPushesAndScrollsNothing) {
    Ground();
    engine::GameObject& belt = engine::GameObject::Create("BareBelt");
    belt.GetTransform().SetPosition({0, BELT_TOP - 0.2f, 0});
    belt.AddComponent<engine::BoxCollider>().SetSize({6, 0.4f, 3});
    Treadmill& treadmill = belt.AddComponent<Treadmill>();
    treadmill.ForceVector = {20, 0, 0};
    treadmill.scrollSpeedX = 1.0f;
    engine::Rigidbody& crate = Crate({0, BELT_TOP + 0.3f, 0});
    Step(15);
    EXPECT_GT(crate.Velocity().x, 1.0f);
    EXPECT_FALSE(treadmill.r);
    EXPECT_FALSE(treadmill.mat);
}

}  // namespace
}  // namespace vexmoor
