// Every template of tools/content/hazards.py as a course places it: it loads without a fault, its
// root is the anchor (at the origin, unturned), the component a level designer tunes sits where
// the generator's notes say, and a placed copy runs three seconds of a level without an error.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "levelobjects/CircularSticks.h"
#include "levelobjects/FlyingRobot.h"
#include "levelobjects/ForkLoaderBehaviour.h"
#include "levelobjects/MoveBuzzer.h"
#include "levelobjects/OpenWall.h"
#include "levelobjects/OpenWallAuto.h"
#include "levelobjects/ParkingGate.h"
#include "levelobjects/RotatingRoadBlock.h"
#include "levelobjects/SawBehaviour.h"
#include "levelobjects/SpikeBallBehaviour.h"
#include "levelobjects/TwoSetsOpenClose.h"
#include "levelobjects/WrenchThrower.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using testsupport::hazards::HazardTest;

struct PieceCase {
    const char* name;   // the template, below Templates/Pieces/Hazards
    const char* tuned;  // the object carrying the designer's component, from the root
    std::function<bool(const GameObject&)> hasComponent;
};

template <class T>
bool Has(const GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}

class HazardTemplatesTest : public HazardTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(HazardTemplatesTest, ThePlacedTemplateLoadsCleanAndRuns) {
    const PieceCase& c = GetParam();
    const GameObject& piece = PieceTemplate(c.name);
    EXPECT_EQ(log.Count("ASSETS"), 0u) << "loaded without a fault";
    EXPECT_EQ(piece.GetTransform().LocalPosition(), engine::Vector3::Zero()) << "the root is the anchor";
    const engine::Transform* tuned =
        std::string(c.tuned).empty() ? &piece.GetTransform() : piece.GetTransform().Find(c.tuned);
    ASSERT_NE(tuned, nullptr) << c.tuned;
    EXPECT_TRUE(c.hasComponent(tuned->Owner()));
    // Something to see: every renderer has its mesh and its material.
    int drawn = 0;
    for (const engine::MeshRenderer* renderer : piece.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const auto* filter = renderer->Owner().GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_NE(filter->SharedMesh(), nullptr) << renderer->Owner().Name();
        ASSERT_FALSE(renderer->materials.empty());
        EXPECT_NE(renderer->sharedMaterial(), nullptr) << renderer->Owner().Name();
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
    // Hazards hurt through the contact rule: no part of one may pass for the barrel or be harmless.
    std::function<void(const engine::Transform&)> look = [&](const engine::Transform& part) {
        EXPECT_FALSE(part.Owner().CompareTag(Helpers::BARREL_TAG)) << part.Owner().Name();
        EXPECT_FALSE(part.Owner().CompareTag(Helpers::NO_DAMAGE_ITEM)) << part.Owner().Name();
        for (const engine::Transform* child : part.Children()) look(*child);
    };
    look(piece.GetTransform());

    Road(-20, 20);
    Run({-15, 0.5f, 0}, false);
    Place(c.name, {3, 0, 0});
    Seconds(3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, HazardTemplatesTest,
    ::testing::Values(
        PieceCase{"RotatingRoadBlock", "Beam", Has<RotatingRoadBlock>}, PieceCase{"ParkingGate", "", Has<ParkingGate>},
        PieceCase{"OpenWall", "Plate", Has<OpenWall>}, PieceCase{"OpenWallAuto", "", Has<OpenWallAuto>},
        PieceCase{"TwoSetsOpenClose", "", Has<TwoSetsOpenClose>}, PieceCase{"Saw", "Rail/Slide", Has<SawBehaviour>},
        PieceCase{"WrenchThrower", "", Has<WrenchThrower>}, PieceCase{"Wrench", "", Has<engine::Rigidbody>},
        PieceCase{"SpikeBall", "", Has<SpikeBallBehaviour>}, PieceCase{"CircularSticks", "Wheel", Has<CircularSticks>},
        PieceCase{"ForkLoader", "", Has<ForkLoaderBehaviour>}, PieceCase{"FlyingRobot", "", Has<FlyingRobot>},
        PieceCase{"MoveBuzzer", "", Has<MoveBuzzer>}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
