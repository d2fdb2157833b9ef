#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "support/MathTestSupport.h"

namespace engine {
namespace {

TEST(ColorTest, DefaultIsTransparentBlack) {
    EXPECT_EQ(Color{}, Color::Clear());
    EXPECT_EQ(Color{}, (Color{0, 0, 0, 0}));
}

TEST(ColorTest, NamedColours) {
    struct Case {
        const char* name;
        Color actual;
        Color expected;
    };
    // Each row spells out Case because a braced list in a range-for needs elements of one
    // deducible type. The name identifies the failing row.
    for (const Case& c : {
             Case{"White", Color::White(), {1, 1, 1, 1}},
             Case{"Black", Color::Black(), {0, 0, 0, 1}},
             Case{"Clear", Color::Clear(), {0, 0, 0, 0}},
             Case{"Red", Color::Red(), {1, 0, 0, 1}},
             Case{"Green", Color::Green(), {0, 1, 0, 1}},
             Case{"Blue", Color::Blue(), {0, 0, 1, 1}},
             Case{"Yellow", Color::Yellow(), {1, 1, 0, 1}},
             Case{"Cyan", Color::Cyan(), {0, 1, 1, 1}},
             Case{"Magenta", Color::Magenta(), {1, 0, 1, 1}},
             Case{"Gray", Color::Gray(), {0.5f, 0.5f, 0.5f, 1}},
         }) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(ColorTest, OperatorsWorkPerChannelIncludingAlpha) {
    const Color a{0.2f, 0.4f, 0.6f, 0.8f};
    const Color b{0.5f, 0.25f, 1.0f, 0.5f};
    // Expected channels repeat the float arithmetic, so both sides round the same way. Red exceeds
    // nothing here, but blue reaches 1.6 and must not be cut to 1.
    EXPECT_EQ(a + b, (Color{0.2f + 0.5f, 0.4f + 0.25f, 0.6f + 1.0f, 0.8f + 0.5f}));
    EXPECT_EQ(a - b, (Color{0.2f - 0.5f, 0.4f - 0.25f, 0.6f - 1.0f, 0.8f - 0.5f}));
    EXPECT_EQ(a * b, (Color{0.2f * 0.5f, 0.4f * 0.25f, 0.6f, 0.8f * 0.5f}));
    EXPECT_EQ(a * 2.0f, (Color{0.4f, 0.8f, 1.2f, 1.6f}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // Tinting by white changes nothing; out-of-range values are kept.
    EXPECT_EQ(a * Color::White(), a);
    Color c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    c -= b;
    c *= b;
    // Adding and then subtracting b can change the last bits of a, so the expected value repeats
    // those steps instead of using a * b.
    EXPECT_EQ(c, (a + b - b) * b);
    EXPECT_NE(a, b);
}

TEST(ColorTest, LerpClampsTAndBlendsAlpha) {
    const Color from = Color::Clear();
    const Color to = Color::White();
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
    EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
    // From 0 to 1 at t = 2 gives 0 + 1 * 2 = 2 in each channel.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), (Color{2, 2, 2, 2}));
    // Red falls from 1 to 0.75, blue rises from 0 to 0.25, and alpha is 1 at both ends.
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), 0.25f), (Color{0.75f, 0.0f, 0.25f, 1.0f}));
}

}  // namespace
}  // namespace engine
