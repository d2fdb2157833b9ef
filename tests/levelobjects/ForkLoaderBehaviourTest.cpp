// The fork-lift of the real template: pushed up from below YBottom until above YTop, let fall by
// gravity, each turn sounding its clip; strong enough for the player's weight at the template's
// push, not at a weaker one.
#include "levelobjects/ForkLoaderBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::hazards::Frames;
using testsupport::hazards::HazardTest;

class ForkLoaderBehaviourTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Road(-20, 20);
    }
    static ForkLoaderBehaviour& Fork(GameObject& piece) { return *piece.GetComponent<ForkLoaderBehaviour>(); }
    static float LiftY(GameObject& piece) { return Below(piece, "Lift").GetTransform().LocalPosition().y; }
};

TEST_F(ForkLoaderBehaviourTest, TheLiftRisesAboveTheTopAndFallsBelowTheBottomWithAClipAtEachTurn) {
    GameObject& piece = Place("ForkLoader", {0, 0, 0});
    Step();
    EXPECT_TRUE(Fork(piece).IsGoingUp) << "it starts nearer the bottom";
    engine::AudioSource& sound = *Fork(piece).ForkLoaderSound;
    float highest = 0.0f;
    float lowest = 10.0f;
    int turnsDown = 0;
    int turnsUp = 0;
    bool wasUp = true;
    for (int frame = 0; frame < Frames(8.0f); ++frame) {
        Step();
        highest = std::max(highest, LiftY(piece));
        if (highest > Fork(piece).YTop) lowest = std::min(lowest, LiftY(piece));
        if (wasUp != Fork(piece).IsGoingUp) (Fork(piece).IsGoingUp ? turnsUp : turnsDown)++;
        wasUp = Fork(piece).IsGoingUp;
    }
    EXPECT_GT(highest, Fork(piece).YTop);
    EXPECT_LT(highest, Fork(piece).YTop + 1.0f) << "the overshoot stays small";
    EXPECT_LT(lowest, Fork(piece).YBottom);
    EXPECT_GE(turnsDown, 2);
    EXPECT_GE(turnsUp, 1);
    EXPECT_GE(sound.PlayCount(), turnsDown + turnsUp) << "a clip in every step beyond a turn";
}

struct StartCase {
    const char* name;
    float y;
    bool up;
};

class ForkLoaderStartTest : public ForkLoaderBehaviourTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ForkLoaderStartTest, ItStartsTowardsTheFartherTurn) {
    GameObject& piece = Place("ForkLoader", {0, 0, 0}, 0.0f, [](GameObject& p) {
        Below(p, "Lift").GetTransform().SetLocalPosition({0, GetParam().y, 0});
    });
    Step();
    EXPECT_EQ(Fork(piece).IsGoingUp, GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(Heights, ForkLoaderStartTest,
                         ::testing::Values(StartCase{"Bottom", 0.0f, true}, StartCase{"BelowTheMiddle", 1.2f, true},
                                           StartCase{"AboveTheMiddle", 1.3f, false}, StartCase{"Top", 2.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    float speed;
    bool lifts;
};

class ForkLoaderLoadTest : public ForkLoaderBehaviourTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ForkLoaderLoadTest, ThePushMustOutweighTheLiftAndThePlayer) {
    GameObject& piece = Place("ForkLoader", {0, 0, 0}, 0.0f, [](GameObject& p) { Fork(p).speed = GetParam().speed; });
    // The player's weight: barrel and rider, 140 kg, standing on the deck.
    engine::Rigidbody& load = TestBarrel({0, 0.65f, 0}, "barrel");
    load.SetMass(140.0f);
    float highest = 0.0f;
    for (int frame = 0; frame < Frames(4.0f); ++frame) {
        Step();
        highest = std::max(highest, LiftY(piece));
    }
    if (GetParam().lifts)
        EXPECT_GT(highest, Fork(piece).YTop);
    else
        EXPECT_LT(highest, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Pushes, ForkLoaderLoadTest,
                         ::testing::Values(LoadCase{"Template", 4800.0f, true}, LoadCase{"TooWeak", 3500.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForkLoaderBehaviourTest, ALiftThatIsNotSetSaysSoOnce) {
    errorsExpected = true;
    Place("ForkLoader", {0, 0, 0}, 0.0f, [](GameObject& p) { Fork(p).Lift = nullptr; });
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ForkLoaderBehaviour on 'ForkLoader': Lift is not set"), 1u);
}

}  // namespace
}  // namespace vexmoor
