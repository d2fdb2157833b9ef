// What the renderer leaves out: mesh renderers outside every camera's view are not drawn, shadow
// casters outside the shadow map's volume are not drawn into it, and nothing that shows is lost on
// the way. Also what is refilled every frame (instances, the interface's vertices): a frame always
// shows its own. In a real window on a virtual display of the test's own (skipped without one).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "support/RenderWindowTestSupport.h"

namespace {

using engine::QualitySettings;
using namespace render_test;
using CullingTest = render_test::WindowTest;

const Color32 RED{255, 0, 0, 255};

// The camera at (0, 0, -10) looks at the origin with 60 degrees of height, at 320 x 240: at the
// depth of the origin the view spans about 7.7 m to either side and 5.8 m up and down.
const Vector3 EYE{0.0f, 0.0f, -10.0f};

struct PlacedCube {
    const char* name;
    Vector3 position;
    Vector3 scale;
    float turnDegrees;  // about the view's axis
    bool seen;
};

class CullingCaseTest : public CullingTest, public ::testing::WithParamInterface<PlacedCube> {};

TEST_P(CullingCaseTest, DrawsWhatTheCameraCanSeeAndLeavesOutTheRest) {
    const PlacedCube& c = GetParam();
    QualitySettings::SetQualityLevel(QualitySettings::LOW);
    AddCamera(EYE, Vector3::Zero());
    GameObject& cube = AddShape("Cube", c.position, &MakeMaterial("Red", Color::Red(), "Unlit"));
    cube.GetTransform().SetLocalScale(c.scale);
    cube.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, c.turnDegrees));
    engine_->RunFrame();

    const engine::RenderStats& stats = renderer_->LastFrameStats();
    EXPECT_EQ(stats.renderers, c.seen ? 1 : 0);
    EXPECT_EQ(stats.renderersCulled, c.seen ? 0 : 1);
    EXPECT_EQ(stats.drawCalls, c.seen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CullingCaseTest,
    ::testing::Values(PlacedCube{"InTheMiddle", {0, 0, 0}, {1, 1, 1}, 0.0f, true},
                      PlacedCube{"FarToTheLeft", {-20, 0, 0}, {1, 1, 1}, 0.0f, false},
                      PlacedCube{"FarAbove", {0, 15, 0}, {1, 1, 1}, 0.0f, false},
                      PlacedCube{"BehindTheCamera", {0, 0, -20}, {1, 1, 1}, 0.0f, false},
                      PlacedCube{"BeyondTheFarPlane", {0, 0, 2000}, {1, 1, 1}, 0.0f, false},
                      // Its centre outside, its end inside the view.
                      PlacedCube{"ALongBarReachingIn", {12, 0, 0}, {10, 0.5f, 0.5f}, 0.0f, true},
                      // The same bar turned upright no longer reaches in: the box follows the turn.
                      PlacedCube{"TheBarTurnedUpright", {12, 0, 0}, {10, 0.5f, 0.5f}, 90.0f, false},
                      // Turned the other way, a tall post outside the view leans into it.
                      PlacedCube{"APostLeaningIn", {12, 0, 0}, {0.5f, 10, 0.5f}, 90.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What is kept at the edge of the view shows there: the box test keeps the pieces that cross it.
TEST_F(CullingTest, PiecesAcrossTheEdgeOfTheViewStillShow) {
    QualitySettings::SetQualityLevel(QualitySettings::LOW);
    const Camera& camera = AddCamera(EYE, Vector3::Zero());
    Material& red = MakeMaterial("Red", Color::Red(), "Unlit");
    GameObject& bar = AddShape("Cube", {12, 0, 0}, &red);
    bar.GetTransform().SetLocalScale({10, 0.5f, 0.5f});
    GameObject& post = AddShape("Cube", {0, 9, 0}, &red);
    post.GetTransform().SetLocalScale({0.5f, 7, 0.5f});
    engine_->RunFrame();

    EXPECT_EQ(renderer_->LastFrameStats().renderersCulled, 0);
    EXPECT_THAT(PixelAt(camera, {7.4f, 0, 0}), IsNearPixel(RED, 1));  // the bar's inner end
    EXPECT_THAT(PixelAt(camera, {0, 5.6f, 0}), IsNearPixel(RED, 1));  // the post's foot
    EXPECT_THAT(PixelAt(camera, {0, 0, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));
}

// A second camera's view counts as much as the first's.
TEST_F(CullingTest, APieceOnlyAnotherCameraSeesIsDrawn) {
    QualitySettings::SetQualityLevel(QualitySettings::LOW);
    AddCamera(EYE, Vector3::Zero());
    Camera& side = AddCamera({100, 0, -10}, {100, 0, 0});
    side.depth = 1;
    side.clearFlags = engine::CameraClearFlags::Depth;
    AddShape("Cube", {100, 0, 0}, &MakeMaterial("Red", Color::Red(), "Unlit"));
    AddShape("Cube", {-100, 0, 0}, &MakeMaterial("Blue", Color::Blue(), "Unlit"));
    engine_->RunFrame();

    EXPECT_EQ(renderer_->LastFrameStats().renderersCulled, 1);  // the blue one, which neither sees
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH / 2, HEIGHT / 2), IsNearPixel(RED, 1));
}

// The sun comes from the upper left. A cube just left of the view throws its shadow onto the
// ground inside it: it is not drawn, but it is drawn into the shadow map. One far away, outside
// the map's volume, is in neither.
TEST_F(CullingTest, ACasterOutsideTheViewStillShadowsWhatIsInIt) {
    QualitySettings::SetQualityLevel(QualitySettings::NORMAL);
    const Camera& camera = AddCamera(EYE, Vector3::Zero());
    AddSun({1.0f, -1.0f, 0.0f});
    Material& grey = MakeMaterial("Grey", Color::Gray());
    GameObject& ground = AddShape("Plane", {0, -2, 0}, &grey);
    ground.GetTransform().SetLocalScale({2, 1, 2});
    AddShape("Cube", {-9, 1, 0}, &grey);    // its shadow falls around (-6, -2, 0)
    AddShape("Cube", {-300, 1, 0}, &grey);  // far beyond the view and the map
    engine_->RunFrame();

    const engine::RenderStats& stats = renderer_->LastFrameStats();
    EXPECT_TRUE(stats.shadowMap);
    EXPECT_EQ(stats.renderersCulled, 2);
    EXPECT_EQ(stats.shadowCastersCulled, 1);
    const Color32 shadowed = PixelAt(camera, {-6, -2, 0});
    const Color32 lit = PixelAt(camera, {2, -2, 0});
    EXPECT_GT(lit.r, shadowed.r + 40) << ::testing::PrintToString(shadowed) << " against "
                                      << ::testing::PrintToString(lit);
}

// The instances and the interface are written into buffers taken in turn while the frame before
// may still be drawn from another: every frame, over more frames than there are buffers, shows
// where things are in that frame and nothing of where they were.
TEST_F(CullingTest, EveryFrameShowsItsOwnInstancesAndInterface) {
    QualitySettings::SetQualityLevel(QualitySettings::LOW);
    const Camera& camera = AddCamera(EYE, Vector3::Zero(), 5.0f);
    GameObject& cube = AddShape("Cube", Vector3::Zero(), &MakeMaterial("Red", Color::Red(), "Unlit"));
    GameObject& canvas = AddPixelCanvas();
    GameObject& marker = GameObject::Create("Marker");
    Place(canvas, marker, 0, 0, 20, 20);
    marker.AddComponent<engine::Image>().color = Color::Green();
    const Color32 green{0, 255, 0, 255};

    auto* rect = marker.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const auto cubeAt = [](int frame) { return static_cast<float>(frame % 5) * 1.5f - 3.0f; };
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        cube.GetTransform().SetPosition({cubeAt(frame), 2.0f, 0});
        rect->anchoredPosition = {static_cast<float>(20 + frame * 25), 20.0f};
        engine_->RunFrame();

        EXPECT_THAT(PixelAt(camera, {cubeAt(frame), 2.0f, 0}), IsNearPixel(RED, 1));
        EXPECT_THAT(ScreenCapture::ReadPixel(30 + frame * 25, 30), IsNearPixel(green, 1));
        if (frame == 0) continue;
        EXPECT_THAT(PixelAt(camera, {cubeAt(frame - 1), 2.0f, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));
        EXPECT_THAT(ScreenCapture::ReadPixel(frame * 25 - 3, 30), IsNearPixel(BACKGROUND_PIXEL, 1));
    }
}

}  // namespace
