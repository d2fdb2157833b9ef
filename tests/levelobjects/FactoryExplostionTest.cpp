// The factory tank of the real templates: the first touch explodes it (effect shown, event raised,
// tank hidden and its collider off, the whole removed 1.5 s later); the barrel's or the rider's
// touch ends the run at once through the run manager, a stone's or a capitalised "Barrel"'s kills
// nobody, and the remains hurt nobody; a tank missing a part says so once and stays as it is.
#include "levelobjects/FactoryExplostion.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Helpers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class FactoryExplostionTest : public BreakableTest {
protected:
    // A tank on the road at x = 0, its event heard by a counter.
    FactoryExplostion& Tank() {
        Road(-10, 10);
        GameEvent& event = TestEvent("Events/TestExplosion");
        GameObject& tank = Prop("FactoryTank", {0, 0, 0}, 0.0f,
                                [&](GameObject& t) { t.GetComponent<FactoryExplostion>()->ExplodeEvent = &event; });
        RecordEvents();
        GameObject& ear = GameObject::Create("HearsExplosion");
        ear.SetActive(false);
        auto& listener = ear.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(*eventLog_, "Heard", std::string("Explosion"));
        ear.SetActive(true);
        return *tank.GetComponent<FactoryExplostion>();
    }
    static bool Exploded(FactoryExplostion& tank) {
        return !tank.renderer->Enabled() && !tank.collider->Enabled() && tank.ExplostionObject->ActiveSelf();
    }
};

struct ToucherCase {
    const char* name;
    const char* tag;
    bool kills;
};

class FactoryExplostionToucherTest : public FactoryExplostionTest, public ::testing::WithParamInterface<ToucherCase> {};

TEST_P(FactoryExplostionToucherTest, AnyTouchExplodesItOnlyTheBarrelDies) {
    const ToucherCase& c = GetParam();
    MyGameManager& run = Run({-30, 1, 0}, false);
    FactoryExplostion& tank = Tank();
    EXPECT_FALSE(tank.ExplostionObject->ActiveSelf()) << "hidden until the explosion";
    Seconds(1.0f);
    EXPECT_FALSE(Exploded(tank)) << "standing on the road sets nothing off";
    engine::Rigidbody& ball = TestBarrel({-2.5f, 0.5f, 0}, c.tag);
    ball.SetVelocity({4, 0, 0});
    Seconds(0.6f);
    EXPECT_TRUE(Exploded(tank));
    EXPECT_EQ(HeardCount("Explosion"), 1);
    EXPECT_EQ(run.getGameStatus(), c.kills ? GameStatus::GameLost : GameStatus::GameRunning);
    EXPECT_EQ(HeardCount("GameLost"), c.kills ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Touchers, FactoryExplostionToucherTest,
                         ::testing::Values(ToucherCase{"Barrel", "barrel", true},
                                           ToucherCase{"Stone", "Untagged", false},
                                           ToucherCase{"CapitalisedBarrel", "Barrel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryExplostionTest, TheRemainsHurtNobodyAndGoAfterOneAndAHalfSeconds) {
    MyGameManager& run = Run({-30, 1, 0}, false);
    FactoryExplostion& tank = Tank();
    GameObject& stone = TestBarrel({-2.0f, 0.5f, 0}, "Untagged").Owner();
    stone.GetComponent<engine::Rigidbody>()->SetVelocity({5, 0, 0});
    int frames = 0;
    while (!Exploded(tank) && frames < 100) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(Exploded(tank));
    // The barrel rolls through where the tank stood.
    engine::Rigidbody& barrel = TestBarrel({-1.2f, 0.5f, 0});
    barrel.SetVelocity({4, 0, 0});
    Seconds(1.4f);
    EXPECT_EQ(run.getGameStatus(), GameStatus::GameRunning) << "no second explosion, no death";
    EXPECT_GT(barrel.Position().x, 1.0f) << "the collider is off: the barrel passed through";
    EXPECT_NE(Live("PlacedFactoryTank/FactoryTank"), nullptr) << "still there 1.4 s after";
    Seconds(0.2f);
    EXPECT_EQ(Live("PlacedFactoryTank/FactoryTank"), nullptr) << "gone, effect and all, 1.5 s after";
    EXPECT_EQ(Live("PlacedFactoryTank/FactoryTank/Explosion"), nullptr);
}

TEST_F(FactoryExplostionTest, TheRealRiderTouchingTheTankDiesAtOnce) {
    // A tank hung at the rider's chest, clear of the barrel, where the player stands.
    Road(-10, 10);
    MyGameManager& run = Run({0, 0.5f, 0}, true);
    GameObject& tank = Prop("FactoryTank", {0.75f, 1.3f, 0});
    for (int i = 0; i < 50 && run.getGameStatus() == GameStatus::GameRunning; ++i) Step();
    EXPECT_EQ(run.getGameStatus(), GameStatus::GameLost);
    EXPECT_FALSE(tank.GetComponent<FactoryExplostion>()->renderer->Enabled());
    EXPECT_GE(Damage(), 0.6f) << "an instant death, not a slow one";
}

TEST_F(FactoryExplostionTest, AMissingPartIsSaidOnceAndNothingExplodes) {
    errorsExpected = true;
    Road(-10, 10);
    GameObject& tank = Prop("FactoryTank", {0, 0, 0}, 0.0f,
                            [](GameObject& t) { t.GetComponent<FactoryExplostion>()->ExplostionObject = nullptr; });
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ExplostionObject"), 1u);
    TestBarrel({-2.0f, 0.5f, 0}).SetVelocity({4, 0, 0});
    Seconds(1.0f);
    EXPECT_TRUE(tank.GetComponent<FactoryExplostion>()->renderer->Enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
