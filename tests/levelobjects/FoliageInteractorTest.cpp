// FoliageInteractor: every frame the foliage shader's global values follow the object's world
// position (through a moving parent too) and its two fields; the foliage props draw with the
// bending shader from an origin at their foot, so the bend grows with height above the ground.
#include "levelobjects/FoliageInteractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "support/AmbientTestSupport.h"

namespace vexmoor {
namespace {

using engine::Shader;
using engine::Vector3;
using engine::Vector4;

class FoliageInteractorTest : public testsupport::AmbientTest {
protected:
    void SetUp() override {
        AmbientTest::SetUp();
        Shader::ClearGlobals();
    }
    void TearDown() override {
        Shader::ClearGlobals();
        AmbientTest::TearDown();
    }

    static void ExpectActorAt(const Vector3& at, const std::string& when) {
        const Vector4 published = Shader::GetGlobalVector(FoliageInteractor::ACTOR_POSITION);
        EXPECT_NEAR(published.x, at.x, 1e-4f) << when;
        EXPECT_NEAR(published.y, at.y, 1e-4f) << when;
        EXPECT_NEAR(published.z, at.z, 1e-4f) << when;
        EXPECT_EQ(published.w, 0.0f) << when;
    }
};

TEST_F(FoliageInteractorTest, PublishesTheFieldsAndTheDefaultsAtConstruction) {
    const FoliageInteractor fresh;
    EXPECT_EQ(fresh.interactRadius, 2.0f);
    EXPECT_EQ(fresh.interactStrength, 10.0f);

    engine::GameObject& actor = engine::GameObject::Create("Actor");
    actor.GetTransform().SetPosition({1, 2, 3});
    auto& interactor = actor.AddComponent<FoliageInteractor>();
    Step();
    ExpectActorAt({1, 2, 3}, "first frame");
    EXPECT_EQ(Shader::GetGlobalFloat(FoliageInteractor::INTERACTION_RADIUS), 2.0f);
    EXPECT_EQ(Shader::GetGlobalFloat(FoliageInteractor::INTERACTION_STRENGTH), 10.0f);

    interactor.interactRadius = 1.6f;
    interactor.interactStrength = 0.5f;
    Step();
    EXPECT_EQ(Shader::GetGlobalFloat(FoliageInteractor::INTERACTION_RADIUS), 1.6f);
    EXPECT_EQ(Shader::GetGlobalFloat(FoliageInteractor::INTERACTION_STRENGTH), 0.5f);
}

// A falling ball carries the interactor on a child: each frame's value is where the child is then,
// in the world, not its offset from the ball.
TEST_F(FoliageInteractorTest, FollowsTheWorldPositionEveryFrame) {
    engine::GameObject& ball = engine::GameObject::Create("Ball");
    ball.GetTransform().SetPosition({4, 10, 0});
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::Rigidbody>();
    engine::GameObject& holder = World().CreateObject("Holder", &ball.GetTransform());
    holder.GetTransform().SetLocalPosition({0, 0.5f, 0});
    holder.AddComponent<FoliageInteractor>();
    Step();
    Vector3 previous = holder.GetTransform().Position();
    ExpectActorAt(previous, "first frame");
    for (int frame = 1; frame <= 20; ++frame) {
        Step();
        const Vector3 now = holder.GetTransform().Position();
        ASSERT_LT(now.y, previous.y) << "the ball falls";
        ExpectActorAt(now, "frame " + std::to_string(frame));
        previous = now;
    }
    // Moved by hand between frames, the value catches up in the next frame.
    ball.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ball.GetTransform().SetPosition({-3, 1, 1.5f});
    Step();
    ExpectActorAt(holder.GetTransform().Position(), "after the move");
    EXPECT_NEAR(holder.GetTransform().Position().x, -3.0f, 1e-3f);
}

TEST_F(FoliageInteractorTest, WithoutAnInteractorNothingIsPublished) {
    Place("GrassTuft", {0, 0, 0});
    Step(3);
    EXPECT_EQ(Shader::GlobalVectors().count(std::string(FoliageInteractor::ACTOR_POSITION)), 0u);
    EXPECT_EQ(Shader::GetGlobalFloat(FoliageInteractor::INTERACTION_RADIUS), 0.0f) << "radius 0: nothing bends";
}

// The foliage props: every part is drawn with the bending shader from an object whose origin is
// the prop's foot (the shader bends by height above the origin), and their meshes stand up from it.
TEST_F(FoliageInteractorTest, TheFoliagePropsBendFromTheirFoot) {
    struct Prop {
        std::string name;
        std::vector<std::string> parts;
        float minimumHeight;  // metres the tallest vertex stands above the foot
    };
    const std::vector<Prop> props{{"GrassTuft", {""}, 0.4f}, {"Palm", {"Tree/Trunk", "Tree/Fronds"}, 3.0f}};
    float x = 0.0f;
    for (const Prop& prop : props) {
        engine::GameObject& piece = Place(prop.name, {x += 10.0f, 0.5f, 0});
        for (const std::string& part : prop.parts) {
            engine::GameObject& object = Below(piece, part);
            EXPECT_EQ(ShaderOf(object), Shader::FOLIAGE) << prop.name << " " << part;
            EXPECT_NEAR(object.GetTransform().Position().y, 0.5f, 1e-4f) << prop.name << " " << part << " origin";
            const engine::Mesh* mesh = object.GetComponent<engine::MeshFilter>()->SharedMesh();
            ASSERT_NE(mesh, nullptr) << prop.name << " " << part;
            float lowest = 1e9f, highest = -1e9f;
            for (const Vector3& v : mesh->vertices) {
                lowest = std::min(lowest, v.y);
                highest = std::max(highest, v.y);
            }
            EXPECT_GE(lowest, -1e-3f) << prop.name << " " << part << " reaches below its foot";
            if (part == prop.parts.back()) {
                EXPECT_GT(highest, prop.minimumHeight) << prop.name;
            }
        }
    }
    Step(2);
}

}  // namespace
}  // namespace vexmoor
