#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color32.h"

namespace engine {

class GlWindow;
class GlRenderer;
class SdlInput;
class Texture;

// What the last frame cost, for tests, benchmarks and the quality levels' documentation.
struct RenderStats {
    int cameras = 0;              // cameras drawn
    int renderers = 0;            // mesh renderers drawn, summed over the cameras
    int renderersCulled = 0;      // mesh renderers outside every camera's view, not drawn
    int shadowCastersCulled = 0;  // shadow casters (per material slot) outside the shadow map's volume
    int drawCalls = 0;            // scene draw calls, shadow pass included
    int shadowDrawCalls = 0;      // of which in the shadow pass
    int triangles = 0;            // scene triangles submitted, shadow pass included
    int particles = 0;            // particles drawn, summed over the cameras
    int interfaceCommands = 0;    // interface draw commands this frame
    int interfaceDrawCalls = 0;   // of them drawn again (the interface keeps what did not change)
    int interfaceTilesDrawn = 0;  // 32-pixel tiles of the interface drawn again
    bool shadowMap = false;       // a shadow map was rendered
    int shadowMapSize = 0;        // its longer edge in texels (0: none)
    int shadowMapHeight = 0;      // its shorter edge, fitted to the shadowed region's shape (0: none)
    bool edgeSmoothing = false;   // outlines smoothed by antialiased lines
    int edgeDrawCalls = 0;        // of the scene draw calls, those of the edge lines
};

// The window and its drawing. Opened by the engine when its settings ask for a window (see
// EngineSettings::window) and owned by it; without one nothing of this exists and nothing is
// drawn.
//
// Every frame: BeginFrame turns the window fullscreen or back when Screen::FullScreen asks for
// the other, then pumps the window's events (closing the window asks the engine to quit, a
// resize sets Screen's size to the new drawable size in pixels, input events go to the input
// system); Render shows the frame before, then draws every enabled camera in rising depth order
// with the mesh renderers, the first directional light, its shadow (at the quality levels that
// have one) and the particle systems, then the interface above them, writes the screenshots
// asked for, and hands the frame to the driver, which draws it while the next frame's update
// runs: the screen shows a frame one frame after it is drawn. See docs/rendering.md.
class RenderSystem final : public Subsystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<GlWindow> window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The running engine's renderer; nullptr without an engine or a window.
    [[nodiscard]] static RenderSystem* Current();

    void BeginFrame() override;
    void Render() override;

    [[nodiscard]] const RenderStats& LastFrameStats() const { return stats_; }
    [[nodiscard]] int FramesDrawn() const { return framesDrawn_; }
    // Whether the window covers its display now, as the window system reports it.
    [[nodiscard]] bool WindowFullScreen() const;

    // See ScreenCapture.
    void RequestCapture(std::filesystem::path file);
    [[nodiscard]] std::shared_ptr<Texture> ReadPixels() const;
    [[nodiscard]] Color32 ReadPixel(int x, int y) const;

private:
    void WritePendingCaptures();
    void FollowFullScreen();
    // Shows the frame drawn last, when it is not on the screen yet.
    void PresentPendingFrame();

    Engine& engine_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::vector<std::filesystem::path> pendingCaptures_;
    RenderStats stats_;
    int framesDrawn_ = 0;
    bool fullScreen_ = false;    // what the window was last switched to; it opens windowed
    bool framePending_ = false;  // a frame is drawn (or being drawn) that the screen does not show yet
};

}  // namespace engine
