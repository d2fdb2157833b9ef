#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Texture;

// Where text sits in its rectangle: upper/middle/lower by left/center/right.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextSettings {
    float fontSize = 48.0f;  // em size, in the box's units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool wrap = true;          // break lines that are wider than the box (at spaces where possible)
    // Shrinks or grows the size (whole units within the bounds) to the largest at which the text
    // fits the box.
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    float bestFitMaxSize = 48.0f;
};

struct TextLine {
    std::string text;    // UTF-8, without the line break or the space the line was wrapped at
    int first = 0;       // index (in code points) of the line's first code point in the whole text
    int count = 0;       // code points on the line
    float left = 0.0f;   // x where the line starts
    float width = 0.0f;  // advance of the line without trailing spaces
    float baseline = 0.0f;
};

struct GlyphQuad {
    Rect rect;  // the glyph's bitmap in the box's space
    Rect uv;    // the bitmap in the atlas: top-left texture coordinate and extent (v grows down)
    char32_t codepoint = 0;
    int index = 0;  // code point index in the whole text
    int line = 0;
};

// A text laid out in a box. All lengths are in the box's units, y up; code points without ink
// (spaces) get no quad.
struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<GlyphQuad> glyphs;
    float fontSize = 0.0f;    // the size used (after best fit)
    int pixelSize = 0;        // the size the glyphs were rasterised at, in screen pixels
    float lineHeight = 0.0f;  // baseline to baseline, line spacing included
    float ascent = 0.0f;      // the font's extent above the baseline
    float descent = 0.0f;     // and below it (negative)
};

// A TrueType font with its glyph atlas: an alpha-only texture into which glyphs are rasterised on
// first use, once per pixel size. When the atlas is full it is cleared (and grown, up to 4096
// square) and the generation increases: quads laid out before then point at stale texels and must
// be laid out again. Main thread only.
class Font {
public:
    // The interface font: "DejaVu Sans" as fontconfig resolves it, else the DejaVu file in its
    // usual place. Loaded on first use; a font that cannot be loaded is logged once ("UI") and
    // lays text out without glyphs.
    [[nodiscard]] static Font& Default();

    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] bool IsLoaded() const;
    [[nodiscard]] const std::filesystem::path& File() const;

    // Lays `utf8` out in `box` ("\n" breaks lines). `pixelScale` is the number of screen pixels per
    // box unit: glyphs are rasterised at fontSize * pixelScale pixels, so text stays sharp on any
    // screen. Invalid UTF-8 shows as U+FFFD.
    [[nodiscard]] TextLayout Layout(std::string_view utf8, const TextSettings& settings, const Rect& box,
                                    float pixelScale);

    [[nodiscard]] std::shared_ptr<const Texture> Atlas() const;
    [[nodiscard]] std::uint64_t AtlasGeneration() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
