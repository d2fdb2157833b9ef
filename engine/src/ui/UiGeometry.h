#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "src/ui/UiDrawList.h"
#include "src/ui/UiLayout.h"

namespace engine {

class Texture;

// Appends graphics to a UiDrawList: quads as two triangles, merged into one command while the
// texture and the clip rectangle stay the same.
class UiGeometry {
public:
    explicit UiGeometry(UiDrawList& list) : list_(list) {}

    // Screen rectangle outside which later quads are not drawn; nullopt: no clipping.
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }
    [[nodiscard]] const std::optional<Rect>& Clip() const { return clip_; }

    // A quad with screen corners and texture coordinates in the order bottom-left, top-left,
    // top-right, bottom-right.
    void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color,
                 const std::shared_ptr<const Texture>& texture);
    // The element-space rectangle `local` mapped through `toScreen`, showing the texture region
    // `uv` (x, y the top-left texture coordinate, width and height the extent; v grows downwards).
    void AddRect(const Affine2& toScreen, const Rect& local, const Rect& uv, Color32 color,
                 const std::shared_ptr<const Texture>& texture);

    [[nodiscard]] UiDrawList& List() { return list_; }

private:
    UiDrawList& list_;
    std::optional<Rect> clip_;
};

}  // namespace engine
