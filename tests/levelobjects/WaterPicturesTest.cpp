// Every water piece drawn in the real beach level on the tests' virtual display, a few metres ahead
// of the rider: each must show (the picture differs from the course without it). With
// VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class WaterPicturesTest : public testsupport::LevelPicturesTest {
protected:
    WaterPicturesTest() : LevelPicturesTest("vexmoor-water") {}
};

struct OnCourse {
    const char* name;
    float ahead;   // metres before the rider
    float height;  // of the anchor
};

TEST_F(WaterPicturesTest, EveryWaterPieceShowsOnTheCourse) {
    Load(Helpers::EASY_MODE);
    StartRun();
    Carry({20.0f, 1.0f, 0.0f});
    engine_->RunFrames(90);  // the camera settles on the rider
    const float x = Manager().currentPlayer->GetTransform().Position().x;
    Picture("water-none.png");
    const auto course = engine::Texture::Load(folder_ / "water-none.png");
    ASSERT_NE(course, nullptr);
    // Each clear of the rider: the sea's 40 m start beyond it, the basins' near walls ahead of it.
    const OnCourse pieces[] = {{"SandDust", 7.0f, 0.3f},
                               {"Fish", 3.0f, 0.5f},
                               {"Canal", 9.0f, 1.2f},
                               {"Tank", 7.0f, 1.2f},
                               {"Sea", 26.0f, 0.0f}};
    for (const OnCourse& piece : pieces) {
        const engine::GameObject* found = Assets().LoadTemplate(std::string("Templates/Pieces/Water/") + piece.name);
        ASSERT_NE(found, nullptr) << piece.name;
        GameObject& placed = World().Spawn(*found, {x + piece.ahead, piece.height, 0}, engine::Quaternion::Identity());
        engine_->RunFrames(20);
        const std::string file = std::string("water-") + piece.name + ".png";
        Picture(file);
        const auto drawn = engine::Texture::Load(folder_ / file);
        ASSERT_NE(drawn, nullptr) << file;
        EXPECT_GT(testsupport::ChangedShare(*course, *drawn), 0.01f) << piece.name << " does not show";
        GameObject::Destroy(placed);
        engine_->RunFrames(2);
    }
}

}  // namespace
}  // namespace vexmoor
