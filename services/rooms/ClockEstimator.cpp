#include "services/rooms/ClockEstimator.h"

namespace vexmoor::rooms {

void ClockEstimator::AddSample(double sent, double serverTime, double received) {
    const double roundTrip = received - sent;
    if (!(roundTrip >= 0)) return;
    samples_[next_] = Sample{roundTrip, serverTime + roundTrip / 2 - received};
    next_ = (next_ + 1) % SAMPLES;
    if (count_ < SAMPLES) ++count_;
    const Sample* best = &samples_[0];
    for (std::size_t i = 1; i < count_; ++i) {
        if (samples_[i].roundTrip < best->roundTrip) best = &samples_[i];
    }
    offset_ = best->offset;
    roundTrip_ = best->roundTrip;
}

}  // namespace vexmoor::rooms
