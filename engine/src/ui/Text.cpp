#include "engine/ui/Text.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Color32.h"
#include "src/ui/UiGeometry.h"

namespace engine {

VEX_REGISTER(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("bestFitMinSize", &Text::bestFitMinSize)
        .Field("bestFitMaxSize", &Text::bestFitMaxSize)
        .Method("SetText", &Text::SetText);
}

TextSettings Text::Settings() const {
    return {.fontSize = fontSize,
            .alignment = alignment,
            .lineSpacing = lineSpacing,
            .wrap = wrap,
            .bestFit = bestFit,
            .bestFitMinSize = bestFitMinSize,
            .bestFitMaxSize = bestFitMaxSize};
}

TextLayout Text::Layout() const {
    const std::optional<ElementLayout> layout = ComputeLayout(Owner());
    // An element outside any canvas has no rectangle to lay text into, so the result is empty.
    if (!layout) return {};
    return Font::Default().Layout(text, Settings(), layout->rect, layout->pixelScale);
}

void Text::Populate(UiGeometry& geometry, const ElementLayout& layout) const {
    const Color drawColor = DrawColor();
    // Returns before any font work if nothing would be visible; a NaN alpha also stops here.
    if (text.empty() || !(drawColor.a > 0.0f)) return;
    Font& font = Font::Default();
    const TextLayout laidOut = font.Layout(text, Settings(), layout.rect, layout.pixelScale);
    const std::shared_ptr<const Texture> atlas = font.Atlas();
    const Color32 color = Color32::FromColor(drawColor);
    // All glyphs share one atlas, so under an unchanged clip UiGeometry can merge them into a
    // single draw command.
    for (const GlyphQuad& glyph : laidOut.glyphs) geometry.AddRect(layout.toScreen, glyph.rect, glyph.uv, color, atlas);
}

}  // namespace engine
