#include "services/rooms/StateBuffer.h"

#include <algorithm>
#include <cmath>

namespace vexmoor::rooms {
namespace {

// a + (b - a) * u for every component; u may exceed 1 (extrapolation). The rotation takes the
// shorter arc (b or -b, whichever is nearer a) and is normalised.
Pose Blend(const Pose& a, const Pose& b, double u) {
    Pose out{};
    for (int i = 0; i < 3; ++i) {
        out.position[i] = static_cast<float>(a.position[i] + (b.position[i] - a.position[i]) * u);
    }
    double dot = 0;
    for (int i = 0; i < 4; ++i) dot += static_cast<double>(a.rotation[i]) * b.rotation[i];
    const double sign = dot < 0 ? -1.0 : 1.0;
    double q[4];
    double length = 0;
    for (int i = 0; i < 4; ++i) {
        q[i] = a.rotation[i] + (sign * b.rotation[i] - a.rotation[i]) * u;
        length += q[i] * q[i];
    }
    length = std::sqrt(length);
    for (int i = 0; i < 4; ++i) {
        out.rotation[i] = length > 1e-9 ? static_cast<float>(q[i] / length) : b.rotation[i];
    }
    return out;
}

}  // namespace

void StateBuffer::Add(const ViewState& state) {
    auto at = std::upper_bound(states_.begin(), states_.end(), state.time,
                               [](double time, const ViewState& held) { return time < held.time; });
    if (at != states_.begin() && std::prev(at)->time == state.time) return;
    if (states_.size() >= CAPACITY) {
        if (at == states_.begin()) return;
        states_.pop_front();
        at = std::upper_bound(states_.begin(), states_.end(), state.time,
                              [](double time, const ViewState& held) { return time < held.time; });
    }
    states_.insert(at, state);
}

std::optional<Pose> StateBuffer::Sample(double time) const {
    if (states_.empty()) return std::nullopt;
    if (time <= states_.front().time) return states_.front().pose;
    const ViewState& last = states_.back();
    if (time >= last.time) {
        if (states_.size() < 2) return last.pose;
        const ViewState& previous = states_[states_.size() - 2];
        const double span = last.time - previous.time;
        const double ahead = std::min(time - last.time, MAX_EXTRAPOLATION);
        // Two states very close together give a wild speed: carry on at most three of their
        // intervals.
        return Blend(previous.pose, last.pose, 1.0 + std::min(ahead / span, 3.0));
    }
    auto after = std::upper_bound(states_.begin(), states_.end(), time,
                                  [](double t, const ViewState& held) { return t < held.time; });
    const ViewState& before = *std::prev(after);
    return Blend(before.pose, after->pose, (time - before.time) / (after->time - before.time));
}

}  // namespace vexmoor::rooms
