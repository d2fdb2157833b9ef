#pragma once

namespace engine {

// The shape of a tween: maps its progress r in [0, 1] to the fraction of (to - from) applied, so
// value = from + (to - from) * EaseValue(ease, r).
enum class Ease {
    Linear,     // e(r) = r
    InOutBack,  // Penner's in-out-back with the default overshoot: dips to -0.10015 near r = 0.24,
                // overshoots to 1.10015 near r = 0.76, e(0.5) = 0.5
    Punch,      // a damped shake that ends where it started: e(0) = e(1) = 0, peak 0.9976 at
                // r = 0.112586; (to - from) is the amplitude of the first kick
};

// Eased fraction for progress r; r outside [0, 1] is clamped. Linear and InOutBack give 0 at r = 0
// and exactly 1 at r = 1; Punch gives exactly 0 at both ends.
[[nodiscard]] float EaseValue(Ease ease, float r);

}  // namespace engine
