#include "ui/ChangeBoneMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NullReferenceError.h"
#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

class ChangeBoneMaterialTest : public testsupport::SkinShopTest {
protected:
    engine::MeshRenderer& MakeRenderer(engine::GameObject& object, const std::vector<std::string>& slots) {
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        for (const std::string& path : slots) renderer.materials.emplace_back(&LoadedMaterial(path));
        return renderer;
    }
    static std::vector<std::string> FiveSlots() {
        return {"Materials/Test/Slot0", "Materials/Test/Slot1", "Materials/Test/Slot2", "Materials/Test/Slot3",
                "Materials/Test/Slot4"};
    }
};

// Slot 4's shared material takes every property of the skin's material, so every model using it
// shows the new bones; the other slots keep theirs.
TEST_F(ChangeBoneMaterialTest, ChangeMaterialCopiesEveryPropertyIntoSharedSlotFour) {
    engine::GameObject& object = engine::GameObject::Create("Bones");
    engine::MeshRenderer& renderer = MakeRenderer(object, FiveSlots());
    engine::MeshRenderer& other = MakeRenderer(engine::GameObject::Create("OtherBones"), {"Materials/Test/Slot4"});
    auto& change = object.AddComponent<ChangeBoneMaterial>();

    change.ChangeMaterial(Skin("Red Bones", SkinType::Skeleton));

    const engine::Material& red = LoadedMaterial("Materials/Test/Red Bones");
    engine::Material& slot4 = *renderer.SharedMaterials()[4];
    EXPECT_EQ(&slot4, &LoadedMaterial("Materials/Test/Slot4")) << "changed in place, not replaced";
    EXPECT_EQ(slot4.Name(), "Slot4") << "the identity stays";
    EXPECT_EQ(slot4.color, red.color);
    EXPECT_EQ(slot4.shader, "Unlit");
    EXPECT_EQ(slot4.mainTexture, "ui/bones.png");
    EXPECT_FLOAT_EQ(slot4.GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(slot4.GetColor("_EmissionColor"), (engine::Color{0.2f, 0, 0, 1}));
    EXPECT_EQ(slot4.GetTextureScale("_MainTex"), (engine::Vector2{2, 2}));
    EXPECT_EQ(other.sharedMaterial()->color, red.color) << "shared with every model";
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(renderer.SharedMaterials()[slot]->color, engine::Color::White());
    EXPECT_FALSE(renderer.OwnsMaterial(&slot4));
}

// Fewer than five slots, no renderer, or a skin without a material: the null-reference error, and
// no material changes.
TEST_F(ChangeBoneMaterialTest, MissingSlotRendererOrMaterialIsANullReference) {
    engine::GameObject& short_ = engine::GameObject::Create("FourSlots");
    engine::MeshRenderer& four = MakeRenderer(
        short_, {"Materials/Test/Slot0", "Materials/Test/Slot1", "Materials/Test/Slot2", "Materials/Test/Slot3"});
    EXPECT_THROW(short_.AddComponent<ChangeBoneMaterial>().ChangeMaterial(Skin("Red Bones", SkinType::Skeleton)),
                 engine::NullReferenceError);
    for (engine::Material* material : four.SharedMaterials()) EXPECT_EQ(material->color, engine::Color::White());

    EXPECT_THROW(engine::GameObject::Create("Bare").AddComponent<ChangeBoneMaterial>().ChangeMaterial(
                     Skin("Red Bones", SkinType::Skeleton)),
                 engine::NullReferenceError);

    engine::GameObject& object = engine::GameObject::Create("Bones");
    engine::MeshRenderer& renderer = MakeRenderer(object, FiveSlots());
    SkinItem& noMaterial = Skin("Bare Bones", SkinType::Skeleton);
    noMaterial.mat.clear();
    EXPECT_THROW(object.AddComponent<ChangeBoneMaterial>().ChangeMaterial(noMaterial), engine::NullReferenceError);
    EXPECT_EQ(renderer.SharedMaterials()[4]->color, engine::Color::White());
}

// Only renderers whose material is a "SkinPurchase" one take the skin, each in a copy of its own,
// inactive parts included.
TEST_F(ChangeBoneMaterialTest, ChildrenOfPurchasedMaterialsTakeTheSkinInTheirOwnCopies) {
    engine::GameObject& root = engine::GameObject::Create("Skeleton");
    auto& change = root.AddComponent<ChangeBoneMaterial>();
    engine::GameObject& purchased = Child(root, "Skull");
    engine::MeshRenderer& skull = MakeRenderer(purchased, {"Materials/Test/SkinPurchase Bones"});
    engine::GameObject& hidden = Child(purchased, "Jaw");
    engine::MeshRenderer& jaw = MakeRenderer(hidden, {"Materials/Test/SkinPurchase Bones"});
    hidden.SetActive(false);
    engine::MeshRenderer& plain = MakeRenderer(Child(root, "Rib"), {"Materials/Test/Slot0"});
    engine::MeshRenderer& outside =
        MakeRenderer(engine::GameObject::Create("Elsewhere"), {"Materials/Test/SkinPurchase Bones"});

    change.ChangeChildrenSkeletonMaterial(Skin("Red Bones", SkinType::Skeleton));

    for (engine::MeshRenderer* renderer : {&skull, &jaw}) {
        const engine::Material& own = *renderer->sharedMaterial();
        EXPECT_TRUE(renderer->OwnsMaterial(&own));
        EXPECT_EQ(own.color, (engine::Color{1, 0, 0, 1}));
        EXPECT_FLOAT_EQ(own.GetFloat("_Glossiness"), 0.9f);
    }
    EXPECT_EQ(LoadedMaterial("Materials/Test/SkinPurchase Bones").color, engine::Color::White()) << "shared kept";
    EXPECT_EQ(outside.sharedMaterial()->color, engine::Color::White());
    EXPECT_EQ(plain.sharedMaterial()->color, engine::Color::White());
    EXPECT_FALSE(plain.OwnsMaterial(plain.sharedMaterial()));
}

}  // namespace
}  // namespace vexmoor
