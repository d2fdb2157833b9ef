// vexmoor: the game's executable. For now it runs the headless frame loop; the window backend
// plugs in here once it exists.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/time/Time.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene = "0";
    int frames = 600;
    int level = 0;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assets = VEXMOOR_ASSETS_DIR;
};

void PrintUsage() {
    std::cout << "usage: vexmoor [--headless] [--scene <index|name>] [--level N] [--frames N]\n"
                 "               [--data-dir DIR] [--assets DIR]\n"
                 "  --headless        no window and no sound; a virtual clock of 60 frames per second\n"
                 "  --scene S         build index or name of the scene to start (default 0)\n"
                 "  --level N         with a theme's scene: the level to play, from 0 (default 0)\n"
                 "  --frames N        frames to run headless before exiting (default 600)\n"
                 "  --data-dir DIR    keep saves and preferences under DIR (as VEXMOOR_HOME does)\n"
                 "  --assets DIR      the assets folder (default: the one this build was made from)\n";
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    if (const char* assets = std::getenv("VEXMOOR_ASSETS"); assets != nullptr && *assets != '\0')
        options.assets = assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scene" || arg == "--frames" || arg == "--level" || arg == "--data-dir" ||
                   arg == "--assets") {
            const auto v = value();
            if (!v) {
                std::cerr << "vexmoor: " << arg << " needs a value\n";
                return std::nullopt;
            }
            if (arg == "--scene") {
                options.scene = std::string(*v);
            } else if (arg == "--frames" || arg == "--level") {
                int& number = arg == "--frames" ? options.frames : options.level;
                auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), number);
                if (error != std::errc{} || end != v->data() + v->size() || number < 0) {
                    std::cerr << "vexmoor: " << arg << " needs a whole number, got '" << *v << "'\n";
                    return std::nullopt;
                }
            } else if (arg == "--data-dir") {
                options.dataDir = std::filesystem::path(*v);
            } else {
                options.assets = std::filesystem::path(*v);
            }
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::cerr << "vexmoor: unknown option '" << arg << "'\n";
            PrintUsage();
            return std::nullopt;
        }
    }
    return options;
}

// A build index when the text is a whole number, else a scene name.
int ResolveScene(const engine::SceneManager& scenes, const std::string& scene) {
    int index = -1;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (error == std::errc{} && end == scene.data() + scene.size()) return index;
    return scenes.BuildIndexOf(scene);
}

// Started straight into a theme's scene, the game plays what the menu would have chosen: that
// theme and the given level.
void ChooseThemeOfScene(const std::string& sceneName, int level) {
    for (vexmoor::ThemeItem* theme : vexmoor::ThemesManager::GetAllThemes()) {
        if (theme->Name() != sceneName) continue;
        vexmoor::ThemesManager::CHOOSEN_THEME = theme;
        vexmoor::LevelManager::SetLevelNumber(level);
        engine::Log::Info("APP", "playing " + sceneName + " level " + std::to_string(level));
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (options->dataDir) engine::DataFolders::SetRoot(*options->dataDir);
    if (!options->headless) engine::Log::Warning("APP", "no window backend in this build yet; running headless");

    engine::Engine game({.headless = true, .assetsRoot = options->assets});
    engine::SceneManager& scenes = game.Scenes();
    const int index = ResolveScene(scenes, options->scene);
    if (index >= 0 && index < scenes.SceneCount()) ChooseThemeOfScene(scenes.SceneNameAt(index), options->level);
    if (index < 0 || index >= scenes.SceneCount() || !scenes.LoadSceneNow(index)) {
        engine::Log::Error("APP", "cannot load scene '" + options->scene + "' (" + std::to_string(scenes.SceneCount()) +
                                      " scenes in the build list of " + options->assets.string() + ")");
        return 1;
    }
    engine::Log::Info("APP", "scene " + std::to_string(index) + " '" + scenes.ActiveSceneName() + "' loaded");
    game.RunFrames(options->frames);
    engine::Log::Info("APP", "ran " + std::to_string(engine::Time::FrameCount()) + " frames, game time " +
                                 std::to_string(engine::Time::GameTime()) + " s");
    return 0;
}
