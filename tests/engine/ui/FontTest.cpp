// The interface font: lines laid out in a box (breaks, wrapping, alignment, best fit) and glyphs
// rasterised into its atlas. The Text component that draws with it is in TextTest.cpp.
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace {

using engine::Font;
using engine::Rect;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const engine::TextLine& line : layout.lines) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The largest coverage inside a glyph's bitmap in the atlas.
int InkIn(const engine::Texture& atlas, const Rect& uv) {
    const int x0 = static_cast<int>(uv.XMin() * atlas.Width() + 0.5f);
    const int y0 = static_cast<int>(uv.YMin() * atlas.Height() + 0.5f);
    const int x1 = static_cast<int>(uv.XMax() * atlas.Width() + 0.5f);
    const int y1 = static_cast<int>(uv.YMax() * atlas.Height() + 0.5f);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink =
                std::max(ink, static_cast<int>(atlas.Pixels()[static_cast<std::size_t>(y) * atlas.Width() + x] >> 24));
    return ink;
}

class FontTest : public ::testing::Test {
protected:
    static TextLayout Lay(const std::string& text, TextSettings settings, Rect box = {0, 0, 1000, 600}) {
        return Font::Default().Layout(text, settings, box, 1.0f);
    }
    static TextSettings Plain(float size = 48.0f, bool wrap = true) {
        TextSettings settings;
        settings.fontSize = size;
        settings.wrap = wrap;
        return settings;
    }
};

TEST_F(FontTest, TheInterfaceFontIsFound) {
    ASSERT_TRUE(Font::Default().IsLoaded());
    EXPECT_EQ(Font::Default().File().extension(), ".ttf");
    const std::shared_ptr<const engine::Texture> atlas = Font::Default().Atlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->alphaOnly);
}

TEST_F(FontTest, LineBreaksStartNewLinesOneLineHeightApart) {
    const TextLayout layout = Lay("One\nTwo\n\nFour", Plain());
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"One", "Two", "", "Four"}));
    EXPECT_GT(layout.lineHeight, 48.0f);
    EXPECT_LT(layout.lineHeight, 72.0f);
    for (std::size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_NEAR(layout.lines[i - 1].baseline - layout.lines[i].baseline, layout.lineHeight, 1e-3f);
    EXPECT_EQ(layout.lines[3].first, 9);  // code point index of "Four"

    TextSettings doubled = Plain();
    doubled.lineSpacing = 2.0f;
    EXPECT_NEAR(Lay("a\nb", doubled).lineHeight, 2.0f * layout.lineHeight, 1e-3f);
}

TEST_F(FontTest, WrappingBreaksAtSpacesWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    struct Case {
        float width;
        bool wrap;
        std::size_t minLines, maxLines;
    };
    const std::vector<Case> cases = {
        {5000.0f, true, 1, 1},
        {400.0f, true, 3, 5},
        {150.0f, true, 5, 9},
        {150.0f, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.wrap ? " wrapped" : " unwrapped"));
        const TextLayout layout = Lay(text, Plain(48.0f, c.wrap), {0, 0, c.width, 600});
        EXPECT_GE(layout.lines.size(), c.minLines);
        EXPECT_LE(layout.lines.size(), c.maxLines);
        // Whole words, in order, none lost.
        std::vector<std::string> words;
        for (const engine::TextLine& line : layout.lines) {
            for (const std::string& word : Words(line.text)) words.push_back(word);
            if (c.wrap) {
                EXPECT_LE(line.width, c.width + 0.01f) << line.text;
            }
        }
        EXPECT_EQ(words, Words(text));
    }
}

TEST_F(FontTest, AWordWiderThanTheBoxBreaksInsideIt) {
    const std::string word = "Supercalifragilistic";
    const TextLayout layout = Lay(word, Plain(), {0, 0, 200, 600});
    ASSERT_GT(layout.lines.size(), 1u);
    std::string joined;
    for (const engine::TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 200.01f);
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    EXPECT_EQ(joined, word);
}

TEST_F(FontTest, AlignmentPlacesTheTextInTheBox) {
    const Rect box{100, 200, 400, 300};
    struct Row {
        std::vector<TextAnchor> anchors;  // left, center, right
    };
    const std::vector<Row> rows = {
        {{TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight}},
        {{TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight}},
        {{TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight}},
    };
    std::vector<float> baselines;
    for (const Row& row : rows) {
        float rowBaseline = 0.0f;
        for (std::size_t column = 0; column < 3; ++column) {
            SCOPED_TRACE(static_cast<int>(row.anchors[column]));
            TextSettings settings = Plain();
            settings.alignment = row.anchors[column];
            const TextLayout layout = Lay("Hi there", settings, box);
            ASSERT_EQ(layout.lines.size(), 1u);
            const engine::TextLine& line = layout.lines[0];
            const float expectedLeft = column == 0   ? box.XMin()
                                       : column == 1 ? box.Center().x - line.width * 0.5f
                                                     : box.XMax() - line.width;
            EXPECT_NEAR(line.left, expectedLeft, 1e-3f);
            if (column == 0) rowBaseline = line.baseline;
            EXPECT_NEAR(line.baseline, rowBaseline, 1e-4f);  // the row shares one baseline
            // The ink stays inside the box.
            for (const engine::GlyphQuad& glyph : layout.glyphs) {
                EXPECT_GE(glyph.rect.XMin(), box.XMin() - 1.0f);
                EXPECT_LE(glyph.rect.XMax(), box.XMax() + 1.0f);
                EXPECT_GE(glyph.rect.YMin(), box.YMin() - 1.0f);
                EXPECT_LE(glyph.rect.YMax(), box.YMax() + 1.0f);
            }
        }
        baselines.push_back(rowBaseline);
    }
    EXPECT_GT(baselines[0], baselines[1]);
    EXPECT_GT(baselines[1], baselines[2]);
    EXPECT_NEAR(baselines[1], (baselines[0] + baselines[2]) * 0.5f, 1e-3f);  // centred between the two
    // Upper text hangs from the top; the gap to the lower text is the box height less one line.
    const TextLayout one = Lay("x", Plain());
    EXPECT_NEAR(baselines[0] - baselines[2], box.height - (one.ascent - one.descent), 1e-3f);
    EXPECT_NEAR(baselines[0], box.YMax() - one.ascent, 1e-3f);
}

TEST_F(FontTest, GlyphQuadsPointAtInkInTheAtlas) {
    const TextLayout layout = Lay("A b\xC3\xA9", Plain(), {0, 0, 1000, 600});
    ASSERT_EQ(layout.glyphs.size(), 3u);  // the space has no ink
    EXPECT_EQ(layout.glyphs[0].codepoint, U'A');
    EXPECT_EQ(layout.glyphs[1].index, 2);
    EXPECT_EQ(layout.glyphs[2].codepoint, U'\u00E9');
    EXPECT_EQ(layout.pixelSize, 48);
    const std::shared_ptr<const engine::Texture> atlas = Font::Default().Atlas();
    for (const engine::GlyphQuad& glyph : layout.glyphs) {
        SCOPED_TRACE(static_cast<int>(glyph.codepoint));
        EXPECT_GT(InkIn(*atlas, glyph.uv), 200);
        EXPECT_GT(glyph.rect.width, 5.0f);
        EXPECT_GT(glyph.rect.height, 5.0f);
        // The quad is the bitmap's size: one texel per screen pixel at scale 1.
        EXPECT_NEAR(glyph.rect.width, glyph.uv.width * atlas->Width(), 1e-3f);
    }
    EXPECT_LT(layout.glyphs[0].rect.XMax(), layout.glyphs[1].rect.XMin());  // reading order
    // Invalid UTF-8 shows as the replacement character.
    EXPECT_EQ(LineTexts(Lay("a\xFF"
                            "b",
                            Plain())),
              (std::vector<std::string>{"a\xEF\xBF\xBD"
                                        "b"}));
}

TEST_F(FontTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings settings = Plain();
    settings.bestFit = true;
    settings.bestFitMinSize = 10.0f;
    settings.bestFitMaxSize = 100.0f;
    const Rect box{0, 0, 300, 120};
    const std::string text = "Check your internet connection.";
    const TextLayout layout = Lay(text, settings, box);
    ASSERT_GT(layout.fontSize, 10.0f);
    ASSERT_LT(layout.fontSize, 100.0f);
    const auto fits = [&](float size) {
        TextSettings fixed = Plain(size);
        const TextLayout trial = Lay(text, fixed, box);
        const float height = trial.lines.front().baseline - trial.lines.back().baseline + trial.ascent - trial.descent;
        bool narrow = true;
        for (const engine::TextLine& line : trial.lines) narrow = narrow && line.width <= box.width + 0.01f;
        return narrow && height <= box.height + 0.01f;
    };
    EXPECT_TRUE(fits(layout.fontSize));
    EXPECT_FALSE(fits(layout.fontSize + 1.0f));
    EXPECT_FLOAT_EQ(Lay("Hi", settings, {0, 0, 2000, 2000}).fontSize, 100.0f);
    EXPECT_FLOAT_EQ(Lay(text + text + text, settings, {0, 0, 30, 10}).fontSize, 10.0f);  // nothing fits
}

TEST_F(FontTest, AFullAtlasIsClearedAndGrown) {
    Font font(Font::Default().File());  // an atlas of its own, at its first size
    const int startSize = font.Atlas()->Width();
    const std::uint64_t startGeneration = font.AtlasGeneration();
    TextSettings big = Plain(200.0f);
    const TextLayout layout = font.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", big, {0, 0, 100000, 1000}, 1.0f);
    EXPECT_GT(font.AtlasGeneration(), startGeneration);
    EXPECT_GT(font.Atlas()->Width(), startSize);
    ASSERT_EQ(layout.glyphs.size(), 26u);
    for (const engine::GlyphQuad& glyph : layout.glyphs) EXPECT_GT(InkIn(*font.Atlas(), glyph.uv), 200);
}

}  // namespace
