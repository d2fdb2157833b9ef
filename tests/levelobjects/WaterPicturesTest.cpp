// Every water piece drawn in the real beach level on the tests' virtual display, a few metres ahead
// of the rider: each must show (the picture differs from the course without it). With
// VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "support/PiecePicturesSupport.h"

namespace vexmoor {
namespace {

class WaterPicturesTest : public testsupport::PiecePicturesTest {
protected:
    WaterPicturesTest() : PiecePicturesTest("vexmoor-water", "Water", "water") {}
};

TEST_F(WaterPicturesTest, EveryWaterPieceShowsOnTheCourse) {
    // Each clear of the rider: the sea's 40 m start beyond it, the basins' near walls ahead of it.
    ExpectEachShows({{"SandDust", 7.0f, 0.3f},
                     {"Fish", 3.0f, 0.5f},
                     {"Canal", 9.0f, 1.2f},
                     {"Tank", 7.0f, 1.2f},
                     {"Sea", 26.0f, 0.0f}});
}

}  // namespace
}  // namespace vexmoor
