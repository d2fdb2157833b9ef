#pragma once

#include <array>
#include <cstddef>

namespace vexmoor::rooms {

// The client's estimate of the server's clock from ping exchanges: of the last 16 answered, the
// one with the smallest round trip is taken as the truest (least time spent queued on the way),
// and offset = server time + round trip / 2 - receive time. All times are seconds.
class ClockEstimator {
public:
    static constexpr std::size_t SAMPLES = 16;

    // One exchange: sent at `sent` and answered at `received` (local clock), the server's clock
    // reading `serverTime` when it answered. Exchanges with a negative round trip are ignored.
    void AddSample(double sent, double serverTime, double received);
    void Reset() { *this = ClockEstimator(); }

    [[nodiscard]] bool Ready() const { return count_ > 0; }
    [[nodiscard]] std::size_t Samples() const { return count_; }
    // Add to the local clock to get the server's; 0 until Ready().
    [[nodiscard]] double Offset() const { return offset_; }
    [[nodiscard]] double RoundTrip() const { return roundTrip_; }  // of the exchange in use

private:
    struct Sample {
        double roundTrip;
        double offset;
    };
    std::array<Sample, SAMPLES> samples_{};
    std::size_t next_ = 0;   // where the next sample goes (the oldest once full)
    std::size_t count_ = 0;  // samples held, at most SAMPLES
    double offset_ = 0;
    double roundTrip_ = 0;
};

}  // namespace vexmoor::rooms
