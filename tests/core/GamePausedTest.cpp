#include "core/GamePaused.h"

#include <gtest/gtest.h>

#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

// A marker without behaviour: scenes only need to be able to attach it by name.
TEST(GamePausedRegistration, ScenesCanAttachIt) {
    testsupport::ExpectSceneComponent("GamePaused", {}, {});
}

}  // namespace
}  // namespace vexmoor
