/*
 * Entry points for screenshots and pixel reads that forward to the current render system and cope
 * with there being none, as in a run without a window.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/debug/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
bool IsImageExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Lower-casing lets Shot.PNG pass; the unsigned char matters because tolower is undefined for
    // most negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}
}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
    RenderSystem* renderer = RenderSystem::Current();
    if (renderer == nullptr) {
        Log::Warning("RENDER", "no window to capture; screenshot " + path.string() + " not written");
        return false;
    }
    if (!IsImageExtension(path)) {
        Log::Warning("RENDER", "screenshot " + path.string() + " not written: use .png, .jpg or .jpeg");
        return false;
    }
    // True means queued only: the render system writes the file later, and a failure then shows up
    // just in the log.
    renderer->RequestCapture(path);
    return true;
}

std::shared_ptr<Texture> ScreenCapture::ReadPixels() {
    RenderSystem* renderer = RenderSystem::Current();
    return renderer != nullptr ? renderer->ReadPixels() : nullptr;
}

Color32 ScreenCapture::ReadPixel(int x, int y) {
    RenderSystem* renderer = RenderSystem::Current();
    return renderer != nullptr ? renderer->ReadPixel(x, y) : Color32{};
}

}  // namespace engine
