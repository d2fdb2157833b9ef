// The water tower on legs of the real templates: held by its body's constraints, hovering just
// clear of the road, it stands untouched; the first touch of anything (the barrel, a crate) frees
// every constraint and it topples forward; an object without a body of its own says so once.
#include "levelobjects/CriticalBuildingLegs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class CriticalBuildingLegsTest : public BreakableTest {
protected:
    engine::Rigidbody& Tower(float degrees = 0.0f) {
        Road(-10, 10);
        return *Prop("BuildingLegs", {0, 0, 0}, degrees).GetComponent<engine::Rigidbody>();
    }
};

TEST_F(CriticalBuildingLegsTest, UntouchedItStands) {
    engine::Rigidbody& tower = Tower();
    Seconds(2.0f);
    EXPECT_EQ(tower.Constraints(), engine::FREEZE_ALL);
    EXPECT_LT(Vector3::Distance(tower.Position(), {0, 0, 0}), 1e-4f);
    EXPECT_GT(tower.GetTransform().Up().y, 0.9999f);
}

struct ToucherCase {
    const char* name;
    const char* tag;
    float mass;  // kg
};

class CriticalBuildingLegsToucherTest : public CriticalBuildingLegsTest,
                                        public ::testing::WithParamInterface<ToucherCase> {};

TEST_P(CriticalBuildingLegsToucherTest, AnyTouchFreesItAndItTopples) {
    const ToucherCase& c = GetParam();
    engine::Rigidbody& tower = Tower();
    engine::Rigidbody& ram = TestBarrel({-3.0f, 0.5f, 0}, c.tag);
    ram.SetMass(c.mass);
    ram.SetVelocity({3, 0, 0});
    ram.SetAngularVelocity({0, 0, -6});
    Seconds(1.0f);
    EXPECT_EQ(tower.Constraints(), engine::FREEZE_NONE);
    Seconds(3.0f);
    EXPECT_LT(tower.GetTransform().Up().y, 0.5f) << "toppled";
    EXPECT_GT(tower.GetTransform().Up().x, 0.5f) << "forward, along the course";
}

INSTANTIATE_TEST_SUITE_P(Touchers, CriticalBuildingLegsToucherTest,
                         ::testing::Values(ToucherCase{"Barrel", "barrel", 100.0f},
                                           ToucherCase{"Crate", "Untagged", 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriticalBuildingLegsTest, WithoutABodyOfItsOwnItSaysSoOnce) {
    errorsExpected = true;
    GameObject& legs = GameObject::Create("Legs");
    legs.SetActive(false);
    legs.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    legs.AddComponent<CriticalBuildingLegs>();
    legs.GetTransform().SetPosition({0, 0.5f, 0});
    legs.SetActive(true);
    TestBarrel({0, 2.0f, 0});  // falls on it
    Seconds(1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Rigidbody"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
