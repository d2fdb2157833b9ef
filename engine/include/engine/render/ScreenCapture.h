#pragma once

#include <filesystem>
#include <memory>

#include "engine/math/Color32.h"

namespace engine {

class Texture;

// Pictures of what the window shows: the 3D scene with the interface above it.
class ScreenCapture {
public:
    ScreenCapture() = delete;

    // Writes the next frame the renderer draws to an image file, PNG for ".png" and JPEG for
    // ".jpg" or ".jpeg" (any case), once that frame is drawn. A relative path is taken in the
    // game's data folder (DataFolders::Data()). Returns false, and logs, when there is no window
    // or the extension names no format; a failure to write is logged when it happens. A request
    // still waiting when the engine goes is written from the last frame drawn.
    static bool CaptureScreenshot(const std::filesystem::path& path);

    // For tests and tools: the last frame drawn, rows from the top (as Texture keeps them);
    // nullptr before the first frame or without a window. Read back from the window's back
    // buffer, which keeps the frame after it is shown where the swap copies it out (Mesa's
    // software rasteriser, which the tests run on, does; some drivers leave it undefined).
    // Alpha is opaque. Costs a full read-back from the graphics device: not for every frame.
    [[nodiscard]] static std::shared_ptr<Texture> ReadPixels();
    // One pixel of the same, at (x, y) in screen pixels from the bottom-left corner (as Screen
    // and the interface count them); transparent black outside the screen, before the first
    // frame or without a window.
    [[nodiscard]] static Color32 ReadPixel(int x, int y);
};

}  // namespace engine
