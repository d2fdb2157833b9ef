#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "src/core/Devices.h"
#include "src/render/GlWindow.h"

namespace engine {

bool OpenWindowDevice(Engine& engine, const EngineSettings& settings) {
    std::unique_ptr<GlWindow> window = GlWindow::Open(settings);
    if (window == nullptr) return false;  // logged by Open
    engine.EmplaceSubsystem<RenderSystem>(engine, std::move(window));
    return true;
}

}  // namespace engine
