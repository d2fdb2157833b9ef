#pragma once

#include <cstdint>

namespace vexmoor {

// A fingerprint of the running level: the placement and motion of every active rigid body, the
// run state and the level time, bit for bit. Two runs that hash alike at every frame went the
// same way; a replay of a recorded run must reproduce the recording's hash exactly.
[[nodiscard]] std::uint64_t HashRunState();

}  // namespace vexmoor
