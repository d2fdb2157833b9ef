// The material slots of a renderer: shared assets, own copies made on first use, and what a
// spawned copy of the renderer holds.
#include "engine/render/Renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector2;

using RendererTest = render_test::ScratchAssetsTest;

Material& NewMaterial(std::vector<std::unique_ptr<Material>>& keep, const std::string& name, Color color) {
    keep.push_back(std::make_unique<Material>());
    keep.back()->SetIdentity("Materials/" + name, name);
    keep.back()->color = color;
    return *keep.back();
}

TEST_F(RendererTest, SharedMaterialsAreTheSlotsAndChangeForEveryUser) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    auto& first = GameObject::Create("First").AddComponent<MeshRenderer>();
    auto& second = GameObject::Create("Second").AddComponent<MeshRenderer>();
    first.materials = {&wood, nullptr, &bone};
    second.SetSharedMaterial(&wood);

    EXPECT_THAT(first.SharedMaterials(), ::testing::ElementsAre(&wood, nullptr, &bone));
    EXPECT_EQ(first.sharedMaterial(), &wood);
    EXPECT_EQ(second.sharedMaterial(), &wood);

    first.sharedMaterial()->color = Color::Blue();  // a shared asset: both see it
    EXPECT_EQ(second.sharedMaterial()->color, Color::Blue());

    second.SetSharedMaterials({&bone});
    EXPECT_THAT(second.SharedMaterials(), ::testing::ElementsAre(&bone));

    auto& empty = GameObject::Create("Empty").AddComponent<MeshRenderer>();
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_TRUE(empty.Materials().empty());
}

TEST_F(RendererTest, OwnMaterialsAreCopiesMadeOnFirstUseThatTakeTheSlotsPlace) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    wood.mainTexture = "textures/wood.png";
    wood.SetTextureOffset("_BaseMap", {0.5f, 0.0f});
    auto& renderer = GameObject::Create("Barrel").AddComponent<MeshRenderer>();
    auto& neighbour = GameObject::Create("Neighbour").AddComponent<MeshRenderer>();
    renderer.materials = {&wood, nullptr, &bone};
    neighbour.materials = {&wood};

    Material* own = renderer.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &wood);
    EXPECT_EQ(own->Name(), "Wood (Instance)");
    EXPECT_EQ(own->color, Color::Red());
    EXPECT_EQ(own->mainTexture, "textures/wood.png");
    EXPECT_EQ(own->GetTextureOffset("_BaseMap"), (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(renderer.material(), own);        // made once
    EXPECT_EQ(renderer.sharedMaterial(), own);  // and it is what the slot holds now
    EXPECT_TRUE(renderer.OwnsMaterial(own));
    EXPECT_FALSE(renderer.OwnsMaterial(&wood));

    own->color = Color::Green();
    EXPECT_EQ(wood.color, Color::Red());  // the asset and its other users are untouched
    EXPECT_EQ(neighbour.sharedMaterial(), &wood);

    const std::vector<Material*> all = renderer.Materials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], own);  // slot 0 already had its copy
    EXPECT_EQ(all[1], nullptr);
    ASSERT_NE(all[2], nullptr);
    EXPECT_NE(all[2], &bone);
    EXPECT_EQ(all[2]->Name(), "Bone (Instance)");
    EXPECT_EQ(renderer.Materials(), all);
}

TEST_F(RendererTest, ASpawnedCopyOwnsCopiesOfTheOriginalsOwnMaterials) {
    std::vector<std::unique_ptr<Material>> keep;
    Material& wood = NewMaterial(keep, "Wood", Color::Red());
    Material& bone = NewMaterial(keep, "Bone", Color::White());
    GameObject& original = GameObject::Create("Barrel");
    auto& renderer = original.AddComponent<MeshRenderer>();
    renderer.materials = {&wood, &bone};
    renderer.castShadows = false;
    Material* own = renderer.material();
    own->color = Color::Green();

    auto* copy = GameObject::Instantiate(original).GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->castShadows);
    Material* copied = copy->sharedMaterial();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, own);
    EXPECT_TRUE(copy->OwnsMaterial(copied));
    EXPECT_EQ(copied->color, Color::Green());
    EXPECT_EQ(copied->Name(), "Wood (Instance)");
    EXPECT_EQ(copy->SharedMaterials()[1], &bone);  // shared slots stay shared

    copied->color = Color::Blue();
    EXPECT_EQ(own->color, Color::Green());
    GameObject::Destroy(original);
    engine_->RunFrame();
    EXPECT_EQ(copy->sharedMaterial(), copied);  // lives with its own renderer
}

}  // namespace
