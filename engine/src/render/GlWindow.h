#pragma once

#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

namespace engine {

struct EngineSettings;

// The SDL window with its OpenGL 3.3 core context, current on the main thread for as long as the
// window lives. Owns SDL's video subsystem for that time.
class GlWindow {
public:
    // Opens a resizable, high-DPI aware window as the settings ask; nullptr, logged under
    // "RENDER", when there is no display, no OpenGL 3.3 or the window cannot be made.
    static std::unique_ptr<GlWindow> Open(const EngineSettings& settings);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Hands every pending event to `handle`, in the order SDL queued them.
    void PollEvents(const std::function<void(const SDL_Event&)>& handle);
    // The drawable area in pixels (larger than the window's size in points on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // Shows the back buffer once the drawing asked for so far is done (waits for it).
    void Swap();
    // Hands the drawing asked for so far to the driver without waiting for it.
    void Flush();
    // Desktop fullscreen (the display's own mode, no mode switch) or back to the window it was,
    // at the size it had. False, with SDL's reason in `error`, when the window cannot switch.
    bool SetFullscreen(bool fullscreen, std::string& error);
    [[nodiscard]] bool Fullscreen() const;
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

private:
    GlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_;
    SDL_GLContext context_;
    // The size in points before going fullscreen: without a window manager nobody restores it.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

}  // namespace engine
