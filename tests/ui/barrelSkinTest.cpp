#include "ui/barrelSkin.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/NullReferenceError.h"
#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

class barrelSkinTest : public testsupport::SkinShopTest {};

// Slot 0 takes the material itself (shared, not a copy); the other slots stay.
TEST_F(barrelSkinTest, ChangeBarrelReplacesSlotZero) {
    engine::GameObject& object = engine::GameObject::Create("Barrel");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.materials = {&LoadedMaterial("Materials/Test/Slot0"), &LoadedMaterial("Materials/Test/Slot1")};
    auto& skin = object.AddComponent<barrelSkin>();
    engine::Material& red = LoadedMaterial("Materials/Test/Red Bones");

    skin.ChangeBarrel(&red);
    ASSERT_EQ(renderer.SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer.SharedMaterials()[0], &red);
    EXPECT_EQ(renderer.SharedMaterials()[1], &LoadedMaterial("Materials/Test/Slot1"));
    EXPECT_EQ(LoadedMaterial("Materials/Test/Slot0").color, engine::Color::White()) << "the old one unchanged";
}

TEST_F(barrelSkinTest, RendererWithoutSlotsGetsOne) {
    engine::GameObject& object = engine::GameObject::Create("Barrel");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    engine::Material& red = LoadedMaterial("Materials/Test/Red Bones");
    object.AddComponent<barrelSkin>().ChangeBarrel(&red);
    EXPECT_EQ(renderer.sharedMaterial(), &red);

    EXPECT_THROW(engine::GameObject::Create("NoRenderer").AddComponent<barrelSkin>().ChangeBarrel(&red),
                 engine::NullReferenceError);
}

}  // namespace
}  // namespace vexmoor
