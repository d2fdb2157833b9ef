// Touches: the names of the touch phases, as scripts and recordings write them.
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::TouchPhase;

TEST(TouchPhase, NamesReadBack) {
    for (TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled})
        EXPECT_EQ(engine::ParseTouchPhase(engine::TouchPhaseName(phase)), phase);
    EXPECT_EQ(engine::TouchPhaseName(TouchPhase::Canceled), "canceled");
    EXPECT_EQ(engine::ParseTouchPhase("Began"), std::nullopt);
}

}  // namespace
