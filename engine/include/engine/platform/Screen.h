#pragma once

namespace engine {

// The size of the screen (the window's drawable area) in pixels. Headless runs keep a fixed size
// that tests may change; the window backend writes the real size on every resize.
class Screen {
public:
    Screen() = delete;

    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    [[nodiscard]] static int Width() { return width_; }
    [[nodiscard]] static int Height() { return height_; }
    static void SetSize(int width, int height);
    static void ResetToDefault() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
};

}  // namespace engine
