#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// RGBA colour with 8 bits per channel, as stored in textures and vertex
// colours: 0 is none, 255 is full. Converts implicitly to Color (channel / 255);
// Color converts back explicitly, rounding to nearest and clamping.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // One channel from [0, 1] to [0, 255]: rounded to nearest (0.5 / 255 rounds
    // up), clamped outside the range, NaN gives 0.
    [[nodiscard]] static constexpr std::uint8_t ToByte(float channel) {
        if (!(channel > 0.0f)) {
            return 0;  // also NaN
        }
        if (channel >= 1.0f) {
            return 255;
        }
        // Not std::lround: it is not constexpr, and for the one float in (0, 1) whose product is just
        // under one half it gives 0 where this float sum gives 1. Stored texture and vertex colours,
        // and so the rendered pictures, follow this exact rounding.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): deliberate, as said above
        return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
    }

    [[nodiscard]] static constexpr Color32 FromColor(Color c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    [[nodiscard]] constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr operator Color() const { return ToColor(); }

    // Channel-wise interpolation, t clamped to [0, 1], rounded to nearest.
    [[nodiscard]] static constexpr Color32 Lerp(Color32 from, Color32 to, float t) {
        const float c = Mathf::Clamp01(t);
        const auto channel = [c](std::uint8_t x, std::uint8_t y) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): as in ToByte, constexpr and the same float rounding
            return static_cast<std::uint8_t>(x + (y - x) * c + 0.5f);
        };
        return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
    }
};

constexpr Color::operator Color32() const {
    return Color32::FromColor(*this);
}

// Exact channel equality.
[[nodiscard]] constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace engine
