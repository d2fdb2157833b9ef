// The balloon of the real templates: a hit's impulse decides (over 10 N*s pops it 0.05 s later,
// over 6 N*s makes it leak when it may, nothing below), a leak shrinks it over 1 to 3 s while the
// whirling forces carry it up and round and then removes it, a pop trades the round collider for
// the burst skin with a drag of 1; one pop or leak per balloon; the real barrel running into it
// pops it.
#include "levelobjects/BalloonOnHit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Ref.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class BalloonOnHitTest : public BreakableTest {
protected:
    BalloonOnHit& Balloon(bool canLeak, Vector3 at = {0, 2, 0}) {
        engine::Random::SeedShared(7);
        GameObject& balloon =
            Prop("Balloon", at, 0.0f, [&](GameObject& b) { b.GetComponent<BalloonOnHit>()->CanLeak = canLeak; });
        Step();  // its first frame
        return *balloon.GetComponent<BalloonOnHit>();
    }
    engine::Collider& Stone() {
        GameObject& stone = GameObject::Create("Stone");
        stone.GetTransform().SetPosition({0, 30, 0});
        stone.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        return stone.AddComponent<engine::SphereCollider>();
    }
    static void HitWith(BalloonOnHit& balloon, engine::Collider& stone, float impulse) {
        balloon.OnCollisionEnter(Hit(*balloon.Owner().GetComponent<engine::Collider>(), stone, impulse));
    }
    static Vector3 Scale(BalloonOnHit& balloon) { return balloon.GetTransform().LocalScale(); }
    static int Plays(BalloonOnHit& balloon) { return balloon.AS->PlayCount(); }
    static bool Popped(BalloonOnHit& balloon) {
        return balloon.Owner().GetComponent<engine::SphereCollider>() == nullptr &&
               balloon.Owner().GetComponent<engine::BoxCollider>() != nullptr;
    }
};

struct HitCase {
    const char* name;
    float impulse;  // N*s
    bool canLeak;
    enum { Nothing, Leaks, Pops } outcome;
};

class BalloonOnHitOutcomeTest : public BalloonOnHitTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BalloonOnHitOutcomeTest, TheImpulseDecides) {
    const HitCase& c = GetParam();
    BalloonOnHit& balloon = Balloon(c.canLeak);
    const Vector3 whole = Scale(balloon);
    HitWith(balloon, Stone(), c.impulse);
    Seconds(0.5f);
    const bool shrinking = Scale(balloon).x < whole.x * 0.95f && !Popped(balloon);
    EXPECT_EQ(shrinking, c.outcome == HitCase::Leaks);
    EXPECT_EQ(Popped(balloon), c.outcome == HitCase::Pops);
    EXPECT_EQ(Plays(balloon), c.outcome == HitCase::Nothing ? 0 : 1);
    if (c.outcome == HitCase::Nothing) {
        EXPECT_EQ(Scale(balloon), whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Hits, BalloonOnHitOutcomeTest,
                         ::testing::Values(HitCase{"Soft", 5.0f, true, HitCase::Nothing},
                                           HitCase{"SixIsNotMoreThanSix", 6.0f, true, HitCase::Nothing},
                                           HitCase{"MediumMayNotLeak", 8.0f, false, HitCase::Nothing},
                                           HitCase{"MediumLeaks", 8.0f, true, HitCase::Leaks},
                                           HitCase{"TenIsNotMoreThanTen", 10.0f, true, HitCase::Leaks},
                                           HitCase{"HardPops", 12.0f, false, HitCase::Pops},
                                           HitCase{"HardPopsLeakyToo", 12.0f, true, HitCase::Pops}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonOnHitTest, APopComesAfterFiveHundredthsWithTheBurstSkin) {
    BalloonOnHit& balloon = Balloon(false);
    HitWith(balloon, Stone(), 12.0f);
    Step(2);  // 0.04 s
    EXPECT_FALSE(Popped(balloon)) << "not yet";
    EXPECT_EQ(Plays(balloon), 0);
    Step();  // 0.06 s
    ASSERT_TRUE(Popped(balloon));
    EXPECT_EQ(Plays(balloon), 1);
    const auto& skin = *balloon.Owner().GetComponent<engine::BoxCollider>();
    EXPECT_LT(Vector3::Distance(skin.Center(), {-0.003831163f, 1.002454f, 0.0574525f}), 1e-5f);
    EXPECT_LT(Vector3::Distance(skin.Size(), {2.031506f, 2.000002f, 1.067118f}), 1e-5f);
    EXPECT_FLOAT_EQ(balloon.rb->Drag(), 1.0f);
    Step(4);
    EXPECT_LT(Vector3::Distance(Scale(balloon), {0.2f, 0.1f, 0.02f}), 1e-4f) << "flattened in 0.05 s";
}

TEST_F(BalloonOnHitTest, OnePopOrLeakPerBalloon) {
    BalloonOnHit& popping = Balloon(true, {0, 2, 0});
    engine::Collider& stone = Stone();
    HitWith(popping, stone, 12.0f);
    Step();
    HitWith(popping, stone, 12.0f);  // before the pop
    Seconds(0.2f);
    HitWith(popping, stone, 12.0f);  // after it
    HitWith(popping, stone, 8.0f);
    Seconds(0.2f);
    EXPECT_EQ(Plays(popping), 1);

    BalloonOnHit& leaking = Balloon(true, {6, 2, 0});
    HitWith(leaking, stone, 8.0f);
    Step();
    HitWith(leaking, stone, 12.0f);  // while it shrinks
    Seconds(0.3f);
    EXPECT_FALSE(Popped(leaking));
    EXPECT_EQ(Plays(leaking), 1);
}

TEST_F(BalloonOnHitTest, ALeakWhirlsItUpAndAwayAndRemovesItWithinThreeSeconds) {
    BalloonOnHit& balloon = Balloon(true);
    const Vector3 start = balloon.rb->Position();
    HitWith(balloon, Stone(), 8.0f);
    Seconds(0.5f);
    const Vector3 moved = balloon.rb->Position() - start;
    EXPECT_GT(moved.y, 0.05f) << "3 N up the world";
    EXPECT_GT(moved.x, 0.05f) << "7 N along its right";
    EXPECT_GT(moved.z, 0.05f) << "8 N along its forward";
    EXPECT_TRUE(balloon.IsInvoking("AddRotatingForce"));
    Seconds(2.6f);
    EXPECT_EQ(Live("PlacedBalloon/Balloon"), nullptr) << "shrunk to nothing and removed";
}

class BalloonOnHitWhirlTest : public BalloonOnHitTest, public ::testing::WithParamInterface<float> {};

TEST_P(BalloonOnHitWhirlTest, TheWhirlPushesAlongTheBalloonsOwnRightAndForward) {
    const float degrees = GetParam();
    engine::Random::SeedShared(7);
    GameObject& placed = Prop("Balloon", {0, 2, 0}, degrees);
    Step();
    BalloonOnHit& balloon = *placed.GetComponent<BalloonOnHit>();
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, degrees);
    const Vector3 force = Vector3{0, 3, 0} + turn * Vector3{7, 0, 0} + turn * Vector3{0, 0, 8};
    const Vector3 start = balloon.rb->Position();
    HitWith(balloon, Stone(), 8.0f);
    Seconds(0.5f);
    const Vector3 moved = balloon.rb->Position() - start;
    ASSERT_GT(moved.Magnitude(), 0.05f);
    EXPECT_GT(Vector3::Dot(moved.Normalized(), force.Normalized()), 0.98f);
}

INSTANTIATE_TEST_SUITE_P(Turns, BalloonOnHitWhirlTest, ::testing::Values(0.0f, 90.0f, -45.0f));

TEST_F(BalloonOnHitTest, ALeakLastsARandomOneToThreeSeconds) {
    engine::Collider& stone = Stone();
    std::vector<float> lasted;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        BalloonOnHit& balloon = Balloon(true, {static_cast<float>(4 * seed), 2, 0});
        engine::Random::SeedShared(seed);
        HitWith(balloon, stone, 8.0f);
        const engine::Ref<GameObject> alive = &balloon.Owner();
        int frames = 0;
        while (alive && frames < 200) {
            Step();
            ++frames;
        }
        lasted.push_back(static_cast<float>(frames) * testsupport::PIECE_STEP);
    }
    for (float seconds : lasted) {
        EXPECT_GE(seconds, 1.0f);
        EXPECT_LE(seconds, 3.04f);
    }
    EXPECT_GT(*std::max_element(lasted.begin(), lasted.end()) - *std::min_element(lasted.begin(), lasted.end()), 0.2f)
        << "drawn afresh for each leak";
}

struct RamCase {
    const char* name;
    float speed;  // m/s of the rolling 100 kg barrel
    bool popped, leaking;
};

class BalloonOnHitRamTest : public BalloonOnHitTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(BalloonOnHitRamTest, TheBarrelRunningIntoItPopsOrLeaksIt) {
    const RamCase& c = GetParam();
    Road(-10, 10);
    BalloonOnHit& balloon = Balloon(true, {0, 0.2f, 0});
    engine::Rigidbody& barrel = TestBarrel({-2.0f, 0.5f, 0});
    barrel.SetMass(100.0f);
    barrel.SetVelocity({c.speed, 0, 0});
    barrel.SetAngularVelocity({0, 0, -c.speed / 0.5f});  // rolling, not sliding
    Seconds(0.6f);
    EXPECT_EQ(Popped(balloon), c.popped);
    EXPECT_EQ(balloon.IsInvoking("AddRotatingForce"), c.leaking);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BalloonOnHitRamTest,
                         ::testing::Values(RamCase{"Slow", 1.5f, false, false}, RamCase{"Medium", 2.8f, false, true},
                                           RamCase{"Fast", 5.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonOnHitTest, WithoutItsSoundsItStillPops) {
    BalloonOnHit& balloon = Balloon(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "AS"), 0u);
    balloon.AS = nullptr;
    balloon.PopSound1 = nullptr;
    HitWith(balloon, Stone(), 12.0f);
    Seconds(0.1f);
    EXPECT_TRUE(Popped(balloon));
}

}  // namespace
}  // namespace vexmoor
