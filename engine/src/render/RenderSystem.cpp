#include "engine/render/RenderSystem.h"

#include <string>
#include <string_view>
#include <system_error>

#include "engine/debug/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "src/platform/SdlInput.h"
#include "src/render/GlRenderer.h"
#include "src/render/GlWindow.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<GlWindow> window)
    : engine_(engine), window_(std::move(window)), renderer_(std::make_unique<GlRenderer>()) {
    // Screen gets the drawable size here, before any resize event arrives.
    int width = 0;
    int height = 0;
    window_->DrawableSize(width, height);
    Screen::SetSize(width, height);
}

RenderSystem::~RenderSystem() {
    // Requests made after the last frame get the last frame.
    WritePendingCaptures();
    PresentPendingFrame();
}

RenderSystem* RenderSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSubsystem<RenderSystem>() : nullptr;
}

void RenderSystem::BeginFrame() {
    // The input system is made here rather than with the window, so that it comes after the
    // window among the subsystems and reads this frame's events in its own BeginFrame.
    if (input_ == nullptr) {
        if (InputSystem* input = InputSystem::Current()) {
            input_ = std::make_unique<SdlInput>(*input);
            input_->SetTextHook([](std::string_view text) {
                if (UiSystem* ui = UiSystem::Current()) ui->PushText(text);
            });
            input_->SetBrakeHook([input](bool held) { input->PushButton("Brake", held); });
        }
    }
    FollowFullScreen();
    window_->PollEvents([this](const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            engine_.RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                engine_.RequestQuit();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int width = 0;
                int height = 0;
                window_->DrawableSize(width, height);
                Screen::SetSize(width, height);
            }
        }
        if (input_ != nullptr) input_->Handle(event);
    });
    if (input_ != nullptr) input_->Update();
}

void RenderSystem::FollowFullScreen() {
    const bool wanted = Screen::FullScreen();
    if (wanted == fullScreen_) return;
    std::string error;
    if (window_->SetFullscreen(wanted, error)) {
        fullScreen_ = wanted;
        return;
    }
    Log::WarningOnce("render-fullscreen", "RENDER",
                     std::string(wanted ? "cannot make the window fullscreen: " : "cannot leave fullscreen: ") + error);
    Screen::SetFullScreen(fullScreen_);  // the request reads what the window stayed
}

bool RenderSystem::WindowFullScreen() const {
    return window_->Fullscreen();
}

// The frame drawn last time goes to the screen as this one starts, not as it ends: the drawing
// is handed to the driver at the end of a frame (glFlush) and carried out while the game sleeps
// out the frame cap and runs the next frame's update, as a graphics card works beside the
// processor. A software rasteriser draws on threads of its own, so this is the difference
// between waiting for it at every swap and finding it done. The screen shows each frame one
// frame later (16.7 ms at 60 frames per second); the back buffer holds the frame just drawn
// until the next one starts, which is what ReadPixels and the screenshots read.
void RenderSystem::PresentPendingFrame() {
    if (!framePending_) return;
    window_->Swap();
    framePending_ = false;
}

void RenderSystem::Render() {
    PresentPendingFrame();
    int width = 0;
    int height = 0;
    window_->DrawableSize(width, height);
    const UiDrawList* interface = nullptr;
    if (UiSystem* ui = UiSystem::Current()) interface = &ui->DrawList();
    renderer_->DrawFrame(engine_.GetWorld(), interface, width, height, stats_);
    ++framesDrawn_;
    WritePendingCaptures();  // from the back buffer, before it goes to the screen
    window_->Flush();
    framePending_ = true;
}

void RenderSystem::RequestCapture(std::filesystem::path file) {
    // A relative shots/a.png lands in the data folder; an absolute path is kept.
    if (file.is_relative()) file = DataFolders::Data() / file;
    pendingCaptures_.push_back(std::move(file));
}

void RenderSystem::WritePendingCaptures() {
    if (pendingCaptures_.empty()) return;
    // One readback serves all the files waiting.
    const std::shared_ptr<Texture> frame = renderer_->ReadPixels();
    for (const std::filesystem::path& file : pendingCaptures_) {
        if (frame == nullptr) {
            Log::Warning("RENDER", "no frame drawn yet; screenshot " + file.string() + " not written");
            continue;
        }
        // A failure to create the folder is ignored here because Save then fails and its error is
        // logged.
        std::error_code ignored;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        std::string error;
        if (frame->Save(file, &error))
            Log::Info("RENDER", "screenshot written to " + file.string());
        else
            Log::Warning("RENDER", "cannot write screenshot " + error);
    }
    // Failed requests are dropped too, not retried.
    pendingCaptures_.clear();
}

std::shared_ptr<Texture> RenderSystem::ReadPixels() const {
    return renderer_->ReadPixels();
}

Color32 RenderSystem::ReadPixel(int x, int y) const {
    return renderer_->ReadPixel(x, y);
}

}  // namespace engine
