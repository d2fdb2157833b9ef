#include "src/ui/UiGeometry.h"

#include <cmath>

namespace engine {

namespace {

struct PixelClip {
    int x = 0, y = 0, width = 0, height = 0;
};

// Whole pixels covering the clip rectangle.
PixelClip ToPixels(const Rect& clip) {
    // Rounds outwards so partly covered pixels are kept: 10.2 to 20.6 becomes 10 to 21, a width of
    // 11. An inverted or empty span gets size zero, never a negative one.
    const int x0 = static_cast<int>(std::floor(clip.XMin()));
    const int y0 = static_cast<int>(std::floor(clip.YMin()));
    const int x1 = static_cast<int>(std::ceil(clip.XMax()));
    const int y1 = static_cast<int>(std::ceil(clip.YMax()));
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace

void UiGeometry::AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color,
                         const std::shared_ptr<const Texture>& texture) {
    PixelClip pixels;
    if (clip_) pixels = ToPixels(*clip_);
    const bool clipped = clip_.has_value();

    UiDrawCommand* command = list_.commands.empty() ? nullptr : &list_.commands.back();
    // Only the last command is compared. Merging into an earlier one would change the draw order
    // and break its contiguous index range.
    const bool sameState = command != nullptr && command->texture == texture && command->clip == clipped &&
                           (!clipped || (command->clipX == pixels.x && command->clipY == pixels.y &&
                                         command->clipWidth == pixels.width && command->clipHeight == pixels.height));
    if (!sameState) {
        UiDrawCommand next;
        next.texture = texture;
        // Taken before this quad's indices are appended, so the command starts exactly at them.
        next.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        next.clip = clipped;
        next.clipX = pixels.x;
        next.clipY = pixels.y;
        next.clipWidth = pixels.width;
        next.clipHeight = pixels.height;
        list_.commands.push_back(next);
        // Fetched again after push_back, which may move the stored commands.
        command = &list_.commands.back();
    }

    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i) list_.vertices.push_back({corners[i], uvs[i], color});
    // Two triangles share the diagonal from corner 0 to corner 2. If 8 vertices exist already, the
    // indices are 8, 9, 10, 8, 10, 11.
    for (const std::uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + offset);
    command->indexCount += 6;
}

void UiGeometry::AddRect(const Affine2& toScreen, const Rect& local, const Rect& uv, Color32 color,
                         const std::shared_ptr<const Texture>& texture) {
    // Corners run lower left, upper left, upper right, lower right in local space; uvs below must
    // keep the same order.
    const std::array<Vector2, 4> corners{
        toScreen.Apply({local.XMin(), local.YMin()}), toScreen.Apply({local.XMin(), local.YMax()}),
        toScreen.Apply({local.XMax(), local.YMax()}), toScreen.Apply({local.XMax(), local.YMin()})};
    // v grows downwards in the texture while y grows upwards on screen.
    const std::array<Vector2, 4> uvs{Vector2{uv.XMin(), uv.YMax()}, Vector2{uv.XMin(), uv.YMin()},
                                     Vector2{uv.XMax(), uv.YMin()}, Vector2{uv.XMax(), uv.YMax()}};
    AddQuad(corners, uvs, color, texture);
}

}  // namespace engine
