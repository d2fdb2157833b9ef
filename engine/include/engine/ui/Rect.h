#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and the size. Interface
// rectangles use y up (screen rectangles: pixels from the bottom-left corner of the screen).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    [[nodiscard]] constexpr float XMin() const { return x; }
    [[nodiscard]] constexpr float YMin() const { return y; }
    [[nodiscard]] constexpr float XMax() const { return x + width; }
    [[nodiscard]] constexpr float YMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so that two rectangles sharing an edge both take a point on it.
    [[nodiscard]] constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    // The overlap of two rectangles; zero-sized (at the nearer corner) when they do not meet.
    [[nodiscard]] static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float minX = Mathf::Max(a.x, b.x);
        const float minY = Mathf::Max(a.y, b.y);
        const float maxX = Mathf::Max(minX, Mathf::Min(a.XMax(), b.XMax()));
        const float maxY = Mathf::Max(minY, Mathf::Min(a.YMax(), b.YMax()));
        return {minX, minY, maxX - minX, maxY - minY};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
