// The look of each theme scene: its sky (the camera's gradient), its own render settings with a
// fog the colour of the sky's horizon, its own sun, and a backdrop behind the course that covers
// the longest course and never touches play. The pictures check that the backdrop is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/LevelPicturesSupport.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float LONGEST_COURSE = 280.0f;  // metres along +x
constexpr float LANE_BACK = 5.0f;         // the course's props stand at z <= 5; scenery beyond

struct Theme {
    const char* name;
    int sceneIndex;  // in the build list
    int catalogueIndex;
};
const Theme THEMES[] = {{"Beach", 1, 0}, {"City", 2, 1}, {"Factory", 3, 2}};

// Every object below `root`, `root` included.
std::vector<GameObject*> Tree(GameObject& root) {
    std::vector<GameObject*> all{&root};
    for (std::size_t i = 0; i < all.size(); ++i) {
        engine::Transform& at = all[i]->GetTransform();
        for (int c = 0; c < at.ChildCount(); ++c) all.push_back(&at.GetChild(c)->Owner());
    }
    return all;
}

// Loads the theme's scene with its `level` chosen, as the menu would.
void LoadTheme(engine::Engine& engine, const Theme& theme, int level) {
    ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().at(static_cast<std::size_t>(theme.catalogueIndex));
    LevelManager::SetLevelNumber(level);
    ASSERT_EQ(engine.Scenes().SceneNameAt(theme.sceneIndex), theme.name);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(theme.sceneIndex));
    engine.RunFrames(2);
}

class ThemeLookTest : public testsupport::LevelTest, public ::testing::WithParamInterface<Theme> {};

TEST_P(ThemeLookTest, LoadsWithItsSkyFogSunAndBackdropAndNoError) {
    const Theme& theme = GetParam();
    engine::LogCapture log;
    LoadTheme(*engine_, theme, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u) << log.Texts(engine::LogLevel::Error).front();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0u) << log.Texts(engine::LogLevel::Warning).front();

    // The sky: a gradient from the horizon up, the horizon's colour also the camera's plain one.
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Gradient);
    ASSERT_GE(camera->backgroundGradient.size(), 3u);
    const auto top = std::max_element(camera->backgroundGradient.begin(), camera->backgroundGradient.end(),
                                      [](const auto& a, const auto& b) { return a.position < b.position; });
    EXPECT_NE(top->color, camera->backgroundColor) << "the top of the sky differs from its horizon";
    const bool horizonInSky =
        std::any_of(camera->backgroundGradient.begin(), camera->backgroundGradient.end(), [&](const auto& stop) {
            return stop.color == camera->backgroundColor && stop.position > 0.3f && stop.position < 0.7f;
        });
    EXPECT_TRUE(horizonInSky) << "the camera's plain colour is the gradient's stop at the horizon";

    // The scene's own settings: a fog that melts the far scenery into the horizon.
    EXPECT_EQ(engine_->Scenes().ActiveRenderSettings(), std::string("Settings/Render/") + theme.name);
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    EXPECT_GT(settings.fogDensity, 0.0f);
    EXPECT_LT(settings.fogDensity, 0.03f) << "the course itself, 10 m away, stays clear";
    EXPECT_EQ(settings.fogColor, camera->backgroundColor);

    // One sun lights the scene: the backdrop's (the rig's is switched off).
    GameObject* backdrop = GameObject::Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    std::vector<const engine::Light*> suns;
    for (const engine::Light* light : engine_->GetWorld().FindObjectsOfType<engine::Light>())
        if (light->Enabled() && light->type == engine::Light::DIRECTIONAL) suns.push_back(light);
    ASSERT_EQ(suns.size(), 1u);
    EXPECT_EQ(&suns.front()->Owner(), &backdrop->GetTransform().Find("Sun")->Owner());
    EXPECT_TRUE(suns.front()->shadows) << "the rider still casts its shadow";

    // The backdrop: behind the lane, from before the start to past the longest course, with
    // nothing that collides or casts a shadow onto the course.
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    int drawn = 0;
    for (GameObject* object : Tree(*backdrop)) {
        EXPECT_EQ(object->GetComponent<engine::Collider>(), nullptr) << object->Name() << " collides";
        EXPECT_EQ(object->GetComponent<engine::Rigidbody>(), nullptr) << object->Name() << " has a body";
        const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) continue;
        ++drawn;
        const engine::Vector3 at = object->GetTransform().Position();
        EXPECT_GT(at.z, LANE_BACK) << object->Name() << " stands in the lane";
        EXPECT_FALSE(renderer->castShadows) << object->Name();
        ASSERT_NE(renderer->sharedMaterial(), nullptr) << object->Name() << " draws in magenta";
    }
    EXPECT_GT(drawn, 20);
    // The repeated scenery alone (not the long far strips) runs the course's whole length.
    for (GameObject* object : Tree(backdrop->GetTransform().Find("Segments")->Owner())) {
        const engine::MeshFilter* filter = object->GetComponent<engine::MeshFilter>();
        if (filter == nullptr || filter->SharedMesh() == nullptr) continue;
        const float half = filter->SharedMesh()->GetBounds().size.x * object->GetTransform().LossyScale().x * 0.5f;
        lowest = std::min(lowest, object->GetTransform().Position().x - std::abs(half));
        highest = std::max(highest, object->GetTransform().Position().x + std::abs(half));
    }
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GT(highest, LONGEST_COURSE);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeLookTest, ::testing::ValuesIn(THEMES),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// The same scenes drawn in a window: the backdrop changes a clear share of the picture (the
// factory's haze keeps its scenery close to the sky: about 14 %), and the top of the screen shows
// the sky's top colour.
class ThemePicturesTest : public testsupport::LevelPicturesTest, public ::testing::WithParamInterface<Theme> {
protected:
    ThemePicturesTest() : LevelPicturesTest("vexmoor-theme-pictures") {}
};

TEST_P(ThemePicturesTest, TheBackdropAndTheSkyAreDrawn) {
    const Theme& theme = GetParam();
    LoadTheme(*engine_, theme, 2);
    StartRun();
    engine_->RunFrames(30);
    const std::string name = std::string("theme-look-") + theme.name;
    Picture(name + ".png");

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto top = std::max_element(camera->backgroundGradient.begin(), camera->backgroundGradient.end(),
                                      [](const auto& a, const auto& b) { return a.position < b.position; });
    const auto with = engine::Texture::Load(folder_ / (name + ".png"));
    ASSERT_NE(with, nullptr);
    // The sky's top colour along the top edge, between the scenery's tops (the HUD's corners
    // left out): a plain background or a sky turned upside down shows none of it.
    const engine::Color32 expected = engine::Color32::FromColor(top->color);
    int sky = 0;
    const int from = 260;
    const int to = 860;
    for (int x = from; x < to; ++x) {
        const std::uint32_t pixel = with->Row(1)[x];  // 0xAABBGGRR, from the top
        const auto near = [](std::uint32_t channel, std::uint8_t wanted) {
            return std::abs(int(channel & 0xFFu) - wanted) <= 10;
        };
        if (near(pixel, expected.r) && near(pixel >> 8, expected.g) && near(pixel >> 16, expected.b)) ++sky;
    }
    EXPECT_GT(sky, (to - from) / 10) << "the top of the sky shows along " << sky << " of " << to - from << " pixels";

    GameObject* backdrop = GameObject::Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    for (const char* part : {"Far", "Segments"}) backdrop->GetTransform().Find(part)->Owner().SetActive(false);
    engine_->RunFrames(2);
    Picture(name + "-bare.png");
    const auto without = engine::Texture::Load(folder_ / (name + "-bare.png"));
    ASSERT_NE(without, nullptr);
    EXPECT_GT(testsupport::ChangedShare(*with, *without), 0.08f) << "the backdrop hardly shows";
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemePicturesTest, ::testing::ValuesIn(THEMES),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
