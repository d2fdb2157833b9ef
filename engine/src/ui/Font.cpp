#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/debug/Log.h"
#include "engine/render/Texture.h"
#include "src/platform/RegularFile.h"
#include "src/ui/Utf8.h"

namespace engine {

namespace {

constexpr int INITIAL_ATLAS_SIZE = 512;
constexpr int MAX_ATLAS_SIZE = 4096;
constexpr int GLYPH_PADDING = 1;  // texels of clear border, so bilinear sampling does not bleed
constexpr const char* FONT_FAMILY = "DejaVu Sans";
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file fontconfig picks for the interface family; empty when it has none.
std::filesystem::path FindFontFile() {
    std::filesystem::path found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FONT_FAMILY));
    if (pattern != nullptr) {
        // Fontconfig expects both substitutions before FcFontMatch; they apply the configured
        // rules and fill in the properties the name leaves open. The match is the closest font,
        // which may belong to another family.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it has to be copied into the path before the
            // match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    constexpr std::uint64_t MAX_FONT_BYTES = std::uint64_t{64} << 20;
    if (RegularFile::Check(file, MAX_FONT_BYTES)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line as code point indices, with its advance in pixels (trailing spaces left out).
struct LineRange {
    std::size_t first = 0;
    std::size_t count = 0;
    float width = 0.0f;
};

}  // namespace

struct Font::Impl {
    struct Glyph {
        int x = 0, y = 0;              // top-left texel of the bitmap in the atlas
        int width = 0, height = 0;     // 0 for glyphs without ink
        int offsetX = 0, offsetY = 0;  // bitmap box relative to the pen, y down (stb_truetype's)
    };

    // Vertical metrics and scale for one pixel size; lengths in pixels.
    struct Metrics {
        int pixelSize = 1;
        float scale = 0.0f;  // font units -> pixels
        float ascent = 0.0f;
        float descent = 0.0f;  // negative
        float lineGap = 0.0f;
    };

    std::filesystem::path file;
    // stbtt_fontinfo points into these bytes, so they must stay unchanged for as long as info is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;

    std::shared_ptr<Texture> atlas;
    std::uint64_t generation = 1;
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
    std::map<std::pair<char32_t, int>, Glyph> glyphs;  // by (code point, pixel size)
    // Does not depend on size or atlas, so it survives ResetAtlas. Index 0, the font's missing
    // glyph, is cached like the others.
    std::map<char32_t, int> glyphIndices;

    // Sets file only on success and leaves data empty on failure, so it can be called again with
    // another path.
    bool Load(const std::filesystem::path& path) {
        data = ReadFile(path);
        if (data.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) {
            data.clear();
            return false;
        }
        file = path;
        return true;
    }

    void ResetAtlas(int size) {
        if (!atlas) {
            atlas = std::make_shared<Texture>(size, size);
            atlas->alphaOnly = true;
            atlas->repeat = false;
            atlas->smooth = true;
        } else {
            atlas->Resize(size, size);
        }
        // The packer keeps a pointer to these nodes, so the vector must not be resized without a
        // new init. One node per texel of width lets it pack without rounding widths up.
        nodes.assign(static_cast<std::size_t>(size), stbrp_node{});
        stbrp_init_target(&packer, size, size, nodes.data(), static_cast<int>(nodes.size()));
        // The cached positions refer to the old packing; keeping them would make quads sample
        // other glyphs.
        glyphs.clear();
        ++generation;
    }

    int GlyphIndex(char32_t codePoint) {
        auto it = glyphIndices.find(codePoint);
        if (it != glyphIndices.end()) return it->second;
        const int index = loaded ? stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint)) : 0;
        glyphIndices.emplace(codePoint, index);
        return index;
    }

    Metrics MetricsFor(float size, float pixelScale) const {
        Metrics metrics;
        // Rounded to whole pixels because glyphs are cached by integer size: 14 units at scale
        // 1.25 are 17.5 and become 18. At least 1, so tiny sizes still have a usable scale.
        metrics.pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
        const auto pixels = static_cast<float>(metrics.pixelSize);
        if (!loaded) {  // nothing is drawn; keep the lines' geometry plausible
            metrics.ascent = pixels * 0.8f;
            metrics.descent = -pixels * 0.2f;
            return metrics;
        }
        // The size is that of the em square, not the distance from ascent to descent, so a line
        // can be taller than pixelSize.
        metrics.scale = stbtt_ScaleForMappingEmToPixels(&info, pixels);
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        metrics.ascent = static_cast<float>(ascent) * metrics.scale;
        metrics.descent = static_cast<float>(descent) * metrics.scale;
        metrics.lineGap = static_cast<float>(lineGap) * metrics.scale;
        return metrics;
    }

    // Pen advance of `codePoint`, with the kerning after `previous` (0: none).
    float Advance(const Metrics& metrics, char32_t previous, char32_t codePoint) {
        // Without a font each character counts as half its size wide, so wrapping and alignment
        // still work.
        if (!loaded) return static_cast<float>(metrics.pixelSize) * 0.5f;
        const int glyph = GlyphIndex(codePoint);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        return static_cast<float>(advance) * metrics.scale + Kern(metrics, previous, codePoint);
    }

    // Kerning between two code points (0 for `previous`: none).
    float Kern(const Metrics& metrics, char32_t previous, char32_t codePoint) {
        if (!loaded || previous == 0) return 0.0f;
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&info, GlyphIndex(previous), GlyphIndex(codePoint))) *
               metrics.scale;
    }

    float Width(const Metrics& metrics, const std::vector<char32_t>& text, std::size_t first, std::size_t end) {
        while (end > first && text[end - 1] == U' ') --end;
        float width = 0.0f;
        // The first character of a line gets no kerning, as its predecessor is on another line.
        for (std::size_t i = first; i < end; ++i) width += Advance(metrics, i > first ? text[i - 1] : 0, text[i]);
        return width;
    }

    std::vector<LineRange> BreakLines(const Metrics& metrics, const std::vector<char32_t>& text, float boxWidth,
                                      bool wrap) {
        std::vector<LineRange> lines;
        // No text gives no lines, whereas a single newline gives two empty ones.
        if (text.empty()) return lines;
        std::size_t lineStart = 0;
        std::size_t lastSpace = 0;
        bool hasSpace = false;
        float x = 0.0f;
        // Closes the line before `end` and starts the next at `next`; a character between the two,
        // the newline or the space broken at, belongs to neither line.
        const auto finish = [&](std::size_t end, std::size_t next) {
            lines.push_back({lineStart, end - lineStart, Width(metrics, text, lineStart, end)});
            lineStart = next;
            hasSpace = false;
        };
        constexpr float SLACK = 0.01f;  // rounding, so a line exactly as wide as the box stays whole
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t codePoint = text[i];
            if (codePoint == U'\n') {
                finish(i, i + 1);
                x = 0.0f;
                continue;
            }
            float advance = Advance(metrics, i > lineStart ? text[i - 1] : 0, codePoint);
            // Spaces may hang past the edge; anything else that would cross it starts a new line,
            // after the line's last space if it has one, else right here.
            while (wrap && codePoint != U' ' && i > lineStart && x + advance > boxWidth + SLACK) {
                // The loop may run twice for one character: the word carried over after a space
                // can still be too wide with it, and is then split here. The check i > lineStart
                // ends it, so a character wider than the box gets a line of its own.
                if (hasSpace)
                    finish(lastSpace, lastSpace + 1);
                else
                    finish(i, i);
                float rest = 0.0f;
                // Measures again what moved to the new line. With advances of 10 and a box of 45,
                // the last letter of "aa bb" would reach 50; the line breaks at the space, rest is
                // 10 for the first b, and the second ends at 20.
                for (std::size_t j = lineStart; j < i; ++j)
                    rest += Advance(metrics, j > lineStart ? text[j - 1] : 0, text[j]);
                x = rest;
                advance = Advance(metrics, i > lineStart ? text[i - 1] : 0, codePoint);
            }
            if (codePoint == U' ') {
                // In a run of spaces the last one counts: the break drops it, and Width leaves the
                // earlier ones out of the measured width.
                lastSpace = i;
                hasSpace = true;
            }
            x += advance;
        }
        // Closes the last line, which is empty when the text ends in a newline.
        finish(text.size(), text.size());
        return lines;
    }

    // The glyph's place in the atlas, rasterised on first use; nullptr when the atlas had to be
    // cleared to make room (everything laid out since the last clear is stale then).
    const Glyph* Rasterise(const Metrics& metrics, char32_t codePoint) {
        const auto key = std::make_pair(codePoint, metrics.pixelSize);
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        const int index = GlyphIndex(codePoint);
        Glyph glyph;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, metrics.scale, metrics.scale, &x0, &y0, &x1, &y1);
        glyph.offsetX = x0;
        glyph.offsetY = y0;
        // Glyphs without ink, such as the space, have an empty box; they are cached too but take
        // no room in the atlas.
        glyph.width = std::max(0, x1 - x0);
        glyph.height = std::max(0, y1 - y0);
        if (glyph.width > 0 && glyph.height > 0) {
            stbrp_rect rect{};
            // A 10x12 bitmap reserves 12x14 texels and is placed one texel in from the corner.
            rect.w = glyph.width + 2 * GLYPH_PADDING;
            rect.h = glyph.height + 2 * GLYPH_PADDING;
            stbrp_pack_rects(&packer, &rect, 1);
            if (rect.was_packed == 0) {
                // Grows from 512 by doubling up to 4096 and from then on only clears. The glyph is
                // not cached here, so the caller has to start the layout again.
                ResetAtlas(std::min(atlas->Width() * 2, MAX_ATLAS_SIZE));
                return nullptr;
            }
            glyph.x = rect.x + GLYPH_PADDING;
            glyph.y = rect.y + GLYPH_PADDING;
            std::vector<unsigned char> coverage(static_cast<std::size_t>(glyph.width) * glyph.height);
            stbtt_MakeGlyphBitmap(&info, coverage.data(), glyph.width, glyph.height, glyph.width, metrics.scale,
                                  metrics.scale, index);
            for (int row = 0; row < glyph.height; ++row) {
                std::uint32_t* texels = atlas->Row(glyph.y + row) + glyph.x;
                for (int column = 0; column < glyph.width; ++column) {
                    const std::uint32_t alpha = coverage[static_cast<std::size_t>(row) * glyph.width + column];
                    // White with the coverage as alpha in the top byte.
                    texels[column] = (alpha << 24) | 0x00FFFFFFu;
                }
            }
            atlas->MarkChanged();
        }
        // Map nodes do not move on insertion, so the pointer stays valid until ResetAtlas clears
        // the map.
        return &glyphs.emplace(key, glyph).first->second;
    }

    // Lays the lines out; with `emit`, also the glyph quads. False when the atlas was cleared on the
    // way (the quads are incomplete).
    bool Arrange(const std::vector<char32_t>& text, const TextSettings& settings, float size, const Rect& box,
                 float pixelScale, bool emit, TextLayout& out) {
        // Emptied first because Layout passes the same object again after an incomplete attempt.
        out.lines.clear();
        out.glyphs.clear();
        const Metrics metrics = MetricsFor(size, pixelScale);
        out.fontSize = size;
        out.pixelSize = metrics.pixelSize;
        const float boxWidth = box.width * pixelScale;
        const float boxHeight = box.height * pixelScale;
        const std::vector<LineRange> ranges = BreakLines(metrics, text, boxWidth, settings.wrap);

        const float lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) * settings.lineSpacing;
        out.lineHeight = lineHeight / pixelScale;
        out.ascent = metrics.ascent / pixelScale;
        out.descent = metrics.descent / pixelScale;
        // The last line counts without gap or spacing: three lines with ascent 12, descent -3 and
        // line height 18 make 2 * 18 + 15 = 51.
        const float blockHeight =
            ranges.empty() ? 0.0f
                           : static_cast<float>(ranges.size() - 1) * lineHeight + (metrics.ascent - metrics.descent);
        // The alignment is stored as row * 3 + column, so 5 is row 1, column 2: middle right.
        const int row = static_cast<int>(settings.alignment) / 3;
        const int column = static_cast<int>(settings.alignment) % 3;
        // Height of the block's upper edge above the bottom of the box. A block of 40 in a box of
        // 100 starts at 100, 70 or 40 for upper, middle and lower.
        float top = boxHeight;  // upper
        if (row == 1) top = (boxHeight + blockHeight) * 0.5f;
        if (row == 2) top = blockHeight;

        // Reading it once is enough: a resize on the way ends this pass, so its quads all refer to
        // one atlas size.
        const float atlasSize = atlas ? static_cast<float>(atlas->Width()) : 1.0f;
        for (std::size_t l = 0; l < ranges.size(); ++l) {
            const LineRange& range = ranges[l];
            float left = 0.0f;
            if (column == 1) left = (boxWidth - range.width) * 0.5f;
            if (column == 2) left = boxWidth - range.width;
            const float baseline = top - metrics.ascent - static_cast<float>(l) * lineHeight;

            TextLine line;
            line.text = utf8::Encode(text, range.first, range.count);
            // Indices count code points of the cleaned text, in which carriage returns are already
            // gone, not bytes of the input.
            line.first = static_cast<int>(range.first);
            line.count = static_cast<int>(range.count);
            line.left = box.x + left / pixelScale;
            line.width = range.width / pixelScale;
            line.baseline = box.y + baseline / pixelScale;
            out.lines.push_back(std::move(line));
            // Trial layouts need only the lines, and without a font there is nothing to rasterise.
            if (!emit || !loaded) continue;

            float pen = left;
            for (std::size_t i = range.first; i < range.first + range.count; ++i) {
                const char32_t codePoint = text[i];
                // Kerning is added before the glyph is placed, and the advance below is asked for
                // with no predecessor, so that it is not counted twice.
                if (i > range.first) pen += Kern(metrics, text[i - 1], codePoint);
                const Glyph* glyph = Rasterise(metrics, codePoint);
                if (glyph == nullptr) return false;
                if (glyph->width > 0) {
                    GlyphQuad quad;
                    const float x0 = pen + static_cast<float>(glyph->offsetX);
                    // offsetY counts downwards from the baseline, hence the minus: with baseline
                    // 20, offset -9 and height 9 the glyph spans 20 to 29.
                    const float yTop = baseline - static_cast<float>(glyph->offsetY);
                    quad.rect = {
                        box.x + x0 / pixelScale, box.y + (yTop - static_cast<float>(glyph->height)) / pixelScale,
                        static_cast<float>(glyph->width) / pixelScale, static_cast<float>(glyph->height) / pixelScale};
                    // Here y is the bitmap's top row in the atlas, while the y of rect is the
                    // glyph's lower edge.
                    quad.uv = {static_cast<float>(glyph->x) / atlasSize, static_cast<float>(glyph->y) / atlasSize,
                               static_cast<float>(glyph->width) / atlasSize,
                               static_cast<float>(glyph->height) / atlasSize};
                    quad.codepoint = codePoint;
                    quad.index = static_cast<int>(i);
                    quad.line = static_cast<int>(l);
                    out.glyphs.push_back(quad);
                }
                // Outside the ink test, so that spaces move the pen as well.
                pen += Advance(metrics, 0, codePoint);
            }
        }
        return true;
    }

    bool Fits(const std::vector<char32_t>& text, const TextSettings& settings, float size, const Rect& box,
              float pixelScale) {
        TextLayout trial;
        // Without emit no glyph is rasterised, so trying sizes leaves the atlas alone and the call
        // cannot fail.
        Arrange(text, settings, size, box, pixelScale, false, trial);
        constexpr float SLACK = 0.01f;
        if (!trial.lines.empty()) {
            const float height =
                static_cast<float>(trial.lines.size() - 1) * trial.lineHeight + trial.ascent - trial.descent;
            if (height > box.height + SLACK) return false;
        }
        // Needed even with wrapping, since a single character wider than the box is not broken
        // further.
        for (const TextLine& line : trial.lines)
            if (line.width > box.width + SLACK) return false;
        return true;
    }
};

Font& Font::Default() {
    static Font font([] {
        std::filesystem::path file = FindFontFile();
        std::error_code ignored;
        // The overload with an error code reports a failed check as false instead of throwing,
        // which leads to the fallback path too.
        if (file.empty() || !std::filesystem::exists(file, ignored)) file = FALLBACK_FONT;
        return file;
    }());
    return font;
}

Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->loaded = impl_->Load(file);
    // A path equal to the fallback has just failed and is not tried a second time.
    if (!impl_->loaded && file != FALLBACK_FONT) {
        Log::Warning("UI", "font " + file.string() + " cannot be loaded; trying " + FALLBACK_FONT);
        impl_->loaded = impl_->Load(FALLBACK_FONT);
    }
    if (!impl_->loaded) {
        Log::Error("UI", "no interface font could be loaded; text is laid out but not drawn");
        // Load leaves the path unset on failure, so File() then names the font that was asked for.
        impl_->file = file;
    }
    impl_->ResetAtlas(INITIAL_ATLAS_SIZE);
    // ResetAtlas has just raised the counter; the first atlas is to be generation 1.
    impl_->generation = 1;
}

Font::~Font() = default;

bool Font::IsLoaded() const {
    return impl_->loaded;
}

const std::filesystem::path& Font::File() const {
    return impl_->file;
}

// The same texture object is kept when the atlas grows, so a holder sees the new content and needs
// AtlasGeneration() to notice that its quads are stale.
std::shared_ptr<const Texture> Font::Atlas() const {
    return impl_->atlas;
}

std::uint64_t Font::AtlasGeneration() const {
    return impl_->generation;
}

TextLayout Font::Layout(std::string_view utf8, const TextSettings& settings, const Rect& box, float pixelScale) {
    // Zero, negative and NaN scales would spoil the divisions in Arrange.
    if (!(pixelScale > 0.0f)) pixelScale = 1.0f;
    std::vector<char32_t> text;
    for (const char32_t codePoint : utf8::Decode(utf8)) {
        // Dropping the carriage return makes a Windows line end a single break; a tab becomes one
        // space and can be broken at like one.
        if (codePoint == U'\r') continue;
        text.push_back(codePoint == U'\t' ? U' ' : codePoint);
    }

    float size = settings.fontSize;
    if (settings.bestFit) {
        // Rounded inwards to whole sizes: 10.5 to 20.9 searches 11 to 20. If no whole size lies
        // between the limits, only the rounded-up minimum is tried.
        int low = std::max(1, static_cast<int>(std::ceil(settings.bestFitMinSize)));
        int high = std::max(low, static_cast<int>(std::floor(settings.bestFitMaxSize)));
        int best = low;
        // The largest whole size that fits; the smallest when none does.
        while (low <= high) {
            // Halving assumes that once a size does not fit, no larger one does. From 11 to 20
            // with 16 as the answer it tries 15, 18, 16 and 17.
            const int middle = low + (high - low) / 2;
            if (impl_->Fits(text, settings, static_cast<float>(middle), box, pixelScale)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        size = static_cast<float>(best);
    }

    TextLayout layout;
    // A clear of the full atlas invalidates the quads made before it; the second pass starts
    // from an atlas with room.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (impl_->Arrange(text, settings, size, box, pixelScale, true, layout)) break;
    return layout;
}

}  // namespace engine
