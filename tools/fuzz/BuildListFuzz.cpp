// libFuzzer target for the build list (<assets root>/scenes/BuildList.json) as the scene manager
// reads it: any bytes must load without crashing, hanging or throwing, into a list whose every
// name is a resource path that stays inside scenes/ and is found again at its own index (a
// broken entry keeps its index, empty), and loading scenes by index or by name from it must fail
// cleanly for the names that have no file.
//
// The engine reads the list from its assets root only: the input is written there, in a scratch
// root that also holds two tiny scenes an input may name ("Tiny", "Sub/Tiny").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Scenes loaded per input at most: each load rebuilds the world.
constexpr int MAX_LOADS = 8;

constexpr std::string_view TINY_SCENE = R"({"objects": [{"name": "Tiny", "children": [{"name": "Leaf"}]}]})";

const fs::path& Scenes() {
    static const fs::path scenes = vexmoor::fuzz::ScratchFolder() / "scenes";
    return scenes;
}

Engine& TheEngine() {
    static Engine* engine = [] {
        Log::SetEcho(false);  // every broken list is reported; printing it would only slow the run
        fs::create_directories(Scenes() / "Sub");
        fs::create_directories(vexmoor::fuzz::ScratchFolder() / "resources");
        vexmoor::fuzz::WriteFile(Scenes() / "Tiny.json", TINY_SCENE);
        vexmoor::fuzz::WriteFile(Scenes() / "Sub" / "Tiny.json", TINY_SCENE);
        vexmoor::fuzz::WriteFile(Scenes() / "BuildList.json", "[]");
        return new Engine({.headless = true, .assetsRoot = vexmoor::fuzz::ScratchFolder()});
    }();
    return *engine;
}

// Whether `name`'s scene file lies inside scenes/, by the path alone.
bool InsideScenes(const std::string& name) {
    const fs::path file = (Scenes() / (name + ".json")).lexically_normal();
    const fs::path relative = file.lexically_relative(Scenes());
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = TheEngine();
    SceneManager& scenes = engine.Scenes();
    vexmoor::fuzz::WriteFile(Scenes() / "BuildList.json", std::string_view(reinterpret_cast<const char*>(data), size));
    scenes.LoadBuildList();

    const int count = scenes.SceneCount();
    if (!scenes.SceneNameAt(-1).empty() || !scenes.SceneNameAt(count).empty()) __builtin_trap();
    if (scenes.BuildIndexOf("") != -1) __builtin_trap();
    for (int i = 0; i < count; ++i) {
        const std::string& name = scenes.SceneNameAt(i);
        if (name.empty()) continue;
        if (!AssetDatabase::IsValidResourcePath(name) || !InsideScenes(name)) __builtin_trap();
        const int first = scenes.BuildIndexOf(name);
        if (first < 0 || first > i || scenes.SceneNameAt(first) != name) __builtin_trap();
    }

    for (int i = -1; i <= std::min(count, MAX_LOADS); ++i) {
        const std::string name = scenes.SceneNameAt(i);
        std::error_code ignored;
        const bool exists = !name.empty() && fs::is_regular_file(Scenes() / (name + ".json"), ignored);
        const bool loaded = scenes.LoadSceneNow(i);
        if (loaded != exists) __builtin_trap();
        if (loaded && (scenes.ActiveSceneBuildIndex() != i || scenes.ActiveSceneName() != name)) __builtin_trap();
        // The same scene by name, as a load request carried out at the end of a frame.
        scenes.LoadScene(name);
        if (scenes.HasPendingLoad() != (scenes.BuildIndexOf(name) >= 0)) __builtin_trap();
        scenes.ApplyPendingLoad();
        if (scenes.HasPendingLoad()) __builtin_trap();
    }
    engine.GetWorld().DestroyAllExceptPersistent();
    return 0;
}
