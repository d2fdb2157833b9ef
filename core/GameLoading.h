#pragma once

#include <cstdint>

namespace vexmoor {

// The stage of the start-up loader; each loading step has a running and a finished stage. The
// numbers are fixed: stages are compared by order.
enum class GameLoading : std::int32_t {
    Start = 0,
    First = 1,
    FirstFinished = 2,
    Second = 3,
    SecondFinished = 4,
    Third = 5,
    ThirdFinished = 6,
};

}  // namespace vexmoor
