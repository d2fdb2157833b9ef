// Every ambient prop drawn in the real beach level on the tests' virtual display, beside the
// rider: each must show (the picture differs from the course without it), and the grass the rider
// stands in is drawn bent once a FoliageInteractor on the barrel publishes where it is. With
// VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the test's own folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"
#include "levelobjects/FoliageInteractor.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

class AmbientPicturesTest : public testsupport::LevelPicturesTest {
protected:
    AmbientPicturesTest() : LevelPicturesTest("vexmoor-ambient") {}

    // The run started and the player carried to open ground, the camera settled; returns its x.
    float OnOpenGround() {
        Load(Helpers::EASY_MODE);
        StartRun();
        Carry({20.0f, 1.0f, 0.0f});
        engine_->RunFrames(90);
        return Manager().currentPlayer->GetTransform().Position().x;
    }

    GameObject& Spawn(const std::string& name, Vector3 at) {
        const GameObject* found = Assets().LoadTemplate("Templates/Pieces/Ambient/" + name);
        if (found == nullptr) throw std::runtime_error("no template " + name);
        return World().Spawn(*found, at, engine::Quaternion::Identity());
    }

    std::shared_ptr<engine::Texture> Drawn(const std::string& file) {
        Picture(file);
        return engine::Texture::Load(folder_ / file);
    }
};

struct Beside {
    const char* name;
    float ahead;   // metres before the rider
    float height;  // of the anchor
};

TEST_F(AmbientPicturesTest, EveryPropShowsBesideTheCourse) {
    const float x = OnOpenGround();
    const auto course = Drawn("ambient-none.png");
    ASSERT_NE(course, nullptr);
    const Beside props[] = {{"GrassTuft", 2.0f, 0.0f}, {"Palm", 3.0f, 0.0f},         {"Buoy", 3.0f, 0.0f},
                            {"BeachBall", 2.5f, 0.0f}, {"Windmill", 4.0f, 0.0f},     {"VentFan", 3.0f, 2.0f},
                            {"Beacon", 3.0f, 1.0f},    {"BlinkingSign", 3.0f, 0.0f}, {"ArrowSign", 3.0f, 0.0f},
                            {"Gulls", 2.0f, 4.0f},     {"Cloud", 4.0f, 7.0f},        {"Pigeons", 2.0f, 4.0f},
                            {"Gears", 3.0f, 2.0f},     {"Chimney", 4.0f, 0.0f}};
    for (const Beside& prop : props) {
        GameObject& placed = Spawn(prop.name, {x + prop.ahead, prop.height, 0});
        engine_->RunFrames(20);
        const std::string file = std::string("ambient-") + prop.name + ".png";
        const auto drawn = Drawn(file);
        ASSERT_NE(drawn, nullptr) << file;
        EXPECT_GT(testsupport::ChangedShare(*course, *drawn), 0.002f) << prop.name << " does not show";
        GameObject::Destroy(placed);
        engine_->RunFrames(2);
    }
}

// A row of tufts along the lane where the barrel stands: with the interactor's radius 0 they
// stand straight, with a radius they lean away from the barrel.
TEST_F(AmbientPicturesTest, TheGrassBendsAwayFromTheBarrel) {
    const float x = OnOpenGround();
    for (int i = -3; i <= 3; ++i) Spawn("GrassTuft", {x + 0.35f * static_cast<float>(i), 0.0f, -0.6f});
    GameObject* barrel = nullptr;
    for (engine::Transform* child : Manager().currentPlayer->GetTransform().Children()) {
        if (child->Owner().CompareTag(Helpers::BARREL_TAG)) barrel = &child->Owner();
    }
    ASSERT_NE(barrel, nullptr);
    auto& interactor = barrel->AddComponent<FoliageInteractor>();
    interactor.interactRadius = 0.0f;
    interactor.interactStrength = 0.5f;
    engine_->RunFrames(5);
    const auto straight = Drawn("ambient-grass-straight.png");
    interactor.interactRadius = 1.6f;
    engine_->RunFrames(5);
    const auto bent = Drawn("ambient-grass-bent.png");
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(bent, nullptr);
    EXPECT_GT(testsupport::ChangedShare(*straight, *bent), 0.001f) << "the grass did not bend";
}

}  // namespace
}  // namespace vexmoor
