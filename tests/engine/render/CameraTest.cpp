// Cameras as game code drives them without a renderer: which camera is the main one, view and
// projection matrices, and screen points mapped to world points and back.
#include "engine/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/MathTestSupport.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;
using engine::test::IsNear;

class CameraModelTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject& object = GameObject::Create(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    }

    engine::Engine engine{{.headless = true}};
};

TEST_F(CameraModelTest, MainPrefersAnEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera& side = MakeCamera("Side");
    EXPECT_EQ(Camera::Main(), &side);
    Camera& other = MakeCamera("Other");
    EXPECT_EQ(Camera::Main(), &side);  // the first of the untagged ones

    Camera& main = MakeCamera("Main", "MainCamera");
    EXPECT_EQ(Camera::Main(), &main);

    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &side);
    main.SetEnabled(true);
    main.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &side);

    side.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
    other.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraModelMainTest, NoEngineNoMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraModelTest, ViewSpaceHasTheCameraLookingAlongPlusZ) {
    Camera& camera = MakeCamera("Main", "MainCamera");
    camera.GetTransform().SetPosition({2, 3, -10});
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({2, 3, 0}), IsNear(Vector3{0, 0, 10}, 1e-5f));
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({3, 5, -10}), IsNear(Vector3{1, 2, 0}, 1e-5f));

    // Turned a quarter right: world +x is ahead, world -z is to the right.
    camera.GetTransform().SetRotation(engine::Quaternion::AngleAxis(90, Vector3::Up()));
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({7, 3, -10}), IsNear(Vector3{0, 0, 5}, 1e-5f));
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({2, 3, -11}), IsNear(Vector3{1, 0, 0}, 1e-5f));
}

// Normalised device coordinates of view-space points, for both projections: x and y in [-1, 1]
// across the view, z from -1 at the near plane to 1 at the far plane.
struct ProjectionCase {
    std::string name;
    bool orthographic;
    Vector3 viewPoint;
    Vector3 ndc;
};

class CameraModelProjectionTest : public CameraModelTest, public ::testing::WithParamInterface<ProjectionCase> {};

constexpr float ASPECT = 2.0f;
const float TAN_HALF_FOV = std::tan(30.0f * engine::Mathf::Deg2Rad);  // the default 60° field of view

TEST_P(CameraModelProjectionTest, MapsViewSpaceToDeviceCoordinates) {
    const ProjectionCase& c = GetParam();
    Camera& camera = MakeCamera("Main");
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 5.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 101.0f;
    EXPECT_THAT(camera.ProjectionMatrix(ASPECT).MultiplyPoint(c.viewPoint), IsNear(c.ndc, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraModelProjectionTest,
    ::testing::Values(ProjectionCase{"PerspectiveAxisNear", false, {0, 0, 1}, {0, 0, -1}},
                      ProjectionCase{"PerspectiveAxisFar", false, {0, 0, 101}, {0, 0, 1}},
                      ProjectionCase{"PerspectiveTopRightCorner",
                                     false,
                                     {10 * TAN_HALF_FOV * ASPECT, 10 * TAN_HALF_FOV, 10},
                                     {1, 1, (101.0f + 1.0f - 2.0f * 101.0f * 1.0f / 10.0f) / 100.0f}},
                      ProjectionCase{"PerspectiveShrinksWithDepth",
                                     false,
                                     {10 * TAN_HALF_FOV * ASPECT, 0, 20},
                                     {0.5f, 0, (101.0f + 1.0f - 2.0f * 101.0f * 1.0f / 20.0f) / 100.0f}},
                      ProjectionCase{"OrthographicAxisNear", true, {0, 0, 1}, {0, 0, -1}},
                      ProjectionCase{"OrthographicAxisFar", true, {0, 0, 101}, {0, 0, 1}},
                      ProjectionCase{"OrthographicTopRightCorner", true, {10, 5, 51}, {1, 1, 0}},
                      ProjectionCase{"OrthographicKeepsSizeWithDepth", true, {-5, 2.5f, 101}, {-0.5f, 0.5f, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraModelTest, WhatTheCameraLooksAtIsOnTheViewAxis) {
    for (const bool orthographic : {false, true}) {
        Camera& camera = MakeCamera("Main");
        camera.orthographic = orthographic;
        camera.GetTransform().SetPosition({-4, 6, -12});
        const Vector3 target{3, 1, 2};
        camera.GetTransform().LookAt(target);
        const Vector3 ndc = (camera.ProjectionMatrix(16.0f / 9.0f) * camera.ViewMatrix()).MultiplyPoint(target);
        EXPECT_NEAR(ndc.x, 0.0f, 1e-5f) << "orthographic " << orthographic;
        EXPECT_NEAR(ndc.y, 0.0f, 1e-5f) << "orthographic " << orthographic;
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

// --- cameras: screen points and world points

struct ScreenMappingCase {
    std::string name;
    bool orthographic;
    Vector3 world;
    Vector3 screen;  // on the default 1280 x 720 screen
};

class CameraScreenMappingTest : public ::testing::TestWithParam<ScreenMappingCase> {
protected:
    engine::Engine engine{{.headless = true}};
};

TEST_P(CameraScreenMappingTest, MapsWorldPointsToScreenPixelsAndBack) {
    const ScreenMappingCase& c = GetParam();
    auto& camera = GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.fieldOfView = 90.0f;  // half the view height is the depth
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 5.0f;

    EXPECT_THAT(camera.WorldToScreenPoint(c.world), IsNear(c.screen, 1e-2f));
    EXPECT_THAT(camera.ScreenToWorldPoint(c.screen), IsNear(c.world, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraScreenMappingTest,
    ::testing::Values(ScreenMappingCase{"PerspectiveCentre", false, {0, 0, 0}, {640, 360, 10}},
                      ScreenMappingCase{"PerspectiveTopEdge", false, {0, 10, 0}, {640, 720, 10}},
                      ScreenMappingCase{"PerspectiveRight", false, {5, -5, 10}, {640 + 90, 360 - 90, 20}},
                      ScreenMappingCase{"OrthographicTopEdge", true, {0, 5, 3}, {640, 720, 13}},
                      ScreenMappingCase{"OrthographicLeft", true, {-5, -2.5f, 0}, {640 - 360, 180, 10}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
