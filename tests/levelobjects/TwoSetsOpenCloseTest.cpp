// The alternating stairs of the real template: odd children drop as set 2 and even ones as set 1,
// set 1 first, each set starting at most ten physics steps after the other is back; the stairs
// are kinematic bodies, so what stands on a dropping stair goes down with it.
#include "levelobjects/TwoSetsOpenClose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::hazards::HazardTest;

class TwoSetsOpenCloseTest : public HazardTest {
protected:
    static TwoSetsOpenClose& Stairs(GameObject& piece) { return *piece.GetComponent<TwoSetsOpenClose>(); }
    static std::vector<std::string> Names(const std::vector<engine::Ref<GameObject>>& set) {
        std::vector<std::string> names;
        for (const auto& stair : set) names.push_back(stair->Name());
        return names;
    }
    static float Height(GameObject& piece, const std::string& stair) {
        return Below(piece, stair).GetTransform().LocalPosition().y;
    }
};

struct SetsCase {
    const char* name;
    int stairs;  // kept of the template's five
    std::vector<std::string> set1;
    std::vector<std::string> set2;
};

class TwoSetsOpenCloseSetsTest : public TwoSetsOpenCloseTest, public ::testing::WithParamInterface<SetsCase> {};

TEST_P(TwoSetsOpenCloseSetsTest, EvenStairsAreSetOneAndOddOnesSetTwo) {
    const SetsCase& c = GetParam();
    GameObject& piece = Place("TwoSetsOpenClose", {0, 0, 0}, 0.0f, [&](GameObject& p) {
        for (int stair = 5; stair > c.stairs; --stair) GameObject::Destroy(Below(p, "Stair" + std::to_string(stair)));
        for (int stair = 5; stair > c.stairs; --stair)
            Below(p, "Stair" + std::to_string(stair)).GetTransform().SetParent(nullptr);
    });
    Seconds(3.0f);
    EXPECT_EQ(Names(Stairs(piece).stairSet1), c.set1);
    EXPECT_EQ(Names(Stairs(piece).stairSet2), c.set2);
    if (c.set1.empty() || c.set2.empty()) {
        for (int stair = 1; stair <= c.stairs; ++stair) {
            EXPECT_FLOAT_EQ(Height(piece, "Stair" + std::to_string(stair)), TwoSetsOpenClose::REST_HEIGHT);
        }
        EXPECT_EQ(piece.GetComponent<engine::AudioSource>()->PlayCount(), 0) << "nothing to alternate";
    }
}

INSTANTIATE_TEST_SUITE_P(Children, TwoSetsOpenCloseSetsTest,
                         ::testing::Values(SetsCase{"Five", 5, {"Stair2", "Stair4"}, {"Stair1", "Stair3", "Stair5"}},
                                           SetsCase{"Three", 3, {"Stair2"}, {"Stair1", "Stair3"}},
                                           SetsCase{"One", 1, {}, {"Stair1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoSetsOpenCloseTest, TheSetsTakeTurnsSetOneFirst) {
    GameObject& piece = Place("TwoSetsOpenClose", {0, 0, 0});
    engine::AudioSource& sound = *piece.GetComponent<engine::AudioSource>();
    // Set 1 starts on the ninth step (the counter starts at 1); both halves take Time = 1 s.
    Step(8);
    EXPECT_EQ(sound.PlayCount(), 0);
    Step();
    EXPECT_EQ(sound.PlayCount(), 1);
    EXPECT_TRUE(engine::Tween::IsTweening(Below(piece, "Stair2")));
    EXPECT_FALSE(engine::Tween::IsTweening(Below(piece, "Stair1")));
    Seconds(1.0f);
    EXPECT_NEAR(Height(piece, "Stair2"), TwoSetsOpenClose::DROP_HEIGHT, 0.05f);
    EXPECT_NEAR(Height(piece, "Stair4"), TwoSetsOpenClose::DROP_HEIGHT, 0.05f);
    EXPECT_FLOAT_EQ(Height(piece, "Stair1"), TwoSetsOpenClose::REST_HEIGHT);
    Seconds(1.0f);
    EXPECT_TRUE(Stairs(piece).Set1Tweened);
    // Back up by now; set 2 follows within ten steps of that.
    int waited = 0;
    while (!engine::Tween::IsTweening(Below(piece, "Stair1")) && waited < 20) {
        Step();
        ++waited;
    }
    EXPECT_LE(waited, 11);
    EXPECT_NEAR(Height(piece, "Stair2"), TwoSetsOpenClose::REST_HEIGHT, 1e-3f);
    EXPECT_EQ(sound.PlayCount(), 2);
    Seconds(1.0f);
    EXPECT_NEAR(Height(piece, "Stair5"), TwoSetsOpenClose::DROP_HEIGHT, 0.1f);
    EXPECT_FLOAT_EQ(Height(piece, "Stair2"), TwoSetsOpenClose::REST_HEIGHT);
    Seconds(1.4f);
    EXPECT_TRUE(engine::Tween::IsTweening(Below(piece, "Stair2"))) << "set 1's turn again";
    EXPECT_EQ(sound.PlayCount(), 3);
}

TEST_F(TwoSetsOpenCloseTest, WhatStandsOnADroppingStairGoesDownWithIt) {
    GameObject& piece = Place("TwoSetsOpenClose", {0, 0, 0});
    // On stair 2 (x -1.2), whose top is level with the anchor at rest.
    engine::Rigidbody& crate = TestBarrel({-1.2f, 0.52f, 0}, "Untagged");
    engine::Rigidbody& neighbour = TestBarrel({0.0f, 0.52f, 0}, "Untagged");  // on stair 3, set 2
    Step(9 + testsupport::hazards::Frames(1.0f));
    EXPECT_LT(crate.Position().y, -2.5f) << "down in the pit with its stair";
    EXPECT_NEAR(neighbour.Position().y, 0.5f, 0.05f) << "stair 3 holds";
    (void)piece;
}

}  // namespace
}  // namespace vexmoor
