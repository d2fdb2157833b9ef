// A small skin catalogue of the tests' own (barrels, bone materials, run clips, hats), a menu
// player built in code that MainPlayerSkin dresses, and a skin shop panel with its grid, shared by
// the shop and skin application tests. The catalogue is written as files under the test's own
// assets root, so that Helpers loads it as it loads the real one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/SkinItem.h"
#include "support/ProgressTestSupport.h"
#include "ui/ChangeBoneMaterial.h"
#include "ui/MainPlayerSkin.h"
#include "ui/MenuManager.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPanelItem.h"

namespace vexmoor::testsupport {

// One skin file of the test catalogue.
struct TestSkin {
    std::string name;
    SkinType type;
    int price;
    std::string extra;  // more JSON fields, as `"key": value, ...`; empty for none
};

// Eight barrels (the free default and seven priced), three skeletons (the default, one free and
// one priced), three runs (the default and two priced) and six hats ("None" and five priced).
inline std::vector<TestSkin> TestCatalogue() {
    std::vector<TestSkin> skins;
    const char* barrels[] = {"Wood Barrel", "Iron Barrel", "Gold Barrel", "Copper Barrel",
                             "Pirate Keg",  "Ice Barrel",  "Lava Barrel", "Moon Barrel"};
    const int barrelPrices[] = {0, 100, 250, 300, 400, 500, 600, 700};
    for (int i = 0; i < 8; ++i)
        skins.push_back({barrels[i], SkinType::Barrel, barrelPrices[i],
                         "\"Object3d\": {\"$template\": \"Templates/Test/" + std::string(barrels[i]) + "\"}"});
    skins.push_back({"Default Skin", SkinType::Skeleton, 0, R"("mat": "Materials/Test/Default Bones")"});
    skins.push_back({"Bare Bones", SkinType::Skeleton, 0, R"("mat": "Materials/Test/Bare Bones")"});
    skins.push_back({"Red Bones", SkinType::Skeleton, 200, R"("mat": "Materials/Test/Red Bones")"});
    skins.push_back({"Default Run", SkinType::Run, 0, R"("clip": "Animation/Test/Skin Run")"});
    skins.push_back({"Silly Run", SkinType::Run, 150, R"("clip": "Animation/Test/Skin Silly")"});
    skins.push_back({"Hop Run", SkinType::Run, 300, R"("clip": "Animation/Test/Skin Hop")"});
    skins.push_back({"None", SkinType::Hat, 0, R"("HatNumber": -1)"});
    const char* hats[] = {"Top Hat", "Crown", "Pirate Hat", "Viking Helmet", "Cap"};
    for (int i = 0; i < 5; ++i)
        skins.push_back({hats[i], SkinType::Hat, 100 * (i + 1), "\"HatNumber\": " + std::to_string(i)});
    return skins;
}

// Where a barrel skin's model template puts its root (each barrel somewhere else).
inline engine::Vector3 TemplatePositionOf(int barrel) {
    return {0.0f, 0.5f + static_cast<float>(barrel), 0.0f};
}

// The bone the run clips move, below the animated model, and the x its clips key at time 0 and 1.
constexpr const char* RUN_BONE = "Hips";

class SkinShopTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        WriteCatalogue();
        StartEngine(OwnAssets());
        MenuManager::ResetForTests();
    }
    void TearDown() override {
        MenuManager::ResetForTests();
        ProgressTest::TearDown();
    }

    engine::Engine& Engine() { return *engine_; }
    engine::AssetDatabase& Assets() { return engine_->Assets(); }
    void Frames(int count) { engine_->RunFrames(count); }

    // Loads the scene of that build index (0 "Menu", 1 "Level": both empty) before the test builds.
    void LoadScene(int buildIndex) { ASSERT_TRUE(engine_->Scenes().LoadSceneNow(buildIndex)); }

    static SkinItem& Skin(const std::string& name, SkinType type) {
        SkinItem* skin = Helpers::GetSkinItemByName(name, type);
        EXPECT_NE(skin, nullptr);
        EXPECT_EQ(skin->skinName(), name) << "not in the test catalogue";
        return *skin;
    }
    engine::Material& LoadedMaterial(const std::string& path) { return *Assets().Load<engine::Material>(path); }
    engine::AnimationClip* Clip(const std::string& path) { return Assets().Load<engine::AnimationClip>(path); }

    // --- the menu player: root with MainPlayerSkin; AnimatedModel (Animator, bone "Hips", the
    // bones' renderer with ChangeBoneMaterial on child 1 "Bones", hats under child 2), Ragdoll
    // (inactive, hats under child 2), BarrelSpawnParent.
    struct Player {
        engine::GameObject* root = nullptr;
        engine::GameObject* animated = nullptr;
        engine::GameObject* ragdoll = nullptr;
        engine::GameObject* spawnParent = nullptr;
        engine::GameObject* hips = nullptr;
        engine::Animator* animator = nullptr;
        engine::MeshRenderer* bones = nullptr;
        MainPlayerSkin* skin = nullptr;

        [[nodiscard]] bool HatShown(const engine::GameObject& model, int hat) const {
            return model.GetTransform()
                .GetChild(MainPlayerSkin::HAT_CONTAINER_CHILD)
                ->GetChild(hat)
                ->Owner()
                .ActiveSelf();
        }
        [[nodiscard]] std::vector<engine::GameObject*> Barrels() const {
            std::vector<engine::GameObject*> barrels;
            for (engine::Transform* child : spawnParent->GetTransform().Children())
                if (!child->Owner().IsDestroyRequested()) barrels.push_back(&child->Owner());
            return barrels;
        }
        // The clip the animator plays in place of the clip named `original`; nullptr when none.
        [[nodiscard]] engine::AnimationClip* OverrideFor(std::string_view original) const {
            const engine::AnimatorOverrideController* set = animator->overrideController.Get();
            return set == nullptr ? nullptr : set->GetOverride(original);
        }
        [[nodiscard]] engine::Material& BoneMaterial() const { return *bones->SharedMaterials()[4]; }
    };

    // Builds the player inactive, wires MainPlayerSkin, then activates it (dressing it) unless
    // `activate` is false. `controllerClip` names the clip the controller's run state plays.
    Player MakePlayer(const std::string& controllerClip = "Animation/Test/Running@Silly Dancing",
                      bool activate = true) {
        Player player;
        player.root = &engine::GameObject::Create("MenuPlayer");
        player.root->SetActive(false);
        player.animated = &Child(*player.root, "AnimatedModel");
        player.hips = &Child(*player.animated, RUN_BONE);
        engine::GameObject& bones = Child(*player.animated, "Bones");
        MakeHats(*player.animated);
        player.ragdoll = &Child(*player.root, "Ragdoll");
        Child(*player.ragdoll, "Pelvis");
        Child(*player.ragdoll, "Spine");
        MakeHats(*player.ragdoll);
        player.ragdoll->SetActive(false);
        player.spawnParent = &Child(*player.root, "BarrelSpawnParent");

        auto controller = std::make_unique<engine::AnimatorController>();
        engine::AnimatorState run;
        run.name = "Run";
        run.clip = Clip(controllerClip);
        controller->states.push_back(run);
        // A path per player: adding at a path replaces what was there.
        const std::string controllerPath = "Animation/Test/Controller" + std::to_string(players_++);
        Assets().Add(controllerPath, std::move(controller));
        player.animator = &player.animated->AddComponent<engine::Animator>();
        player.animator->controller = Assets().Load<engine::AnimatorController>(controllerPath);

        player.bones = &bones.AddComponent<engine::MeshRenderer>();
        for (int slot = 0; slot < 5; ++slot)
            player.bones->materials.emplace_back(&LoadedMaterial("Materials/Test/Slot" + std::to_string(slot)));
        bones.AddComponent<ChangeBoneMaterial>();

        player.skin = &player.root->AddComponent<MainPlayerSkin>();
        player.skin->AnimatedModel = player.animated;
        player.skin->Ragdoll = player.ragdoll;
        player.skin->BarrelSpawnParent = player.spawnParent;
        player.skin->TPoseClip = Clip("Animation/Test/TPose");
        if (activate) player.root->SetActive(true);
        return player;
    }

    // --- the shop: a menu manager whose screen 12 starts hidden, and skin panels.
    struct Shop {
        engine::GameObject* screen12 = nullptr;
        MenuManager* menu = nullptr;
    };
    Shop MakeMenu() {
        Shop shop;
        engine::GameObject& root = engine::GameObject::Create("Menu");
        root.SetActive(false);
        shop.menu = &root.AddComponent<MenuManager>();
        shop.menu->LaunchingScreen = &Child(root, "LaunchingScreen");
        shop.menu->screen2 = &Child(root, "screen2");
        shop.screen12 = &Child(root, "screen12");
        shop.screen12->SetActive(false);
        shop.menu->screen12 = shop.screen12;
        root.SetActive(true);
        return shop;
    }

    struct Panel {
        engine::GameObject* object = nullptr;
        SkinPanel* panel = nullptr;
        engine::GameObject* list = nullptr;
        engine::Text* name = nullptr;
        engine::Text* price = nullptr;
        engine::Text* action = nullptr;
        engine::Image* buttonImage = nullptr;
        std::vector<SkinPanelItem*> items;  // in catalogue order

        [[nodiscard]] SkinPanelItem& Item(const std::string& skin) const {
            for (SkinPanelItem* item : items)
                if (item->_item->skinName() == skin) return *item;
            ADD_FAILURE() << "no item " << skin;
            return *items.front();
        }
        [[nodiscard]] engine::Color32 ButtonColor() const { return engine::Color32::FromColor(buttonImage->color); }
    };

    // A panel of `kind` selling through `player`, built inactive with one grid item per skin of the
    // kind (as the start-up loader fills it), then activated unless `activate` is false.
    Panel MakePanel(SkinType kind, const Player& player, bool activate = true) {
        Panel made;
        made.object = &engine::GameObject::Create("Panel" + std::to_string(static_cast<int>(kind)));
        made.object->SetActive(false);
        made.list = &Child(*made.object, "List");
        made.name = &Child(*made.object, "SkinName").AddComponent<engine::Text>();
        made.price = &Child(*made.object, "Price").AddComponent<engine::Text>();
        engine::GameObject& button = Child(*made.object, "ActionButton");
        made.buttonImage = &button.AddComponent<engine::Image>();
        auto& actionButton = button.AddComponent<engine::Button>();
        made.action = &Child(button, "ActionText").AddComponent<engine::Text>();

        made.panel = &made.object->AddComponent<SkinPanel>();
        made.panel->ListLocation = made.list;
        made.panel->panelSkinType = kind;
        made.panel->_SkinManager = player.skin;
        made.panel->SkinNameText = made.name;
        made.panel->PriceText = made.price;
        made.panel->ActionButtonText = made.action;
        made.panel->ActionButton = &actionButton;

        for (SkinItem* skin : Helpers::GetAllSkinsOfType(kind)) {
            engine::GameObject& object = Child(*made.list, "Item " + skin->skinName());
            auto& item = object.AddComponent<SkinPanelItem>();
            item.SkinImage = &Child(object, "Image").AddComponent<engine::Image>();
            item.SkinPrice = &Child(object, "Price").AddComponent<engine::Text>();
            item.Locked = &Child(object, "Locked");
            item.SelectedImage = &Child(object, "Selected");
            item.SelectedImage->SetActive(false);
            item.SkinNoImageText = &Child(object, "NoImage").AddComponent<engine::Text>();
            item.SetSkinPrefabObject(skin);
            made.items.push_back(&item);
        }
        if (activate) made.object->SetActive(true);
        return made;
    }

    static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

private:
    int players_ = 0;

    static void MakeHats(engine::GameObject& model) {
        engine::GameObject& hats = Child(model, "Hats");
        for (int hat = 0; hat < 5; ++hat) Child(hats, "Hat" + std::to_string(hat));
    }

    void WriteCatalogue() const {
        for (const TestSkin& skin : TestCatalogue()) {
            const std::string folder(*Helpers::SkinFolderOf(skin.type));
            std::string fields = "\"skinType\": " + std::to_string(static_cast<int>(skin.type)) +
                                 ", \"price\": " + std::to_string(skin.price);
            if (!skin.extra.empty()) fields += ", " + skin.extra;
            WriteAsset(folder + skin.name, "{\"type\": \"SkinItem\", \"fields\": {" + fields + "}}");
        }
        const auto& skins = TestCatalogue();
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 at = TemplatePositionOf(i);
            WriteAsset("Templates/Test/" + skins[static_cast<std::size_t>(i)].name,
                       "{\"object\": {\"name\": \"" + skins[static_cast<std::size_t>(i)].name + " Model\", " +
                           "\"position\": [0, " + std::to_string(at.y) + ", 0], \"rotation\": [0, 30, 0]}}");
        }
        // Bone materials differ in colour and in every other kind of property; the renderer's own
        // slots are plain white materials of their own.
        WriteAsset(
            "Materials/Test/Default Bones",
            R"({"type": "Material", "fields": {"color": [1, 1, 1, 1], "shader": "Lit", "floats": {"_Glossiness": 0.5}}})");
        WriteAsset("Materials/Test/Bare Bones",
                   R"({"type": "Material", "fields": {"color": [0.5, 0.5, 0.5, 1], "floats": {"_Glossiness": 0.1}}})");
        WriteAsset("Materials/Test/Red Bones",
                   R"({"type": "Material", "fields": {"color": [1, 0, 0, 1], "shader": "Unlit",)"
                   R"( "mainTexture": "ui/bones.png", "floats": {"_Glossiness": 0.9},)"
                   R"( "colors": {"_EmissionColor": [0.2, 0, 0, 1]}, "textureScales": {"_MainTex": [2, 2]}}})");
        WriteAsset("Materials/Test/SkinPurchase Bones", R"({"type": "Material", "fields": {"color": [1, 1, 1, 1]}})");
        for (int slot = 0; slot < 5; ++slot)
            WriteAsset("Materials/Test/Slot" + std::to_string(slot),
                       R"({"type": "Material", "fields": {"color": [1, 1, 1, 1]}})");
        // Clips: each moves the run bone along its own axis, a unit a second, looping.
        WriteClip("Animation/Test/Running@Silly Dancing", "[0, 0, 0]", "[0, 0, 1]");
        WriteClip("Animation/Test/Default Run", "[0, 0, 0]", "[0, 0, 1]");
        WriteClip("Animation/Test/Skin Run", "[0, 0, 0]", "[1, 0, 0]");
        WriteClip("Animation/Test/Skin Silly", "[0, 0, 0]", "[0, 1, 0]");
        WriteClip("Animation/Test/Skin Hop", "[0, 0, 0]", "[1, 1, 0]");
        WriteClip("Animation/Test/TPose", "[0, 0, 0]", "[0, 0, 0]");
        WriteBytes(OwnAssets() / "scenes" / "BuildList.json", R"(["Menu", "Level"])");
        WriteBytes(OwnAssets() / "scenes" / "Menu.json", R"({"objects": []})");
        WriteBytes(OwnAssets() / "scenes" / "Level.json", R"({"objects": []})");
    }

    void WriteClip(const std::string& path, const std::string& from, const std::string& to) const {
        WriteAsset(path, std::string(R"({"type": "AnimationClip", "fields": {"length": 1, "loop": true, "curves": [)") +
                             R"({"path": ")" + RUN_BONE + R"(", "positionKeys": [{"time": 0, "value": )" + from +
                             R"(}, {"time": 1, "value": )" + to + "}]}]}}");
    }
};

}  // namespace vexmoor::testsupport
