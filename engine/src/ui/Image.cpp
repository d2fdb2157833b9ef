#include "engine/ui/Image.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiGeometry.h"

namespace engine {

VEX_REGISTER(Image) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

std::shared_ptr<const Texture> Image::SpriteTexture() const {
    if (sprite.empty()) return nullptr;
    UiSystem* system = UiSystem::Current();
    return system != nullptr ? system->Sprite(sprite) : nullptr;
}

void Image::Populate(UiGeometry& geometry, const ElementLayout& layout) const {
    const Color drawColor = DrawColor();
    const float fill = Mathf::Clamp01(fillAmount);
    // The negated comparisons also reject NaN, which a plain `<= 0` test would let through.
    if (!(drawColor.a > 0.0f) || !(fill > 0.0f)) return;

    const std::shared_ptr<const Texture> texture = SpriteTexture();
    Rect area = layout.rect;
    if (preserveAspect && texture != nullptr && texture->Width() > 0 && texture->Height() > 0 && area.width > 0.0f &&
        area.height > 0.0f) {
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        // An area wider than the picture keeps its height and is centred sideways: 200x100 with a
        // square texture gives width 100 and x moved by 50.
        if (area.width / area.height > aspect) {
            const float width = area.height * aspect;
            area.x += (area.width - width) * 0.5f;
            area.width = width;
        } else {
            const float height = area.width / aspect;
            area.y += (area.height - height) * 0.5f;
            area.height = height;
        }
    }

    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (fill < 1.0f) {
        // Any fillOrigin other than 1 fills from the bottom or left. With fill 0.25 from the
        // bottom, uv.y is 0.75, the lowest quarter of the picture.
        if (fillMethod == FillMethod::Vertical) {
            const float height = area.height * fill;
            if (fillOrigin == 1) {  // from the top: the picture's top part
                area.y = area.YMax() - height;
                uv.height = fill;
            } else {  // from the bottom: the picture's bottom part (v grows downwards)
                uv.y = 1.0f - fill;
                uv.height = fill;
            }
            area.height = height;
        } else {
            const float width = area.width * fill;
            if (fillOrigin == 1) {  // from the right
                // Must run before area.width shrinks, since XMax has to be the original right
                // edge.
                area.x = area.XMax() - width;
                uv.x = 1.0f - fill;
            }
            uv.width = fill;
            area.width = width;
        }
    }
    geometry.AddRect(layout.toScreen, area, uv, Color32::FromColor(drawColor), texture);
}

}  // namespace engine
