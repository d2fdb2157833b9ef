// The challenge family's templates drawn in the real beach level on the tests' virtual display, a
// few metres ahead of the rider, each as a course would place it: each must show (the picture
// differs from the course without it). With VEXMOOR_SCREENSHOT_DIR set the pictures are kept
// there; otherwise in the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"
#include "support/ChallengePiecesTestSupport.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class ChallengePicturesTest : public testsupport::LevelPicturesTest {
protected:
    ChallengePicturesTest() : LevelPicturesTest("vexmoor-challenges") {}
};

struct OnCourse {
    const char* name;
    const char* picture;
    float ahead;   // m before the rider
    float height;  // of the anchor
    float degrees;
};

TEST_F(ChallengePicturesTest, EveryPieceShowsOnTheCourse) {
    Load(Helpers::EASY_MODE);
    StartRun();
    Carry({20.0f, 1.0f, 0.0f});
    engine_->RunFrames(90);  // the camera settles on the rider
    const float x = Manager().currentPlayer->GetTransform().Position().x;
    Picture("challenge-none.png");
    const auto course = engine::Texture::Load(folder_ / "challenge-none.png");
    ASSERT_NE(course, nullptr);
    const OnCourse pieces[] = {{"Magnet", "MagnetOverhead", 3.0f, 3.4f, 0.0f},
                               {"Magnet", "MagnetInTheFloor", 3.0f, 0.15f, 180.0f},
                               {"ThrowingStones", "ThrowingStones", 2.5f, 0.0f, 0.0f},
                               {"DownMoveChallenge", "DownMoveChallenge", 1.0f, 4.0f, 0.0f}};
    for (const OnCourse& piece : pieces) {
        GameObject& placed =
            testsupport::PlacePiece(Assets(), piece.name, {x + piece.ahead, piece.height, 0.0f}, piece.degrees);
        engine_->RunFrames(20);
        const std::string file = std::string("challenge-") + piece.picture + ".png";
        Picture(file);
        const auto drawn = engine::Texture::Load(folder_ / file);
        ASSERT_NE(drawn, nullptr) << file;
        EXPECT_GT(testsupport::ChangedShare(*course, *drawn), 0.005f) << piece.picture << " does not show";
        GameObject::Destroy(placed);
        engine_->RunFrames(2);
    }
}

}  // namespace
}  // namespace vexmoor
