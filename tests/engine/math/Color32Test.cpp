#include "engine/math/Color32.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"

namespace engine {
namespace {

TEST(Color32Test, ToByteRoundsToNearestAndClamps) {
    struct Case {
        float channel;
        int expected;
    };
    // The pairs around 0.5 / 255 and 254.5 / 255 sit just either side of a rounding boundary. NaN
    // has its own row because it fails ordinary comparisons and could slip through a clamp built
    // from them; it must give 0.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128},  // 127.5 rounds up
        {0.25f, 64},  // 63.75
        {0.2f, 51},
        {1.0f / 255.0f, 1},
        {0.49f / 255.0f, 0},
        {0.51f / 255.0f, 1},
        {254.4f / 255.0f, 254},
        {254.6f / 255.0f, 255},
        {1.5f, 255},
        {-0.1f, 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        // Widened to int so that a failure prints a number, not a character.
        EXPECT_EQ(int{Color32::ToByte(c.channel)}, c.expected) << c.channel;
    }
}

TEST(Color32Test, EveryByteSurvivesTheRoundTrip) {
    // The range is small enough to try in full. The counter is an int because a std::uint8_t would
    // wrap from 255 to 0 and never end the loop.
    for (int value = 0; value <= 255; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const Color32 packed{byte, byte, byte, byte};
        const Color unpacked = packed;
        EXPECT_EQ(static_cast<Color32>(unpacked), packed) << value;
    }
}

TEST(Color32Test, ConvertsToAndFromColor) {
    const Color full = Color32{255, 0, 255, 0};
    EXPECT_EQ(full, (Color{1, 0, 1, 0}));
    EXPECT_EQ((Color32{51, 102, 153, 204}).ToColor(), (Color{51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 204 / 255.0f}));
    EXPECT_EQ(static_cast<Color32>(Color{0.2f, 0.4f, 0.6f, 0.8f}), (Color32{51, 102, 153, 204}));
    EXPECT_EQ(Color32::FromColor(Color{2.0f, -1.0f, 0.5f, 1.0f}), (Color32{255, 0, 128, 255}));
    EXPECT_EQ(Color32::FromColor(Color::Gray()), (Color32{128, 128, 128, 255}));
}

TEST(Color32Test, LerpRoundsAndClampsT) {
    const Color32 from{0, 255, 10, 100};
    const Color32 to{255, 0, 20, 100};
    EXPECT_EQ(Color32::Lerp(from, to, 0.0f), from);
    EXPECT_EQ(Color32::Lerp(from, to, 1.0f), to);
    // Both 0 -> 255 and 255 -> 0 meet at 127.5 and round up to 128.
    EXPECT_EQ(Color32::Lerp(from, to, 0.5f), (Color32{128, 128, 15, 100}));
    EXPECT_EQ(Color32::Lerp(from, to, -3.0f), from);
    EXPECT_EQ(Color32::Lerp(from, to, 3.0f), to);
}

}  // namespace
}  // namespace engine
