// The interface's UTF-8 helpers: decoding with one replacement per bad byte, counting, encoding
// code points (slices of them too), and removing the last whole character.
#include "src/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::utf8::REPLACEMENT;
using CodePoints = std::vector<char32_t>;

struct DecodeCase {
    std::string name;
    std::string text;
    CodePoints expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesWellFormedTextAndReplacesEachBadByte) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(engine::utf8::Decode(c.text), c.expected);
    EXPECT_EQ(engine::utf8::CountCodePoints(c.text), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"Empty", "", {}}, DecodeCase{"Ascii", "Az9", {U'A', U'z', U'9'}},
        DecodeCase{"TwoBytes", "\xC3\xA9", {0xE9}}, DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
        DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
        DecodeCase{"Mixed", "a\xC3\xA9\xE2\x82\xAC", {U'a', 0xE9, 0x20AC}},
        DecodeCase{"StrayContinuationByte",
                   "\x80"
                   "a",
                   {REPLACEMENT, U'a'}},
        DecodeCase{"LeadWithoutItsContinuation",
                   "\xC3"
                   "a",
                   {REPLACEMENT, U'a'}},
        DecodeCase{"TruncatedAtTheEnd", "a\xE2\x82", {U'a', REPLACEMENT, REPLACEMENT}},
        DecodeCase{"OverlongForm", "\xC0\xAF", {REPLACEMENT, REPLACEMENT}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {REPLACEMENT, REPLACEMENT, REPLACEMENT}},
        DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {REPLACEMENT, REPLACEMENT, REPLACEMENT, REPLACEMENT}},
        DecodeCase{"InvalidLeadByte", "\xFF", {REPLACEMENT}}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8Test, AppendWritesTheShortestFormAndReplacesWhatIsNoCharacter) {
    std::string out;
    for (const char32_t c : {char32_t{U'A'}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}})
        engine::utf8::Append(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(engine::utf8::Decode(out), (CodePoints{U'A', 0xE9, 0x20AC, 0x1F600}));

    for (const char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string replaced;
        engine::utf8::Append(replaced, bad);
        EXPECT_EQ(replaced, "\xEF\xBF\xBD") << static_cast<unsigned>(bad);
    }
}

TEST(Utf8Test, EncodeWritesASliceOfTheCodePointsClippedToTheirEnd) {
    const CodePoints text{U'a', 0xE9, 0x20AC, U'z'};
    EXPECT_EQ(engine::utf8::Encode(text, 0, text.size()),
              "a\xC3\xA9\xE2\x82\xAC"
              "z");
    EXPECT_EQ(engine::utf8::Encode(text, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(engine::utf8::Encode(text, 3, 10), "z");
    EXPECT_EQ(engine::utf8::Encode(text, 4, 1), "");
    EXPECT_EQ(engine::utf8::Encode(text, 2, 0), "");
}

struct PopCase {
    std::string name;
    std::string text;
    std::string left;
};

class Utf8PopBackTest : public ::testing::TestWithParam<PopCase> {};

TEST_P(Utf8PopBackTest, RemovesTheLastWholeCharacter) {
    std::string text = GetParam().text;
    EXPECT_TRUE(engine::utf8::PopBack(text));
    EXPECT_EQ(text, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8PopBackTest,
                         ::testing::Values(PopCase{"Ascii", "ab", "a"}, PopCase{"TwoBytes", "a\xC3\xA9", "a"},
                                           PopCase{"ThreeBytes", "a\xE2\x82\xAC", "a"},
                                           PopCase{"FourBytes", "\xF0\x9F\x98\x80", ""},
                                           PopCase{"StrayContinuationGoesAlone", "a\x80", "a"},
                                           PopCase{"TruncatedSequenceLosesOneByte", "\xE2\x82", "\xE2"},
                                           PopCase{"NoFurtherBackThanOneSequence", "\x80\x80\x80\x80", "\x80\x80\x80"}),
                         [](const auto& info) { return info.param.name; });

TEST(Utf8Test, PopBackOnEmptyTextIsFalse) {
    std::string text;
    EXPECT_FALSE(engine::utf8::PopBack(text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
