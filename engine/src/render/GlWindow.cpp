#include "src/render/GlWindow.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"

namespace engine {

namespace {
constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;

void Fail(const std::string& what) {
    Log::Warning("RENDER", what);
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const EngineSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(std::string("Failed to initialize video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn straight into the window; multisampling, when the quality level asks for
    // it, happens in a frame buffer of the renderer's own, so the window has none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    SDL_Window* window = SDL_CreateWindow(settings.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.windowWidth, settings.windowHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Fail(std::string("Failed to open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        Fail(std::string("Failed to create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // epoxy reports the version as major * 10 + minor, so 3.3 is 33 and a 3.2 context, at 32, is
    // refused. It asks the current context, which SDL_GL_CreateContext has just made current.
    if (epoxy_gl_version() < GL_MAJOR * 10 + GL_MINOR) {
        Fail("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
             " is too old (3.3 needed)");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The real clock paces frames to the display; the virtual clock of a headless run must not
    // wait for it.
    SDL_GL_SetSwapInterval(settings.headless ? 0 : 1);
    Log::Info("RENDER", std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<GlWindow>(new GlWindow(window, context));
}

GlWindow::~GlWindow() {
    // The context goes before its window, and the video subsystem last, since both depend on it.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::PollEvents(const std::function<void(const SDL_Event&)>& handle) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void GlWindow::Flush() {
    glFlush();
}

bool GlWindow::SetFullscreen(bool fullscreen, std::string& error) {
    if (fullscreen && !Fullscreen()) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (!fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    return true;
}

bool GlWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

}  // namespace engine
