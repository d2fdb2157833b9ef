// Every hazard template drawn in the real beach level on the tests' virtual display, a few metres
// ahead of the rider: each must show (the picture differs from the course without it). With
// VEXMOOR_SCREENSHOT_DIR set the pictures are kept there; otherwise in the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "support/PiecePicturesSupport.h"

namespace vexmoor {
namespace {

class HazardPicturesTest : public testsupport::PiecePicturesTest {
protected:
    HazardPicturesTest() : PiecePicturesTest("vexmoor-hazards", "Hazards", "hazard") {}
};

TEST_F(HazardPicturesTest, EveryHazardShowsOnTheCourse) {
    ExpectEachShows({{"RotatingRoadBlock", 3.5f, 0.0f},
                     {"ParkingGate", 3.5f, 0.0f},
                     {"OpenWall", 5.0f, 0.0f},
                     {"OpenWallAuto", 3.0f, 0.0f},
                     {"TwoSetsOpenClose", 4.5f, 0.0f},
                     {"Saw", 3.0f, 0.0f},
                     {"WrenchThrower", 3.0f, 0.0f},
                     {"SpikeBall", 6.0f, 0.0f},
                     {"CircularSticks", 3.5f, 2.0f},
                     {"ForkLoader", 4.0f, 0.0f},
                     {"FlyingRobot", 3.0f, 1.8f},
                     {"MoveBuzzer", 3.0f, 1.8f}});
}

}  // namespace
}  // namespace vexmoor
