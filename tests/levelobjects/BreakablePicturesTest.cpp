// Every breakable template, whole and broken, drawn in the real beach level on the tests' virtual
// display, a few metres ahead of the rider: each must show (the picture differs from the course
// without it). With VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the
// test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class BreakablePicturesTest : public testsupport::LevelPicturesTest {
protected:
    BreakablePicturesTest() : LevelPicturesTest("vexmoor-breakables") {}
};

struct OnCourse {
    const char* name;
    float ahead;   // metres before the rider
    float height;  // of the anchor
};

TEST_F(BreakablePicturesTest, EveryBreakableShowsOnTheCourse) {
    Load(Helpers::EASY_MODE);
    StartRun();
    Carry({20.0f, 1.0f, 0.0f});
    engine_->RunFrames(90);  // the camera settles on the rider
    const float x = Manager().currentPlayer->GetTransform().Position().x;
    Picture("breakable-none.png");
    const auto course = engine::Texture::Load(folder_ / "breakable-none.png");
    ASSERT_NE(course, nullptr);
    const OnCourse pieces[] = {{"Crate", 3.0f, 0.0f},        {"CrateBroken", 3.0f, 0.0f},
                               {"StreetLight", 3.0f, 0.0f},  {"StreetLightBroken", 3.0f, 0.0f},
                               {"Bucket", 3.0f, 0.0f},       {"BucketBroken", 3.0f, 0.0f},
                               {"BuildingLegs", 3.5f, 0.0f}, {"FactoryTank", 3.0f, 0.0f},
                               {"Balloon", 3.0f, 1.6f},      {"Boat", 3.5f, 0.0f},
                               {"BoatBroken", 3.5f, 0.0f}};
    for (const OnCourse& piece : pieces) {
        const GameObject* found = Assets().LoadTemplate(std::string("Templates/Pieces/Breakables/") + piece.name);
        ASSERT_NE(found, nullptr) << piece.name;
        GameObject& placed = World().Spawn(*found, {x + piece.ahead, piece.height, 0}, engine::Quaternion::Identity());
        engine_->RunFrames(20);
        const std::string file = std::string("breakable-") + piece.name + ".png";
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
