#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "services/rooms/RoomClient.h"

namespace vexmoor::rooms {

// The last owner states of one view, in the order of their times, for showing a puppet a little
// behind the shared clock.
class StateBuffer {
public:
    static constexpr std::size_t CAPACITY = 32;       // states kept (over a second at 30 Hz)
    static constexpr double MAX_EXTRAPOLATION = 0.2;  // seconds past the last state

    // Keeps `state` in time order; one older than everything held when full, or with a time equal
    // to one held, is dropped.
    void Add(const ViewState& state);
    void Clear() { states_.clear(); }

    // The pose at `time` (shared clock, seconds): interpolated between the states around it
    // (position linearly, rotation by normalised linear blend along the shorter arc); past the last
    // state, carried on along the last two states' motion for at most MAX_EXTRAPOLATION seconds
    // (and three of their intervals), then held; before the first, the first. None when empty.
    [[nodiscard]] std::optional<Pose> Sample(double time) const;
    [[nodiscard]] const ViewState* Latest() const { return states_.empty() ? nullptr : &states_.back(); }
    [[nodiscard]] std::size_t Size() const { return states_.size(); }

private:
    std::deque<ViewState> states_;
};

}  // namespace vexmoor::rooms
