// The breakable crate of the real templates: it breaks on an impact force (impulse / physics step)
// strictly above Force, once however many hard hits a step brings, into its prepared broken copy
// at its own place, turn and parent, the pieces carrying on with the crate's motion; the real
// barrel at a walk only pushes it, at a run smashes it; a crate without a broken version says so
// once and stays whole.
#include "levelobjects/Destroy3DObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class Destroy3DObjectTest : public BreakableTest {
protected:
    // A crate floating at `at` (gravity off) and a stone to hit it with.
    GameObject& FloatingCrate(Vector3 at, float degrees = 0.0f) {
        GameObject& crate = Prop("Crate", at, degrees);
        crate.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        Step();  // its first frame
        return crate;
    }
    engine::Collider& Stone() {
        GameObject& stone = GameObject::Create("Stone");
        stone.GetTransform().SetPosition({0, 20, 0});
        stone.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        return stone.AddComponent<engine::SphereCollider>();
    }
    static engine::Collider& CrateCollider(GameObject& crate) { return *crate.GetComponent<engine::BoxCollider>(); }
    int Pieces() {
        GameObject* broken = Live("PlacedCrate/CrateBroken");
        return broken == nullptr ? 0 : broken->GetTransform().ChildCount();
    }
};

struct ThresholdCase {
    const char* name;
    float force;    // N
    float impulse;  // N*s, in one step of 0.02 s
    bool breaks;
};

class Destroy3DObjectThresholdTest : public Destroy3DObjectTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Destroy3DObjectThresholdTest, BreaksOnlyAboveTheForce) {
    const ThresholdCase& c = GetParam();
    ASSERT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    GameObject& crate = FloatingCrate({0, 5, 0});
    auto& breakable = *crate.GetComponent<Destroy3DObject>();
    breakable.Force = c.force;
    engine::Collider& stone = Stone();
    breakable.OnCollisionEnter(Hit(CrateCollider(crate), stone, c.impulse));
    EXPECT_EQ(breakable.isDestroyed, c.breaks);
    Step();
    EXPECT_EQ(Live("PlacedCrate/Crate") == nullptr, c.breaks);
    EXPECT_EQ(Pieces(), c.breaks ? 8 : 0);
}

INSTANTIATE_TEST_SUITE_P(Impacts, Destroy3DObjectThresholdTest,
                         ::testing::Values(ThresholdCase{"JustBelow", 500, 9.9f, false},
                                           ThresholdCase{"Exactly", 500, 10.0f, false},
                                           ThresholdCase{"JustAbove", 500, 10.1f, true},
                                           ThresholdCase{"TemplateForceSoftHit", 1500, 29.0f, false},
                                           ThresholdCase{"TemplateForceHardHit", 1500, 31.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Destroy3DObjectTest, TwoHardHitsInOneStepSpawnOneBrokenCopy) {
    GameObject& crate = FloatingCrate({0, 5, 0});
    auto& breakable = *crate.GetComponent<Destroy3DObject>();
    engine::Collider& stone = Stone();
    breakable.OnCollisionEnter(Hit(CrateCollider(crate), stone, 100.0f));
    breakable.OnCollisionEnter(Hit(CrateCollider(crate), stone, 100.0f));
    Step();
    EXPECT_EQ(World().FindObjectsOfType<Destroy3DObject>().size(), 0u);
    const engine::Transform& holder = Live("PlacedCrate")->GetTransform();
    int copies = 0;
    for (int i = 0; i < holder.ChildCount(); ++i)
        if (holder.GetChild(i)->Owner().Name() == "CrateBroken") ++copies;
    EXPECT_EQ(copies, 1);
}

TEST_F(Destroy3DObjectTest, TheBrokenCopyTakesThePlaceTurnParentAndMotionOfTheWhole) {
    const Vector3 at{2, 5, 0.5f};
    GameObject& crate = FloatingCrate(at, 30.0f);
    auto& body = *crate.GetComponent<engine::Rigidbody>();
    const Vector3 velocity{3, 1, 0};
    const Vector3 spin{0, 0, 2};
    body.SetVelocity(velocity);
    body.SetAngularVelocity(spin);
    const float mass = body.Mass();
    Step();
    const Vector3 place = crate.GetTransform().Position();
    const engine::Quaternion turn = crate.GetTransform().Rotation();
    const Vector3 centre = body.WorldCenterOfMass();
    crate.GetComponent<Destroy3DObject>()->OnCollisionEnter(Hit(CrateCollider(crate), Stone(), 100.0f));

    GameObject* broken = Live("PlacedCrate/CrateBroken");
    ASSERT_NE(broken, nullptr) << "spawned under the crate's parent";
    EXPECT_LT(Vector3::Distance(broken->GetTransform().Position(), place), 1e-4f);
    EXPECT_GT(engine::Quaternion::Dot(broken->GetTransform().Rotation(), turn), 0.9999f);
    Vector3 momentum;
    float total = 0.0f;
    for (auto* piece : broken->GetComponentsInChildren<engine::Rigidbody>()) {
        const Vector3 expected = velocity + Vector3::Cross(spin, piece->GetTransform().Position() - centre);
        EXPECT_LT(Vector3::Distance(piece->Velocity(), expected), 0.05f) << piece->Name();
        momentum += piece->Velocity() * piece->Mass();
        total += piece->Mass();
    }
    EXPECT_NEAR(total, mass, 1e-3f) << "the pieces weigh what the crate did";
    EXPECT_LT(Vector3::Distance(momentum, velocity * mass), 0.05f * mass) << "the crate's momentum carries on";
    Step(5);
    for (auto* piece : broken->GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_GT(piece->Velocity().x, 1.0f) << piece->Name() << " kept moving with the whole";
}

struct RamCase {
    const char* name;
    float speed;  // m/s of the 100 kg ram
    bool breaks;
};

class Destroy3DObjectRamTest : public Destroy3DObjectTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(Destroy3DObjectRamTest, TheCrateOnTheRoadBreaksOnlyWhenHitHard) {
    const RamCase& c = GetParam();
    Road(-10, 10);
    Prop("Crate", {0, 0, 0});
    Seconds(1.0f);
    ASSERT_NE(Live("PlacedCrate/Crate"), nullptr) << "resting on the road does not break it";
    engine::Rigidbody& ram = TestBarrel({-2.0f, 0.5f, 0}, "Untagged");
    ram.SetMass(100.0f);
    ram.SetVelocity({c.speed, 0, 0});
    Seconds(1.5f);
    EXPECT_EQ(Live("PlacedCrate/Crate") == nullptr, c.breaks);
    EXPECT_EQ(Pieces(), c.breaks ? 8 : 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Destroy3DObjectRamTest,
                         ::testing::Values(RamCase{"Walk", 0.4f, false}, RamCase{"Run", 4.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Destroy3DObjectTest, WithoutABrokenVersionItSaysSoOnceAndStaysWhole) {
    errorsExpected = true;
    GameObject& crate = Prop("Crate", {0, 5, 0}, 0.0f,
                             [](GameObject& c) { c.GetComponent<Destroy3DObject>()->DestroyedObject = nullptr; });
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "DestroyedObject"), 1u);
    crate.GetComponent<Destroy3DObject>()->OnCollisionEnter(Hit(CrateCollider(crate), Stone(), 100.0f));
    Step();
    EXPECT_NE(Live("PlacedCrate/Crate"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
