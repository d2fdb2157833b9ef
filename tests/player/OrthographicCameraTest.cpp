// The interface camera's orthographic size, fitted to the screen's width.
#include "player/OrthographicCamera.h"

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/CameraTestSupport.h"

namespace {

using engine::GameObject;
using vexmoor::testsupport::camera::CameraTest;

class OrthographicCameraTest : public CameraTest {};

TEST_F(OrthographicCameraTest, OrthographicCameraFitsTheWidthOnceAndAgainWhenItChanges) {
    engine::Screen::SetSize(1480, 720);
    GameObject& object = GameObject::Create("InterfaceCamera");
    auto& view = object.AddComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 10.0f;  // authored for a 2960-pixel-wide screen
    auto& fit = object.AddComponent<vexmoor::OrthographicCamera>();
    EXPECT_TRUE(fit.isSet);

    Step(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PLAYER: Default Width"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PLAYER: Default Width2960"));
    EXPECT_FLOAT_EQ(view.orthographicSize, 5.0f);
    EXPECT_EQ(fit.defaultAspect, 1480.0f);
    Step(5);
    EXPECT_FLOAT_EQ(view.orthographicSize, 5.0f) << "rescaled once";

    engine::Screen::SetSize(2220, 1080);  // the device turned
    Step(1);
    EXPECT_FLOAT_EQ(view.orthographicSize, 7.5f);
    EXPECT_EQ(fit.defaultAspect, 2220.0f);
    EXPECT_TRUE(fit.isSet);
    Step(5);
    EXPECT_FLOAT_EQ(view.orthographicSize, 7.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PLAYER: Default Width"), 1u) << "logged on the first frame only";
}

TEST_F(OrthographicCameraTest, OrthographicCameraAtTheAuthoredWidthKeepsItsSize) {
    engine::Screen::SetSize(2960, 1440);
    GameObject& object = GameObject::Create("InterfaceCamera");
    auto& view = object.AddComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 10.0f;
    object.AddComponent<vexmoor::OrthographicCamera>();
    Step(3);
    EXPECT_EQ(view.orthographicSize, 10.0f);
}

}  // namespace
