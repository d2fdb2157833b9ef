#pragma once

namespace engine {

// The size of the screen (the window's drawable area) in pixels, and whether the game asks to
// fill the display. Headless runs keep a fixed size that tests may change; the window backend
// writes the real size on every resize. A new engine starts at the default size, windowed.
class Screen {
public:
    Screen() = delete;

    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    [[nodiscard]] static int Width() { return width_; }
    [[nodiscard]] static int Height() { return height_; }
    static void SetSize(int width, int height);
    static void ResetToDefault() {
        SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
        fullScreen_ = false;
    }

    // Fullscreen (the window covers its display at the display's own resolution) or windowed.
    // The window follows at the start of the next frame, before that frame's events are read, and
    // its new size arrives as a resize; a window that cannot switch stays as it is, logged once
    // under "RENDER", and FullScreen reads what it stayed. Without a window the request is only
    // remembered.
    static void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    [[nodiscard]] static bool FullScreen() { return fullScreen_; }

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
    static inline bool fullScreen_ = false;
};

}  // namespace engine
