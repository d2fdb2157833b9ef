// libFuzzer target for the game's own content readers: scenes, templates and data assets that name
// the game's real component and asset types (every one registered, since the whole game library is
// linked) and refer to the game's real content ("Templates/Player", "Themes/Beach",
// "Events/GameStart", ...). Whatever the bytes, loading must neither crash, throw, overflow the
// stack nor trip a sanitizer, in the readers or in the creation callbacks of the game's components
// that a build runs: broken content is only reported.
//
// Each input is read three ways, each by the engine's own loaders:
//  - as a scene, built into a fresh live world (callbacks run at the end of the build),
//  - as the template file "Fuzz/Input" through a fresh asset database, spawned into a fresh live
//    world,
//  - as the data asset file "Fuzz/Input" through the same database.
// The database's root is a scratch folder that links to the real content beside the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "FuzzScratch.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr std::string_view INPUT_PATH = "Fuzz/Input";

// The scratch root: resources/<each real folder> and the other top-level folders link to
// VEXMOOR_FUZZ_CONTENT; resources/Fuzz/Input.json is the input.
const fs::path& Root() {
    static const fs::path* root = [] {
        const fs::path scratch = vexmoor::fuzz::ScratchFolder();
        const fs::path content = VEXMOOR_FUZZ_CONTENT;
        fs::create_directories(scratch / "resources" / "Fuzz");
        for (const fs::directory_entry& entry : fs::directory_iterator(content / "resources"))
            fs::create_directory_symlink(entry.path(), scratch / "resources" / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "resources")
                fs::create_directory_symlink(entry.path(), scratch / entry.path().filename());
        return new fs::path(scratch);
    }();
    return *root;
}

// One engine for the whole run: game code reaches the running engine for its clock, its world and
// its assets.
Engine& TheEngine() {
    static Engine* engine = [] {
        Log::SetEcho(false);  // every input is reported; printing it would only slow the run
        return new Engine({.headless = true, .assetsRoot = Root()});
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = TheEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vexmoor::fuzz::WriteFile(Root() / "resources" / (std::string(INPUT_PATH) + ".json"), text);
    // Fresh, so that what one input loaded (or broke) is not what the next one finds.
    AssetDatabase assets(Root());

    if (const std::optional<nlohmann::json> document = FileLoadContext::ParseJson(text, "fuzz/Scene.json")) {
        World world(true);
        world.BeginBuild();
        ObjectLoader loader(assets, world, "fuzz/Scene.json");
        const std::vector<GameObject*> roots = loader.BuildScene(*document);
        world.EndBuild(roots);
    }
    if (GameObject* root = assets.LoadTemplate(INPUT_PATH)) {
        World world(true);
        world.Spawn(*root);
    }
    (void)assets.LoadAsset(INPUT_PATH, typeid(DataAsset));
    engine.GetWorld().DestroyAllExceptPersistent();
    Log::ForgetOnceKeys();  // keys name files and objects of the input: they would pile up
    return 0;
}
