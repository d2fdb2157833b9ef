#include "multiplayer/ComingSoonMultiplayer.h"

#include <gtest/gtest.h>

#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

TEST(ComingSoonMultiplayer, ScenesCanPlaceTheMarker) {
    testsupport::ExpectSceneComponent("ComingSoonMultiplayer", {}, {});
}

}  // namespace
}  // namespace vexmoor
