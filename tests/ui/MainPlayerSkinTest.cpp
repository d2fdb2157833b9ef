#include "ui/MainPlayerSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "src/debug/LogCapture.h"
#include "support/Near.h"
#include "support/SkinShopTestSupport.h"

namespace vexmoor {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testsupport::Near;
using testsupport::SameRotation;

class MainPlayerSkinTest : public testsupport::SkinShopTest {
protected:
    void Wear(const std::string& barrel, const std::string& skeleton, const std::string& run, const std::string& hat) {
        GameData& record = GameData::GetInstance();
        record._BarrelSkinName(barrel);
        record._SkeletonSkinName(skeleton);
        record._RunSkinName(run);
        record._HatSkinName(hat);
    }

    // Which hats of each model are shown, as "01000 01000" (animated model, ragdoll).
    static std::string HatsShown(const Player& player) {
        std::string shown;
        for (const engine::GameObject* model : {player.animated, player.ragdoll}) {
            if (!shown.empty()) shown += ' ';
            for (int hat = 0; hat < 5; ++hat) shown += player.HatShown(*model, hat) ? '1' : '0';
        }
        return shown;
    }
};

// On creation the model wears the four skins of the save record, and nothing is stored.
TEST_F(MainPlayerSkinTest, CreationDressesTheModelInTheWornSkins) {
    LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    Wear("Gold Barrel", "Red Bones", "Silly Run", "Crown");
    const std::string savedBefore = testsupport::ReadBytes(SaveFile());

    const Player player = MakePlayer();

    EXPECT_EQ(player.skin->MainRunAnimator.Get(), player.animator) << "taken from AnimatedModel";
    const std::vector<engine::GameObject*> barrels = player.Barrels();
    ASSERT_EQ(barrels.size(), 1u);
    EXPECT_EQ(barrels[0]->Name(), "Gold Barrel Model");
    EXPECT_EQ(player.skin->CurrentBarrel.Get(), barrels[0]);
    EXPECT_FALSE(player.skin->isBarrelFound);
    EXPECT_TRUE(Near(barrels[0]->GetTransform().LocalPosition(), testsupport::TemplatePositionOf(2)))
        << "the first model keeps its template's pose";
    EXPECT_TRUE(SameRotation(barrels[0]->GetTransform().LocalRotation(), Quaternion::Euler(0, 30, 0)));

    EXPECT_EQ(player.BoneMaterial().color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(player.BoneMaterial().shader, "Unlit");
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/Skin Silly"));
    EXPECT_EQ(HatsShown(player), "01000 01000");
    EXPECT_EQ(player.skin->item->skinName(), "Crown") << "the hat is applied last";

    EXPECT_EQ(testsupport::ReadBytes(SaveFile()), savedBefore) << "dressing saves nothing";
}

// A worn name that no skin of its kind carries (a skin taken out of the game) dresses the kind's
// default, which becomes the worn skin.
TEST_F(MainPlayerSkinTest, WornNameThatNoSkinCarriesDressesTheDefault) {
    LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    Wear("Retired Barrel", "Retired Bones", "Retired Run", "Retired Hat");

    const Player player = MakePlayer();

    const std::vector<engine::GameObject*> barrels = player.Barrels();
    ASSERT_EQ(barrels.size(), 1u);
    EXPECT_EQ(barrels[0]->Name(), "Wood Barrel Model");
    EXPECT_EQ(player.BoneMaterial().color, engine::Color::White());
    EXPECT_FLOAT_EQ(player.BoneMaterial().GetFloat("_Glossiness"), 0.5f) << "the default bones' material";
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/Skin Run"));
    EXPECT_EQ(HatsShown(player), "00000 00000");

    const std::unique_ptr<GameData> stored = Stored();
    EXPECT_EQ(stored->barrelSkinName, "Wood Barrel");
    EXPECT_EQ(stored->skeletonSkinName, "Default Skin");
    EXPECT_EQ(stored->runSkinName, "Default Run");
    EXPECT_EQ(stored->hatSkinName, "None");
}

// Every hat of both models is hidden first; HatNumber -1 shows none.
TEST_F(MainPlayerSkinTest, HatShowsOnlyItsNumberOnBothModels) {
    Wear("Wood Barrel", "Default Skin", "Default Run", "Viking Helmet");
    const Player player = MakePlayer();
    ASSERT_EQ(HatsShown(player), "00010 00010");
    struct Case {
        const char* hat;
        const char* shown;
    };
    const Case cases[] = {
        {"None", "00000 00000"},  {"Top Hat", "10000 10000"}, {"Cap", "00001 00001"},
        {"Crown", "01000 01000"}, {"None", "00000 00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hat);
        player.skin->UpdateSkin(c.hat, SkinType::Hat, false);
        EXPECT_EQ(HatsShown(player), c.shown);
    }
}

// A barrel model swapped in the shop takes the exact place of the one it replaces.
TEST_F(MainPlayerSkinTest, ThreeBarrelPreviewsLeaveOneBarrelAtThePoseOfTheFirst) {
    const Player player = MakePlayer();
    engine::Transform& first = player.skin->CurrentBarrel->GetTransform();
    const Vector3 moved{1.0f, 2.0f, 3.0f};
    const Quaternion turned = Quaternion::Euler(10, 20, 45);
    first.SetLocalPosition(moved);
    first.SetLocalRotation(turned);

    for (const char* barrel : {"Iron Barrel", "Gold Barrel", "Copper Barrel"})
        player.skin->UpdateSkin(barrel, SkinType::Barrel, false);
    Frames(1);  // the replaced models go at the end of the frame

    ASSERT_EQ(player.spawnParent->GetTransform().ChildCount(), 1);
    const engine::GameObject& barrel = player.spawnParent->GetTransform().GetChild(0)->Owner();
    EXPECT_EQ(barrel.Name(), "Copper Barrel Model");
    EXPECT_EQ(player.skin->CurrentBarrel.Get(), &barrel);
    EXPECT_TRUE(player.skin->isBarrelFound);
    EXPECT_TRUE(Near(barrel.GetTransform().LocalPosition(), moved));
    EXPECT_TRUE(SameRotation(barrel.GetTransform().LocalRotation(), turned));
    EXPECT_EQ(GameData::GetInstance().barrelSkinName, "Wood Barrel") << "previews are not worn";
}

// In the main menu scene the run skin replaces the menu's dance clip, elsewhere the level's run;
// the animator then plays the skin's clip on the bones.
TEST_F(MainPlayerSkinTest, RunSkinReplacesTheClipNamedByTheScene) {
    struct Case {
        int buildIndex;
        const char* controllerClip;
        std::string_view replaced;
        std::string_view untouched;
    };
    const Case cases[] = {
        {Helpers::MAIN_MENU_BUILD_INDEX, "Animation/Test/Running@Silly Dancing", "Running@Silly Dancing",
         "Default Run"},
        {Helpers::MAIN_MENU_BUILD_INDEX + 1, "Animation/Test/Default Run", "Default Run", "Running@Silly Dancing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        LoadScene(c.buildIndex);
        EXPECT_EQ(MainPlayerSkin::RunClipName(), c.replaced);
        const Player player = MakePlayer(c.controllerClip);

        player.skin->UpdateSkin("Hop Run", SkinType::Run, false);
        EXPECT_EQ(player.OverrideFor(c.replaced), Clip("Animation/Test/Skin Hop"));
        EXPECT_EQ(player.OverrideFor(c.untouched), nullptr);
        EXPECT_EQ(player.skin->animatorOverrideController.Get(), player.animator->overrideController.Get());

        Frames(15);  // a quarter of a second into the hop clip: along (1, 1, 0)
        const Vector3 at = player.hips->GetTransform().LocalPosition();
        EXPECT_GT(at.x, 0.1f);
        EXPECT_NEAR(at.x, at.y, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f) << "not the controller's own clip";
    }
}

// Each new override set is made over the animator's current one, so overrides of other clips set
// before stay.
TEST_F(MainPlayerSkinTest, RunSkinKeepsTheOverridesOfOtherClips) {
    LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    Player player = MakePlayer("Animation/Test/Running@Silly Dancing", false);
    auto authored = std::make_unique<engine::AnimatorOverrideController>(player.animator->controller.Get());
    authored->SetOverride("Idle", Clip("Animation/Test/TPose"));
    Assets().Add("Animation/Test/Authored", std::move(authored));
    player.animator->overrideController = Assets().Load<engine::AnimatorOverrideController>("Animation/Test/Authored");
    player.root->SetActive(true);

    player.skin->UpdateSkin("Silly Run", SkinType::Run, false);
    player.skin->UpdateSkin("Hop Run", SkinType::Run, false);

    EXPECT_EQ(player.OverrideFor("Idle"), Clip("Animation/Test/TPose"));
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/Skin Hop"));
    EXPECT_EQ(player.animator->overrideController->controller.Get(), player.animator->controller.Get());
}

// With ToBeSaved the skin becomes the worn one of its kind, in the save file; without, nothing changes.
TEST_F(MainPlayerSkinTest, OnlyASavedSkinBecomesTheWornOne) {
    const Player player = MakePlayer();
    struct Case {
        const char* name;
        SkinType type;
    };
    const Case cases[] = {
        {"Moon Barrel", SkinType::Barrel},
        {"Bare Bones", SkinType::Skeleton},
        {"Silly Run", SkinType::Run},
        {"Top Hat", SkinType::Hat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> before = GameData::GetInstance().GetChoosenSkinItemOfType(c.type);
        player.skin->UpdateSkin(c.name, c.type, false);
        EXPECT_EQ(GameData::GetInstance().GetChoosenSkinItemOfType(c.type), before);
        EXPECT_EQ(Stored()->GetChoosenSkinItemOfType(c.type), before);

        player.skin->UpdateSkin(c.name, c.type, true);
        EXPECT_EQ(GameData::GetInstance().GetChoosenSkinItemOfType(c.type), c.name);
        EXPECT_EQ(Stored()->GetChoosenSkinItemOfType(c.type), c.name);
    }
}

// Closing the Run panel puts the T-pose in place of the menu clip and stops the animator.
TEST_F(MainPlayerSkinTest, RunPanelDisabledStopsTheModelInTheTPose) {
    LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
    const Player player = MakePlayer();
    Frames(10);
    const Vector3 running = player.hips->GetTransform().LocalPosition();
    ASSERT_GT(running.x, 0.05f) << "the default run skin plays";

    player.skin->RunPanelDisabled();
    EXPECT_FALSE(player.animator->Enabled());
    EXPECT_EQ(player.OverrideFor(MainPlayerSkin::MENU_RUN_CLIP), Clip("Animation/Test/TPose"));
    Frames(10);
    EXPECT_TRUE(Near(player.hips->GetTransform().LocalPosition(), running)) << "nothing animates";
}

// A designer-set animator is kept.
TEST_F(MainPlayerSkinTest, DesignerSetAnimatorIsKept) {
    Player player = MakePlayer("Animation/Test/Default Run", false);
    engine::GameObject& other = Child(*player.root, "Other");
    auto& animator = other.AddComponent<engine::Animator>();
    animator.controller = player.animator->controller;
    player.skin->MainRunAnimator = &animator;
    player.root->SetActive(true);

    EXPECT_EQ(player.skin->MainRunAnimator.Get(), &animator);
    EXPECT_EQ(animator.overrideController->GetOverride(MainPlayerSkin::LEVEL_RUN_CLIP),
              Clip("Animation/Test/Skin Run"));
    EXPECT_EQ(player.animator->overrideController.Get(), nullptr);
}

// The authored riders against what MainPlayerSkin relies on, with the authored catalogue: the hats
// under child 2 of both models, the bones' slot 4, the clip the run skins replace, and every skin's
// resources resolving.
class AuthoredRiderSkinTest : public testsupport::ProgressTest {};

TEST_F(AuthoredRiderSkinTest, RidersAndCatalogueCarryWhatTheSkinsNeed) {
    engine::AssetDatabase& assets = engine_->Assets();
    int hats = 0;  // the hats a rider must carry: one past the highest HatNumber
    for (const SkinItem* hat : Helpers::GetAllSkinsOfType(SkinType::Hat)) hats = std::max(hats, hat->HatNumber + 1);
    for (const SkinItem* skin : Helpers::GetAllSkinsOfType(SkinType::Skeleton)) {
        SCOPED_TRACE(skin->skinName());
        EXPECT_NE(assets.Load<engine::Material>(skin->mat), nullptr);
    }
    for (const SkinItem* skin : Helpers::GetAllSkinsOfType(SkinType::Run)) {
        SCOPED_TRACE(skin->skinName());
        EXPECT_NE(assets.Load<engine::AnimationClip>(skin->clip), nullptr);
    }
    for (const SkinItem* skin : Helpers::GetAllSkinsOfType(SkinType::Barrel))
        EXPECT_TRUE(skin->Object3d) << skin->skinName();

    struct Case {
        const char* templatePath;
        std::string_view runClip;
    };
    const Case cases[] = {
        {"Templates/MenuPlayer", MainPlayerSkin::MENU_RUN_CLIP},
        {"Templates/Player", MainPlayerSkin::LEVEL_RUN_CLIP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        const engine::GameObject* rider = assets.LoadTemplate(c.templatePath);
        ASSERT_NE(rider, nullptr);
        const MainPlayerSkin* skin = rider->GetComponent<MainPlayerSkin>();
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->AnimatedModel && skin->Ragdoll && skin->BarrelSpawnParent);
        EXPECT_TRUE(skin->TPoseClip);
        for (const engine::GameObject* model : {skin->AnimatedModel.Get(), skin->Ragdoll.Get()}) {
            const engine::Transform* container = model->GetTransform().GetChild(MainPlayerSkin::HAT_CONTAINER_CHILD);
            ASSERT_NE(container, nullptr) << model->Name();
            EXPECT_GE(container->ChildCount(), hats) << model->Name();
        }
        const ChangeBoneMaterial* bones = skin->AnimatedModel->GetComponentInChildren<ChangeBoneMaterial>(true);
        ASSERT_NE(bones, nullptr);
        const engine::Renderer* renderer = bones->GetComponent<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_GT(renderer->SharedMaterials().size(), 4u);
        EXPECT_NE(renderer->SharedMaterials()[4], nullptr);
        const engine::Animator* animator = skin->AnimatedModel->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator != nullptr && animator->controller);
        bool named = false;
        for (const engine::AnimatorState& state : animator->controller->states)
            named = named || (state.clip && state.clip->Name() == c.runClip);
        EXPECT_TRUE(named) << "a state plays the clip " << c.runClip;
    }
}

// The menu rider dresses itself in the authored defaults without a fault.
TEST_F(AuthoredRiderSkinTest, MenuRiderDressesWithoutFaults) {
    engine::LogCapture log;
    engine::GameObject& rider =
        engine::GameObject::Instantiate(*engine_->Assets().LoadTemplate("Templates/MenuPlayer"));
    engine_->RunFrames(2);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
    const MainPlayerSkin& skin = *rider.GetComponent<MainPlayerSkin>();
    EXPECT_EQ(skin.BarrelSpawnParent->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(skin.animatorOverrideController);
}

}  // namespace
}  // namespace vexmoor
