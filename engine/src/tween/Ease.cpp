#include "engine/tween/Ease.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

// Penner's overshoot 1.70158, scaled by 1.525 for the in-out form (about 10 % over each end).
constexpr double IN_OUT_BACK_S = 1.70158 * 1.525;

double InOutBack(double r) {
    double x = 2.0 * r;
    if (x < 1.0) return 0.5 * x * x * ((IN_OUT_BACK_S + 1.0) * x - IN_OUT_BACK_S);
    x -= 2.0;
    return 0.5 * (x * x * ((IN_OUT_BACK_S + 1.0) * x + IN_OUT_BACK_S) + 2.0);
}

struct PunchKey {
    double t;
    double v;
};

// The punch curve as keyframes with flat tangents: a kick to almost 1, then swings of shrinking
// size around 0, back to rest at r = 1.
constexpr std::array<PunchKey, 9> PUNCH_KEYS{{
    {0.0, 0.0},
    {0.112586, 0.9976035},
    {0.3120486, -0.1720615},
    {0.4316337, 0.07030682},
    {0.5524869, -0.03141804},
    {0.6549395, 0.003909959},
    {0.770987, -0.009817753},
    {0.8838775, 0.001939224},
    {1.0, 0.0},
}};

// Cubic Hermite with zero tangents at both keys, i.e. a smoothstep inside each segment.
double Punch(double r) {
    std::size_t k = 0;
    while (k + 2 < PUNCH_KEYS.size() && r >= PUNCH_KEYS[k + 1].t) ++k;
    const PunchKey& a = PUNCH_KEYS[k];
    const PunchKey& b = PUNCH_KEYS[k + 1];
    const double u = (r - a.t) / (b.t - a.t);
    return a.v + (b.v - a.v) * u * u * (3.0 - 2.0 * u);
}

}  // namespace

float EaseValue(Ease ease, float r) {
    const double clamped = r < 0.0f ? 0.0 : (r > 1.0f ? 1.0 : static_cast<double>(r));
    switch (ease) {
        case Ease::Linear:
            return static_cast<float>(clamped);
        case Ease::InOutBack:
            return static_cast<float>(InOutBack(clamped));
        case Ease::Punch:
            return static_cast<float>(Punch(clamped));
    }
    return static_cast<float>(clamped);
}

}  // namespace engine
