// The renderer in a real window on a virtual display of the test's own (support/RenderWindowTestSupport.h):
// scenes drawn at known cameras, read back pixel by pixel. Every test is skipped when no display can
// be started. Screen captures of drawn frames are in ScreenCaptureTest.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/debug/LogMessage.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/debug/LogCapture.h"
#include "src/render/TextureCache.h"
#include "support/MathTestSupport.h"
#include "support/RenderWindowTestSupport.h"
namespace {

using engine::QualitySettings;
using namespace render_test;  // the window fixture, its names and the picture helpers
using RenderSystemTest = render_test::WindowTest;

int Brightest(Color32 c) {
    return std::max({int{c.r}, int{c.g}, int{c.b}});
}

// --- a lit, textured cube on a coloured plane

// The light comes from the left, above and a little in front: the cube's top is lit most, its
// front a little, its right side not at all, and its shadow falls on the plane to its right.
const Vector3 SUN_DIRECTION{1.0f, -1.0f, 0.3f};
// From the right, above and in front, so that the cube's top, front (-z) and right (+x) faces are
// all in view.
const Vector3 EYE{3.0f, 3.0f, -5.0f};
const Vector3 LIT_GROUND{1.2f, -0.5f, -1.5f};
// Going back along the sunlight from here, the ray is at (0.4, 0.1, 0.12) after rising 0.6, which
// is inside the cube, so this point lies in its shadow. From LIT_GROUND z starts at -1.5 and falls
// further, so that ray misses the cube.
const Vector3 SHADOWED_GROUND{1.0f, -0.5f, 0.3f};

class CubeSceneTest : public RenderSystemTest {
protected:
    // Sets up the scene without drawing it. A quality level set beforehand applies to the first
    // frame.
    void BuildScene() {
        camera_ = &AddCamera(EYE, Vector3::Zero());
        AddSun(SUN_DIRECTION);
        AddShape("Cube", Vector3::Zero(), &MakeMaterial("Checker", Color::White(), "Lit", "textures/checker.png"));
        // The plane lies at y = -0.5, the height of the unit cube's bottom face, so the shadow
        // starts right at the cube.
        GameObject& plane = AddShape("Plane", {0, -0.5f, 0}, &MakeMaterial("Grass", {0.2f, 0.8f, 0.2f, 1.0f}));
        plane.GetTransform().SetLocalScale({0.5f, 1.0f, 0.5f});
    }
    // Needs BuildScene first, since camera_ is null until then.
    Color32 At(Vector3 world) const { return PixelAt(*camera_, world); }

    Camera* camera_ = nullptr;
};

TEST_F(CubeSceneTest, ShowsTheLitFacesTheTextureThePlaneAndTheBackground) {
    BuildScene();
    engine_->RunFrame();
    // Building the engine and the scene draws nothing; one RunFrame gives exactly one drawn frame.
    ASSERT_EQ(renderer_->FramesDrawn(), 1);

    // Texture colours where the checker's texels fall on the top face (u along +x, v along +z).
    const Color32 topRed = At({-0.25f, 0.5f, 0.25f});
    // x = 0.25 gives u = 0.75 and z = 0.25 gives v = 0.75, the middle of the checker's upper right
    // texel, which is blue. The red point before it has u = 0.25, the upper left texel.
    const Color32 topBlue = At({0.25f, 0.5f, 0.25f});
    EXPECT_GT(topRed.r, 200);
    EXPECT_LT(std::max(topRed.g, topRed.b), 40);
    EXPECT_GT(topBlue.b, 200);
    EXPECT_LT(std::max(topBlue.r, topBlue.g), 40);
    // Here u = 0.75 and v = 0.25, the lower right texel: the second red one, equally lit because
    // it lies on the same face.
    EXPECT_THAT(At({0.25f, 0.5f, -0.25f}), IsNearPixel(topRed, 2));

    // The same red texel on three faces: brightest where the light falls most directly.
    const Color32 frontRed = At({-0.25f, 0.25f, -0.5f});
    const Color32 sideRed = At({0.5f, 0.25f, -0.25f});
    // The direction's length is about 1.45, so the direct light falls on the top with a cosine of
    // 1 / 1.45 = 0.69, on the front with 0.3 / 1.45 = 0.21, and on the right side not at all. The
    // margins of 30 ask for clear steps without fixing exact shades.
    EXPECT_GT(Brightest(topRed), Brightest(frontRed) + 30) << ::testing::PrintToString(frontRed);
    EXPECT_GT(Brightest(frontRed), Brightest(sideRed) + 30) << ::testing::PrintToString(sideRed);
    EXPECT_LT(std::max(sideRed.g, sideRed.b), 20);
    EXPECT_GT(sideRed.r, 60);  // the shaded side still gets the ambient light

    // The plane's own colour, lit from above.
    const Color32 grass = At(LIT_GROUND);
    EXPECT_GT(grass.g, 150);
    // The material's green is four times its red and blue; asking for twice leaves room for the
    // light.
    EXPECT_GT(grass.g, 2 * std::max(grass.r, grass.b));

    // Row HEIGHT - 1 is the top one. Both upper corners lie beyond the plane and the cube.
    EXPECT_THAT(ScreenCapture::ReadPixel(0, HEIGHT - 1), IsNearPixel(BACKGROUND_PIXEL, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 1, HEIGHT - 1), IsNearPixel(BACKGROUND_PIXEL, 1));
}

// Both levels draw the scene; only the normal one pays for a shadow map and the edge lines, and
// only there the cube darkens the ground beside it.
struct QualityCase {
    int level;
    bool shadows;
    bool edgeSmoothing;
};

// CubeSceneTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class QualityLevelTest : public CubeSceneTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityLevelTest, ChangesWhatIsDrawnAndWhatItCosts) {
    const QualityCase& c = GetParam();
    QualitySettings::SetQualityLevel(c.level);
    BuildScene();
    engine_->RunFrame();

    const engine::RenderStats& stats = renderer_->LastFrameStats();
    EXPECT_EQ(stats.shadowMap, c.shadows);
    EXPECT_EQ(stats.shadowMapSize, c.shadows ? QualitySettings::ShadowMapSize(c.level) : 0);
    // The map's other edge follows the shape of the shadowed region, never longer.
    EXPECT_EQ(stats.shadowMapHeight > 0, c.shadows);
    EXPECT_LE(stats.shadowMapHeight, stats.shadowMapSize);
    EXPECT_EQ(stats.shadowDrawCalls > 0, c.shadows);
    EXPECT_EQ(stats.edgeSmoothing, c.edgeSmoothing);
    EXPECT_EQ(stats.edgeDrawCalls > 0, c.edgeSmoothing);
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.renderers, 2);

    EXPECT_GT(At({-0.25f, 0.5f, 0.25f}).r, 200);  // the cube is there either way
    const Color32 lit = At(LIT_GROUND);
    const Color32 shadowed = At(SHADOWED_GROUND);
    if (c.shadows) {
        EXPECT_GT(lit.g, shadowed.g + 80) << ::testing::PrintToString(shadowed);
    } else {
        EXPECT_THAT(shadowed, IsNearPixel(lit, 6));
    }

    // Switching level while running takes effect with the next frame.
    QualitySettings::SetQualityLevel(1 - c.level);
    engine_->RunFrame();
    EXPECT_EQ(renderer_->LastFrameStats().shadowMap, !c.shadows);
    EXPECT_GT(At({-0.25f, 0.5f, 0.25f}).r, 200);
}

INSTANTIATE_TEST_SUITE_P(Table, QualityLevelTest,
                         ::testing::Values(QualityCase{QualitySettings::LOW, false, false},
                                           QualityCase{QualitySettings::NORMAL, true, true}),
                         [](const auto& info) { return std::string(QualitySettings::LevelName(info.param.level)); });

// Edge smoothing: across a cube's outline against the background the pixels blend from one to
// the other (some lie strictly between both colours) at Normal, and jump from one to the other
// at Low. The inside of the faces is untouched: the lines only fall on the outline.
TEST_F(RenderSystemTest, EdgeSmoothingBlendsTheOutlineIntoTheBackground) {
    AddCamera({0, 0, -6}, Vector3::Zero());
    GameObject& cube = AddShape("Cube", Vector3::Zero(), &MakeMaterial("White", Color::White(), "Unlit"));
    cube.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 20.0f));  // slanted edges stair-step
    // Pixels whose red lies strictly between the background's and the cube's.
    const auto blended = [] {
        const std::shared_ptr<engine::Texture> frame = ScreenCapture::ReadPixels();
        int count = 0;
        for (const std::uint32_t pixel : frame->Pixels()) {  // 0xAABBGGRR
            const int r = static_cast<int>(pixel & 0xFFu);
            count += r > BACKGROUND_PIXEL.r + 8 && r < 247 ? 1 : 0;
        }
        return count;
    };
    for (const int level : {QualitySettings::LOW, QualitySettings::NORMAL}) {
        SCOPED_TRACE(QualitySettings::LevelName(level));
        QualitySettings::SetQualityLevel(level);
        engine_->RunFrame();
        const int count = blended();
        if (level == QualitySettings::NORMAL) {
            // The outline is some 4 x 60 pixels long; most of its pixels are blended.
            EXPECT_GT(count, 120);
            EXPECT_EQ(renderer_->LastFrameStats().edgeDrawCalls, 1);
        } else {
            EXPECT_EQ(count, 0);
        }
        EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH / 2, HEIGHT / 2), IsNearPixel(Color32{255, 255, 255, 255}, 1));
        EXPECT_THAT(ScreenCapture::ReadPixel(0, 0), IsNearPixel(BACKGROUND_PIXEL, 1));
    }
}

// Two slabs side by side, each a mesh of two sub-meshes (a yellow top, dark sides), seen from
// above and in front: where their tops meet, the sides' rims and the tops' ends are no outline
// (a top and a side both face the camera there, or the side is hidden), so the seam is as yellow
// as the tops around it at Normal too. The slabs' far rim against the background stays smoothed.
TEST_F(RenderSystemTest, EdgeSmoothingLeavesTheSeamBetweenTwoSlabsAlone) {
    QualitySettings::SetQualityLevel(QualitySettings::NORMAL);
    const Camera& camera = AddCamera({0.3f, 3.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
    Material& top = MakeMaterial("Top", Color::Yellow(), "Unlit");
    Material& side = MakeMaterial("Side", {0.15f, 0.08f, 0.0f, 1.0f}, "Unlit");
    // A unit box from its faces, each face four corners; sub-mesh 0 the top, 1 the rest.
    const auto slab = [&](const std::string& name, float x) {
        auto mesh = std::make_unique<Mesh>(name);
        const Vector3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                              {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
        const int faces[6][4] = {{3, 2, 6, 7}, {0, 1, 2, 3}, {1, 5, 6, 2}, {5, 4, 7, 6}, {4, 0, 3, 7}, {4, 5, 1, 0}};
        std::vector<int> topTriangles;
        std::vector<int> sideTriangles;
        for (const auto& face : faces) {
            const auto first = static_cast<int>(mesh->vertices.size());
            Vector3 middle = Vector3::Zero();
            for (const int corner : face) {
                mesh->vertices.push_back(c[corner]);
                middle = middle + c[corner] * 0.25f;
            }
            // Outward: the face's normal Cross(b - a, c - a) points away from the box's centre.
            const Vector3 normal = Vector3::Cross(c[face[1]] - c[face[0]], c[face[2]] - c[face[0]]);
            const bool outward = Vector3::Dot(normal, middle) > 0.0f;
            std::vector<int>& into = &face == &faces[0] ? topTriangles : sideTriangles;
            const std::vector<int> quad =
                outward ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
            for (const int i : quad) into.push_back(first + i);
        }
        mesh->subMeshes = {topTriangles, sideTriangles};
        mesh->RecalculateNormals();
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition({x, 0.0f, 0.0f});
        object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
        object.AddComponent<engine::MeshRenderer>().materials = {&top, &side};
    };
    slab("Left", -0.5f);
    slab("Right", 0.5f);
    engine_->RunFrame();
    ASSERT_GT(renderer_->LastFrameStats().edgeDrawCalls, 0);

    for (const float z : {-0.3f, 0.0f, 0.3f}) {
        SCOPED_TRACE(z);
        const Color32 seam = PixelAt(camera, {0.0f, 0.5f, z});
        EXPECT_GT(seam.r, 230) << ::testing::PrintToString(seam);
        EXPECT_GT(seam.g, 230) << ::testing::PrintToString(seam);
    }
}

TEST_F(RenderSystemTest, ObjectsSharingMeshAndMaterialDrawTogether) {
    // Far enough back for everything to be in view: at a distance of 30 a 60 degree view reaches
    // about 17 units up and down, and the topmost shape sits at y = 8.
    AddCamera({0, 0, -30}, Vector3::Zero());
    Material& steel = MakeMaterial("Steel", Color::Gray());
    Material& rust = MakeMaterial("Rust", Color::Red());
    // A 10 by 10 grid with x from the remainder and y from the whole division: i = 37 lands at (2,
    // -2). The rust row at y = 6 and the sphere at y = 8 stay clear of it.
    for (int i = 0; i < 100; ++i)
        AddShape("Cube", {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 5.0f, 0}, &steel);
    for (int i = 0; i < 10; ++i) AddShape("Cube", {static_cast<float>(i) - 5.0f, 6.0f, 0}, &rust);
    AddShape("Sphere", {0, 8, 0}, &steel);
    // The low level draws no shadow map, which leaves the scene's own draws to be counted.
    QualitySettings::SetQualityLevel(QualitySettings::LOW);
    engine_->RunFrame();
    const engine::RenderStats& stats = renderer_->LastFrameStats();
    // 100 steel cubes, 10 rust cubes and one sphere.
    EXPECT_EQ(stats.renderers, 111);
    // The sphere shares the steel material but not the mesh, so it needs a draw of its own.
    EXPECT_EQ(stats.drawCalls, 3);  // steel cubes, rust cubes, the sphere
    // A cube has 6 faces of 2 triangles, so the cubes give 110 * 12 = 1320. The sphere's share
    // comes from its index list, three indices to a triangle.
    EXPECT_EQ(stats.triangles, 110 * 12 + static_cast<int>(Mesh::Primitive("Sphere")->triangles.size() / 3));
}

// --- meshes built and changed in code

TEST_F(RenderSystemTest, AMeshChangedBetweenFramesIsDrawnAsChanged) {
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& object = GameObject::Create("Sea");
    Mesh& mesh = AddSquareMesh(object, MakeMaterial("Sea", Color::Red(), "Unlit"));
    // Moves the square from x -0.5..0.5 to -1..0, so that x = -0.5 is its middle and x = 0.5 is
    // bare background.
    for (Vector3& v : mesh.vertices) v.x -= 0.5f;  // over the left half of the view's middle
    // Vertices are written straight into the mesh's list, so the change has to be announced before
    // the next frame.
    mesh.MarkChanged();
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, {-0.5f, 0, 0}), IsNearPixel(Color32{255, 0, 0, 255}, 1));
    EXPECT_THAT(PixelAt(camera, {0.5f, 0, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));

    // Now x runs from 0 to 1, and the two probed points trade places. Geometry kept from the first
    // frame would fail both checks.
    for (Vector3& v : mesh.vertices) v.x += 1.0f;
    mesh.RecalculateNormals();  // marks it changed, as a deforming surface does every frame
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, {-0.5f, 0, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));
    EXPECT_THAT(PixelAt(camera, {0.5f, 0, 0}), IsNearPixel(Color32{255, 0, 0, 255}, 1));

    // No MarkChanged follows, so Clear has to be enough by itself to make the old square
    // disappear.
    mesh.Clear();  // nothing left to draw
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, {0.5f, 0, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));
}

TEST_F(RenderSystemTest, SubMeshesDrawWithTheMaterialOfTheirSlot) {
    // Opened before the first frame, so that the check at the end covers all three ways of filling
    // the slots.
    engine::LogCapture log;
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& object = GameObject::Create("Sign");
    auto mesh = std::make_unique<Mesh>("Sign");
    // Two squares side by side that share the edge of vertices 2 and 3. The first sub-mesh covers
    // x -1..0, the second 0..1. No normals or texture coordinates are given, so the Unlit shader
    // has to draw without them.
    mesh->vertices = {{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}, {3, 2, 4, 3, 4, 5}};
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.materials = {&MakeMaterial("Red", Color::Red(), "Unlit"), &MakeMaterial("Blue", Color::Blue(), "Unlit")};
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, {-0.5f, 0, 0}), IsNearPixel(Color32{255, 0, 0, 255}, 1));
    EXPECT_THAT(PixelAt(camera, {0.5f, 0, 0}), IsNearPixel(Color32{0, 0, 255, 255}, 1));

    renderer.materials[1] = nullptr;  // an empty slot shows up in magenta
    engine_->RunFrame();
    const Color32 missing = PixelAt(camera, {0.5f, 0, 0});
    // Asks for a magenta hue without fixing its brightness: red and blue clearly present, green
    // nearly absent.
    EXPECT_GT(std::min(missing.r, missing.b), 60);
    EXPECT_LT(missing.g, 10);

    renderer.materials.resize(1);  // a sub-mesh without a slot is not drawn
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, {0.5f, 0, 0}), IsNearPixel(BACKGROUND_PIXEL, 1));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// Made first and nearest: the opaque quad must still go down first, and the far transparent one
// before the near one. In full white ambient light a lit colour is the material's own.
TEST_F(RenderSystemTest, TransparentSurfacesBlendFarToNearOverTheOpaqueOnes) {
    {
        // The block closes the stream, so the file is complete on disk before the first frame is
        // drawn.
        std::ofstream settings(root_ / "resources" / "Settings" / "Render.json");
        settings << R"({"type": "RenderSettings", "fields": {"ambientColor": [1, 1, 1, 1]}})";
    }
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& near = GameObject::Create("Near");
    // The camera is at z = -10, so this square is 8 away, the blue one 9 and the wall 10. It
    // covers x -0.25..0.75 and the blue one -0.5..0.5, which leaves x = -0.4 to blue alone and x =
    // 0.1 to both.
    near.GetTransform().SetPosition({0.25f, 0, -2});
    AddSquareMesh(near, MakeMaterial("Green", {0, 1, 0, 0.5f}, "Transparent"));
    GameObject& far = GameObject::Create("Far");
    far.GetTransform().SetPosition({0, 0, -1});
    AddSquareMesh(far, MakeMaterial("Blue", {0, 0, 1, 0.5f}, "Transparent"));
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetLocalScale({3, 3, 1});
    AddSquareMesh(wall, MakeMaterial("Red", Color::Red()));
    engine_->RunFrame();

    EXPECT_THAT(PixelAt(camera, {-0.6f, 0.6f, 0}), IsNearPixel(Color32{255, 0, 0, 255}, 1));  // the wall alone
    EXPECT_THAT(PixelAt(camera, {-0.4f, 0, 0}), IsNearPixel(Color32{128, 0, 128, 255}, 2));   // blue over it
    // Red under half blue gives (128, 0, 128), and half green over that gives (64, 128, 64). Drawn
    // near to far the result would be (64, 64, 128), so this pixel gives away a wrong order.
    EXPECT_THAT(PixelAt(camera, {0.1f, 0, 0}), IsNearPixel(Color32{64, 128, 64, 255}, 2));    // green over both
}

// --- materials: texture offsets, shared and own

TEST_F(RenderSystemTest, ScrollingASharedMaterialMovesEveryUserAndAnOwnCopyOnlyItsRenderer) {
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    Material& water = MakeMaterial("Water", Color::White(), "Unlit", "textures/halves.png");
    GameObject& upper = GameObject::Create("Upper");
    upper.GetTransform().SetPosition({0, 0.5f, 0});
    AddSquareMesh(upper, water);
    GameObject& lower = GameObject::Create("Lower");
    lower.GetTransform().SetPosition({0, -0.5f, 0});
    AddSquareMesh(lower, water);
    const Color32 red{255, 0, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    // A quarter to the left of the square's centre, where u = 0.25: the middle of the red half
    // while the texture has no offset.
    const auto left = [&](GameObject& o) {
        return PixelAt(camera, o.GetTransform().Position() + Vector3{-0.25f, 0, 0});
    };

    engine_->RunFrame();
    EXPECT_THAT(left(upper), IsNearPixel(red, 1));
    EXPECT_THAT(left(lower), IsNearPixel(red, 1));

    // u = 0.25 + 0.5 = 0.75 falls in the blue half. Both squares use this very material, so one
    // call moves both.
    water.SetTextureOffset("_BaseMap", {0.5f, 0.0f});  // half a picture along: the halves swap
    engine_->RunFrame();
    EXPECT_THAT(left(upper), IsNearPixel(blue, 1));
    EXPECT_THAT(left(lower), IsNearPixel(blue, 1));

    // material() gives this renderer a copy of its own and leaves the shared one alone. With the
    // new offset u is 1.25, which wraps round to 0.25 and so to red again.
    upper.GetComponent<engine::MeshRenderer>()->material()->SetTextureOffset("_BaseMap", {1.0f, 0.0f});
    engine_->RunFrame();
    EXPECT_THAT(left(upper), IsNearPixel(red, 1));  // a whole picture along: back where it was
    EXPECT_THAT(left(lower), IsNearPixel(blue, 1));

    // The lower square gets its copy here. Black multiplied with the texture gives black, while
    // the upper square's copy keeps its colour.
    lower.GetComponent<engine::MeshRenderer>()->material()->color = Color::Black();
    engine_->RunFrame();
    EXPECT_THAT(left(lower), IsNearPixel(Color32{0, 0, 0, 255}, 1));
    EXPECT_THAT(left(upper), IsNearPixel(red, 1));
}

// --- cameras

struct ProjectionCase {
    // Used as the test's name as well, so it must be a plain word.
    std::string name;
    float orthographicSize;  // 0: perspective, 60 degrees
};

class CameraProjectionTest : public RenderSystemTest, public ::testing::WithParamInterface<ProjectionCase> {};

// The cube's front face covers exactly the screen rectangle the camera maps its corners to.
TEST_P(CameraProjectionTest, DrawsWhereTheCameraMapsTheWorld) {
    Camera& camera = AddCamera({0, 0, -4}, Vector3::Zero(), GetParam().orthographicSize);
    AddShape("Cube", Vector3::Zero(), &MakeMaterial("White", Color::White(), "Unlit"));
    engine_->RunFrame();
    // The front face is the one nearest the camera. In perspective it appears largest and hides
    // the back face, so its corners alone bound what is seen.
    const Vector3 low = camera.WorldToScreenPoint({-0.5f, -0.5f, -0.5f});
    const Vector3 high = camera.WorldToScreenPoint({0.5f, 0.5f, -0.5f});
    const Color32 white{255, 255, 255, 255};
    // Keeps the probes off the edge itself, where rounding or multisampling may mix the cube with
    // the background.
    constexpr float MARGIN = 3.0f;
    // Two probes just inside opposite corners and one just outside each of the four sides, so a
    // cube drawn shifted, too large or too small fails at least one of them.
    for (const auto& [x, y, inside] :
         std::vector<std::tuple<float, float, bool>>{{low.x + MARGIN, low.y + MARGIN, true},
                                                     {high.x - MARGIN, high.y - MARGIN, true},
                                                     {low.x - MARGIN, (low.y + high.y) / 2, false},
                                                     {high.x + MARGIN, (low.y + high.y) / 2, false},
                                                     {(low.x + high.x) / 2, high.y + MARGIN, false},
                                                     {(low.x + high.x) / 2, low.y - MARGIN, false}}) {
        EXPECT_THAT(ScreenCapture::ReadPixel(static_cast<int>(x), static_cast<int>(y)),
                    IsNearPixel(inside ? white : BACKGROUND_PIXEL, 1))
            << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraProjectionTest,
                         ::testing::Values(ProjectionCase{"Perspective", 0.0f}, ProjectionCase{"Orthographic", 1.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndClearAsTheirFlagsSay) {
    // Made first but drawn last: it only clears depth, so the first camera's background stays.
    Camera& overlay = AddCamera({0, 0, -10}, Vector3::Zero(), 2.0f);
    overlay.depth = 1;
    overlay.clearFlags = engine::CameraClearFlags::Depth;
    // Moved after LookAt has already turned it, so it keeps facing straight along +z. Created at
    // this place it would have turned towards the origin and shown the cube in the centre.
    overlay.GetTransform().SetPosition({-1.0f, 0, -10});  // sees the cube 1 m right of centre
    Camera& base = AddCamera({0, 0, -10}, Vector3::Zero(), 2.0f);
    // Red tells this camera's clearing apart from the overlay's, which keeps the usual background
    // colour.
    base.backgroundColor = Color::Red();
    AddShape("Cube", Vector3::Zero(), &MakeMaterial("White", Color::White(), "Unlit"));
    engine_->RunFrame();

    const Color32 white{255, 255, 255, 255};
    const Color32 red{255, 0, 0, 255};
    // A corner that neither camera's cube reaches, so it shows which clear colour came last.
    EXPECT_THAT(ScreenCapture::ReadPixel(2, 2), IsNearPixel(red, 1));
    EXPECT_THAT(PixelAt(base, Vector3::Zero()), IsNearPixel(white, 1));     // the base camera's cube
    EXPECT_THAT(PixelAt(overlay, Vector3::Zero()), IsNearPixel(white, 1));  // and the overlay's
    EXPECT_EQ(renderer_->LastFrameStats().cameras, 2);

    overlay.clearFlags = engine::CameraClearFlags::SolidColor;  // now it paints over the base camera
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(2, 2), IsNearPixel(BACKGROUND_PIXEL, 1));
    // The clear covers the whole window, so the base camera's cube vanishes too, not just its
    // background.
    EXPECT_THAT(PixelAt(base, Vector3::Zero()), IsNearPixel(BACKGROUND_PIXEL, 1));

    // A disabled camera neither clears nor draws, and it drops out of the count.
    overlay.SetEnabled(false);
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(2, 2), IsNearPixel(red, 1));
    EXPECT_EQ(renderer_->LastFrameStats().cameras, 1);
}

TEST_F(RenderSystemTest, AGradientBackgroundRunsThroughItsStopsFromTheBottomUpBehindTheScene) {
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 2.0f);
    camera.clearFlags = engine::CameraClearFlags::Gradient;
    // In any order; the end stops' colours hold beyond them.
    camera.backgroundGradient = {{.position = 0.75f, .color = Color::Blue()},
                                 {.position = 0.25f, .color = Color::Red()},
                                 {.position = 0.5f, .color = Color::Green()}};
    AddShape("Cube", Vector3::Zero(), &MakeMaterial("White", Color::White(), "Unlit"));
    engine_->RunFrame();

    const auto row = [](float height) { return static_cast<int>(height * HEIGHT); };
    const Color32 red{255, 0, 0, 255};
    const Color32 green{0, 255, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    EXPECT_THAT(ScreenCapture::ReadPixel(2, 0), IsNearPixel(red, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(2, row(0.2f)), IsNearPixel(red, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(2, row(0.375f)), IsNearPixel(Color32{128, 128, 0, 255}, 3));
    EXPECT_THAT(ScreenCapture::ReadPixel(2, row(0.5f)), IsNearPixel(green, 3));
    EXPECT_THAT(ScreenCapture::ReadPixel(2, row(0.8f)), IsNearPixel(blue, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 1, HEIGHT - 1), IsNearPixel(blue, 1));
    // The scene draws over it: the depth was cleared with it.
    EXPECT_THAT(PixelAt(camera, Vector3::Zero()), IsNearPixel(Color32{255, 255, 255, 255}, 1));

    camera.backgroundGradient.clear();  // no stops: the background colour, as a plain clear
    camera.backgroundColor = Color::Red();
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(2, HEIGHT - 1), IsNearPixel(red, 1));
    EXPECT_THAT(PixelAt(camera, Vector3::Zero()), IsNearPixel(Color32{255, 255, 255, 255}, 1));
}

// --- particles, global shader values, the interface

TEST_F(RenderSystemTest, ParticlesAreDrawnAsSoftSpotsFacingTheCamera) {
    Camera& camera = AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& emitter = GameObject::Create("Dust");
    auto& particles = emitter.AddComponent<engine::ParticleSystem>();
    // No emission by rate, no speed and a long lifetime: the one particle from Emit stays at the
    // origin through all the frames of the test.
    particles.emissionRateOverTime = 0.0f;
    particles.startSpeed = 0.0f;
    particles.startSize = 1.0f;
    particles.startLifetime = 10.0f;
    particles.startColor = Color::Yellow();
    particles.Emit(1);
    engine_->RunFrame();

    EXPECT_EQ(renderer_->LastFrameStats().particles, 1);
    EXPECT_THAT(PixelAt(camera, Vector3::Zero()), IsNearPixel(Color32{255, 255, 0, 255}, 2));
    // The square's corner is outside the round spot.
    EXPECT_THAT(PixelAt(camera, {0.45f, 0.45f, 0}), IsNearPixel(BACKGROUND_PIXEL, 2));

    particles.Clear();
    engine_->RunFrame();
    EXPECT_EQ(renderer_->LastFrameStats().particles, 0);
    EXPECT_THAT(PixelAt(camera, Vector3::Zero()), IsNearPixel(BACKGROUND_PIXEL, 1));
}

TEST_F(RenderSystemTest, FoliageBendsAwayFromTheActorItReadsFromGlobalShaderValues) {
    Camera& camera = AddCamera({0, 1, -10}, {0, 1, 0}, 1.5f);
    GameObject& reed = GameObject::Create("Reed");
    Mesh& mesh = AddSquareMesh(reed, MakeMaterial("Reed", Color::Green(), "Foliage"));
    // y = -0.5 becomes 0 and y = 0.5 becomes 2, while x shrinks to -0.2..0.2.
    for (Vector3& v : mesh.vertices) v = {v.x * 0.4f, v.y * 2.0f + 1.0f, 0};  // 0.4 wide, 2 high, standing on y = 0
    mesh.RecalculateNormals();
    const Vector3 tip{0, 1.9f, 0};
    engine_->RunFrame();
    // Foliage is shaded, so the test asks for something other than background and not for an exact
    // green.
    EXPECT_THAT(PixelAt(camera, tip), ::testing::Not(IsNearPixel(BACKGROUND_PIXEL, 4)));

    // The actor stands at the reed's foot, half a unit to its left. The strip reaches 0.2 to
    // either side, so a sideways push must be larger than that to bare the tip's pixel.
    engine::Shader::SetGlobalVector("_ActorPosition", {-0.5f, 0, 0, 0});
    engine::Shader::SetGlobalFloat("_InteractionRadius", 2.0f);
    engine::Shader::SetGlobalFloat("_InteractionStrength", 1.0f);
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, tip), IsNearPixel(BACKGROUND_PIXEL, 1));  // the tip is pushed away
    EXPECT_THAT(PixelAt(camera, {0, 0.05f, 0}), ::testing::Not(IsNearPixel(BACKGROUND_PIXEL, 4)));  // the foot stays

    // A radius of 0 switches the bending off again. Neither mesh nor material is touched, so the
    // global values must be read anew for each frame.
    engine::Shader::SetGlobalFloat("_InteractionRadius", 0.0f);
    engine_->RunFrame();
    EXPECT_THAT(PixelAt(camera, tip), ::testing::Not(IsNearPixel(BACKGROUND_PIXEL, 4)));
}

TEST_F(RenderSystemTest, TheInterfaceIsBlendedOverTheScene) {
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& canvasObject = AddPixelCanvas();
    GameObject& veil = GameObject::Create("Veil");
    Place(canvasObject, veil, 0, 0, WIDTH / 2.0f, static_cast<float>(HEIGHT));
    // Over the background half red gives (51 + 255) / 2 = 153, 102 / 2 = 51 and 204 / 2 = 102, the
    // colour expected at (20, 20).
    veil.AddComponent<engine::Image>().color = {1.0f, 0.0f, 0.0f, 0.5f};
    GameObject& label = GameObject::Create("Label");
    Place(canvasObject, label, 170, 60, 140, 120);
    auto& text = label.AddComponent<engine::Text>();
    text.text = "88";
    text.fontSize = 100.0f;
    text.color = Color::Yellow();
    engine_->RunFrame();

    EXPECT_GT(renderer_->LastFrameStats().interfaceCommands, 0);
    // Half red over the background on the left; the background alone on the right.
    EXPECT_THAT(ScreenCapture::ReadPixel(20, 20), IsNearPixel(Color32{153, 51, 102, 255}, 2));
    // (315, 235) lies outside both elements: the veil ends at x = 160 and the label at x = 310.
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 5, HEIGHT - 5), IsNearPixel(BACKGROUND_PIXEL, 1));
    // The text's glyphs are coverage tinted yellow over the background.
    const std::shared_ptr<engine::Texture> frame = ScreenCapture::ReadPixels();
    ASSERT_NE(frame, nullptr);
    int yellow = 0;
    // The label covers y 60 to 180 from the bottom, but texture rows count from the top, so its
    // rows run from 240 - 180 = 60 up to 240 - 60 = 180.
    for (int y = HEIGHT - 180; y < HEIGHT - 60; ++y) {
        for (int x = 170; x < 310; ++x) {
            const std::uint32_t p = frame->Row(y)[x];
            // Red is the lowest byte, then green, then blue. The background's blue is 204, so
            // pixels on a glyph's soft edge fail the blue limit and just the nearly full ones are
            // counted.
            if ((p & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && ((p >> 16) & 0xFF) < 40) ++yellow;
        }
    }
    // A low bar against the label's 140 * 120 = 16800 pixels, so the exact shape of the glyphs
    // does not matter.
    EXPECT_GT(yellow, 200);
}

// The interface keeps what it drew: a frame that changes nothing draws nothing of it again, a
// change draws again only the tiles around it, and what shows is the same as drawing it all.
TEST_F(RenderSystemTest, TheInterfaceDrawsAgainOnlyWhatChangedAndShowsTheSame) {
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& canvasObject = AddPixelCanvas();
    GameObject& left = GameObject::Create("Left");
    Place(canvasObject, left, 10, 10, 60, 60);
    auto& leftImage = left.AddComponent<engine::Image>();
    leftImage.color = {1.0f, 0.0f, 0.0f, 0.5f};
    GameObject& right = GameObject::Create("Right");
    Place(canvasObject, right, WIDTH - 70.0f, HEIGHT - 70.0f, 60, 60);
    right.AddComponent<engine::Image>().color = Color::Blue();
    const Color32 halfRed{153, 51, 102, 255};  // half red over the background
    const Color32 blue{0, 0, 255, 255};

    engine_->RunFrame();
    const int firstTiles = renderer_->LastFrameStats().interfaceTilesDrawn;
    EXPECT_GT(firstTiles, 0);
    EXPECT_THAT(ScreenCapture::ReadPixel(40, 40), IsNearPixel(halfRed, 2));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 40, HEIGHT - 40), IsNearPixel(blue, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH / 2, HEIGHT / 2), IsNearPixel(BACKGROUND_PIXEL, 1));

    engine_->RunFrame();  // nothing changed
    EXPECT_EQ(renderer_->LastFrameStats().interfaceTilesDrawn, 0);
    EXPECT_EQ(renderer_->LastFrameStats().interfaceDrawCalls, 0);
    EXPECT_GT(renderer_->LastFrameStats().interfaceCommands, 0);
    EXPECT_THAT(ScreenCapture::ReadPixel(40, 40), IsNearPixel(halfRed, 2));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 40, HEIGHT - 40), IsNearPixel(blue, 1));

    leftImage.color = Color::Green();  // only the corner around it is drawn again
    engine_->RunFrame();
    EXPECT_GT(renderer_->LastFrameStats().interfaceTilesDrawn, 0);
    EXPECT_LT(renderer_->LastFrameStats().interfaceTilesDrawn, firstTiles);
    EXPECT_THAT(ScreenCapture::ReadPixel(40, 40), IsNearPixel(Color32{0, 255, 0, 255}, 1));
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 40, HEIGHT - 40), IsNearPixel(blue, 1));

    left.SetActive(false);  // what goes away leaves the scene behind it
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(40, 40), IsNearPixel(BACKGROUND_PIXEL, 1));
    right.SetActive(false);  // and with no interface at all
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 40, HEIGHT - 40), IsNearPixel(BACKGROUND_PIXEL, 1));
    right.SetActive(true);
    engine_->RunFrame();
    EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 40, HEIGHT - 40), IsNearPixel(blue, 1));
}

// A frame with a shadow map draws the interface straight over the scene instead of through its
// picture (the copy would wait for the scene); over a gradient background and a shadowed scene it
// shows the same as the picture does at Low.
TEST_F(RenderSystemTest, WithAShadowMapTheInterfaceIsDrawnStraightOverTheSceneAndShowsTheSame) {
    Camera& camera = AddCamera({0, 2, -6}, Vector3::Zero());
    camera.clearFlags = engine::CameraClearFlags::Gradient;
    camera.backgroundGradient = {{.position = 0.0f, .color = BACKGROUND}, {.position = 1.0f, .color = BACKGROUND}};
    AddSun({1.0f, -1.0f, 0.3f});
    AddShape("Cube", Vector3::Zero(), &MakeMaterial("Grey", Color::Gray()));
    GameObject& canvasObject = AddPixelCanvas();
    GameObject& veil = GameObject::Create("Veil");
    Place(canvasObject, veil, 0, 0, 60, 60);
    veil.AddComponent<engine::Image>().color = {1.0f, 0.0f, 0.0f, 0.5f};
    GameObject& badge = GameObject::Create("Badge");
    Place(canvasObject, badge, WIDTH - 50.0f, HEIGHT - 50.0f, 40, 40);
    badge.AddComponent<engine::Image>().color = Color::Green();
    const Color32 halfRed{153, 51, 102, 255};  // half red over the background
    const Color32 green{0, 255, 0, 255};

    for (const int level : {QualitySettings::LOW, QualitySettings::NORMAL, QualitySettings::LOW}) {
        SCOPED_TRACE(QualitySettings::LevelName(level));
        QualitySettings::SetQualityLevel(level);
        engine_->RunFrame();
        const engine::RenderStats& stats = renderer_->LastFrameStats();
        EXPECT_EQ(stats.shadowMap, level == QualitySettings::NORMAL);
        // Through the picture at Low (drawn again after Normal forgot it), straight at Normal.
        EXPECT_EQ(stats.interfaceTilesDrawn > 0, level == QualitySettings::LOW);
        EXPECT_GT(stats.interfaceDrawCalls, 0);
        EXPECT_THAT(ScreenCapture::ReadPixel(20, 20), IsNearPixel(halfRed, 2));
        EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH - 30, HEIGHT - 30), IsNearPixel(green, 1));
        EXPECT_THAT(ScreenCapture::ReadPixel(WIDTH / 4, HEIGHT - 10), IsNearPixel(BACKGROUND_PIXEL, 1));
        EXPECT_EQ(ScreenCapture::ReadPixel(20, 20).a, 255);  // the window stays opaque
    }
}

// An image filled to one half shows only that half; a click on a drawn button reaches its handler.
TEST_F(RenderSystemTest, AnImageFilledHalfwayAndAButtonAClickPresses) {
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    GameObject& canvasObject = AddPixelCanvas();
    GameObject& bar = GameObject::Create("Bar");
    Place(canvasObject, bar, 20, 20, 200, 40);
    auto& fill = bar.AddComponent<engine::Image>();
    fill.color = Color::Green();
    // The bar spans x 20 to 220; half of it ends at 120. The probes at 70 and 170 are the middles
    // of the filled and the empty half.
    fill.fillAmount = 0.5f;

    GameObject& buttonObject = GameObject::Create("Button");
    Place(canvasObject, buttonObject, 200, 140, 100, 60);
    buttonObject.AddComponent<engine::Image>().color = Color::Blue();
    auto& recorder = buttonObject.AddComponent<engine::LogMessage>();
    // The handler is found by its name on the recorder and called with the string, which ends up
    // in the log, where the capture below can count it.
    buttonObject.AddComponent<engine::Button>().onClick.Add(recorder, "WriteText", std::string("button pressed"));
    // Draws the button once before the mouse touches it.
    engine_->RunFrame();

    EXPECT_THAT(ScreenCapture::ReadPixel(70, 40), IsNearPixel(Color32{0, 255, 0, 255}, 2)) << "filled half";
    EXPECT_THAT(ScreenCapture::ReadPixel(170, 40), IsNearPixel(BACKGROUND_PIXEL, 1)) << "empty half";
    EXPECT_THAT(ScreenCapture::ReadPixel(250, 170), IsNearPixel(Color32{0, 0, 255, 255}, 2)) << "button";

    engine::LogCapture log;
    engine::InputSystem& input = *engine::InputSystem::Current();
    // The button's centre, 200 + 50 and 140 + 30. Mouse positions count from the bottom as
    // ReadPixel does; counted from the top, y = 170 would miss the button.
    input.PushMousePosition({250, 170});
    input.PushMouseButton(0, true);
    engine_->RunFrame();
    // Press and release go into separate frames, so that the engine sees the button held before it
    // is let go.
    input.PushMouseButton(0, false);
    engine_->RunFrame();
    // One more frame without input, to show that a single click is not reported again.
    engine_->RunFrame();
    EXPECT_EQ(log.Count("button pressed"), 1u);
}

// --- the window

TEST_F(RenderSystemTest, ClosingTheWindowAsksTheEngineToQuitAndAResizeReachesTheScreen) {
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    engine_->RunFrame();
    // The engine's window is reached through the GL context that is current on this thread.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);

    SDL_SetWindowSize(window, 200, 150);
    // The window system answers a resize in its own time, so frames are run until the new width
    // arrives. With 200 rounds of 5 ms the waits add up to about a second before the checks below
    // fail.
    for (int i = 0; i < 200 && engine::Screen::Width() != 200; ++i) {
        engine_->RunFrame();
        SDL_Delay(5);
    }
    EXPECT_EQ(engine::Screen::Width(), 200);
    EXPECT_EQ(engine::Screen::Height(), 150);
    // Draws once more at the new size, so that the frame read back is not left over from the
    // resize.
    engine_->RunFrame();
    const std::shared_ptr<engine::Texture> frame = ScreenCapture::ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 200);
    EXPECT_EQ(frame->Height(), 150);

    EXPECT_FALSE(engine_->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 once the event is queued, 0 if a filter dropped it and a negative
    // value on error.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // The request is noticed when a frame handles the events, not at the moment of the push.
    engine_->RunFrame();
    EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(RenderSystemTest, TheWindowFillsTheDisplayWhenFullscreenIsAskedForAndComesBackWindowed) {
    AddCamera({0, 0, -10}, Vector3::Zero(), 1.0f);
    engine_->RunFrame();
    ASSERT_FALSE(renderer_->WindowFullScreen());
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    ASSERT_GT(display.w, WIDTH) << "the virtual display is larger than the test's window";

    engine::Screen::SetFullScreen(true);
    EXPECT_FALSE(renderer_->WindowFullScreen()) << "the window follows at the next frame";
    for (int i = 0; i < 200 && engine::Screen::Width() != display.w; ++i) {
        engine_->RunFrame();
        SDL_Delay(5);
    }
    EXPECT_TRUE(renderer_->WindowFullScreen());
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::Width(), display.w);
    EXPECT_EQ(engine::Screen::Height(), display.h);

    engine::Screen::SetFullScreen(false);
    for (int i = 0; i < 200 && engine::Screen::Width() != WIDTH; ++i) {
        engine_->RunFrame();
        SDL_Delay(5);
    }
    EXPECT_FALSE(renderer_->WindowFullScreen());
    EXPECT_EQ(engine::Screen::Width(), WIDTH);
    EXPECT_EQ(engine::Screen::Height(), HEIGHT);
}

}  // namespace
