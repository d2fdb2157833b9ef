#include "app/PreviewFlight.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "levelobjects/Flythrough.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

class PreviewFlightTest : public testsupport::LevelTest {};

TEST_F(PreviewFlightTest, TheRigTakesOverTheLevelsViewWhereItsCameraStands) {
    ChooseFirstTheme();
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(engine_->Scenes().BuildIndexOf("City")));
    Step(3);
    engine::Camera* level = engine::Camera::Main();
    ASSERT_NE(level, nullptr);
    const engine::Vector3 eye = level->GetTransform().Position();

    engine::LogCapture log;
    engine::GameObject* rig = PreviewFlight::Begin();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->GetTransform().Position(), eye);
    EXPECT_NE(rig->GetComponent<Flythrough>(), nullptr);
    auto* own = rig->GetComponent<engine::Camera>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsActiveAndEnabled());
    EXPECT_FALSE(level->Enabled()) << "the level's camera no longer draws";
    EXPECT_EQ(own->clearFlags, level->clearFlags) << "the theme's sky, as the level's camera painted it";
    EXPECT_EQ(own->backgroundGradient.size(), level->backgroundGradient.size());
    EXPECT_EQ(own->farClipPlane, level->farClipPlane);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});

    // The rig flies on from there while the level goes on under it.
    Step(10);
    EXPECT_TRUE(own->IsActiveAndEnabled());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(PreviewFlightTest, WithoutAMainCameraNothingIsPutInAndOneErrorSaysWhy) {
    engine::LogCapture log;
    EXPECT_EQ(PreviewFlight::Begin(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "APP: --flythrough: the scene has no main camera to take over from"),
              1u);
}

}  // namespace
}  // namespace vexmoor
