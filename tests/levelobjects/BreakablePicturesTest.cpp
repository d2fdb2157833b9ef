// Every breakable template, whole and broken, drawn in the real beach level on the tests' virtual
// display, a few metres ahead of the rider: each must show (the picture differs from the course
// without it). With VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the
// test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "support/PiecePicturesSupport.h"

namespace vexmoor {
namespace {

class BreakablePicturesTest : public testsupport::PiecePicturesTest {
protected:
    BreakablePicturesTest() : PiecePicturesTest("vexmoor-breakables", "Breakables", "breakable") {}
};

TEST_F(BreakablePicturesTest, EveryBreakableShowsOnTheCourse) {
    ExpectEachShows({{"Crate", 3.0f, 0.0f},
                     {"CrateBroken", 3.0f, 0.0f},
                     {"StreetLight", 3.0f, 0.0f},
                     {"StreetLightBroken", 3.0f, 0.0f},
                     {"Bucket", 3.0f, 0.0f},
                     {"BucketBroken", 3.0f, 0.0f},
                     {"BuildingLegs", 3.5f, 0.0f},
                     {"FactoryTank", 3.0f, 0.0f},
                     {"Balloon", 3.0f, 1.6f},
                     {"Boat", 3.5f, 0.0f},
                     {"BoatBroken", 3.5f, 0.0f}});
}

}  // namespace
}  // namespace vexmoor
