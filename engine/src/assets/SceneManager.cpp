#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"

namespace engine {

namespace fs = std::filesystem;

SceneManager::SceneManager(AssetDatabase& assets, World& world) : assets_(assets), world_(world) {}

void SceneManager::LoadBuildList() {
    buildList_.clear();
    if (assets_.Root().empty()) return;  // an engine without authored content
    const fs::path file = assets_.Root() / "scenes" / "BuildList.json";
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) {
        Log::Warning("ASSETS", file.string() + ": not found; no scenes can be loaded by index or name");
        return;
    }
    const std::shared_ptr<const nlohmann::json> document = FileLoadContext::ReadJsonFile(file);
    if (!document) return;
    FileLoadContext context(assets_, file.string());
    if (!document->is_array()) {
        context.Error("expected an array of scene names");
        return;
    }
    for (std::size_t i = 0; i < document->size(); ++i) {
        const nlohmann::json& name = (*document)[i];
        LoadPathScope scope(context, std::to_string(i));
        if (!name.is_string() || !AssetDatabase::IsValidResourcePath(name.get_ref<const std::string&>())) {
            // Later scenes keep their places: an index is what game code asks for.
            context.Error("expected a scene name");
            buildList_.emplace_back();
            continue;
        }
        buildList_.push_back(name.get<std::string>());
    }
}

const std::string& SceneManager::SceneNameAt(int buildIndex) const {
    static const std::string NONE;
    if (buildIndex < 0 || buildIndex >= SceneCount()) return NONE;
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // Rejected entries are stored as empty names, so an empty query could otherwise match one of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < SceneCount(); ++i)
        if (buildList_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (SceneNameAt(buildIndex).empty()) {
        Log::Error("ASSETS", "no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                                 std::to_string(SceneCount()) + ")");
        return;
    }
    // Overwrites a request that has not been applied yet, so the last valid one wins; a refused
    // request leaves the earlier one pending.
    pending_ = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("ASSETS", "no scene \"" + std::string(name) + "\" in the build list");
        return;
    }
    pending_ = index;
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();  // a load requested by the new scene's callbacks waits for the next frame
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const std::string& name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("ASSETS", "no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    const fs::path file = assets_.Root() / "scenes" / (name + ".json");
    // Read before unloading: a scene that cannot be read leaves the current one running.
    const std::shared_ptr<const nlohmann::json> document = FileLoadContext::ReadJsonFile(file);
    if (!document) return false;

    world_.DestroyAllExceptPersistent();
    activeIndex_ = buildIndex;
    activeName_ = name;
    activeRenderSettings_ = ReadRenderSettings(*document, file);
    Build(*document, file);
    return true;
}

std::string SceneManager::ReadRenderSettings(const nlohmann::json& document, const std::filesystem::path& file) {
    if (!document.is_object()) return {};  // the scene's builder reports the shape
    const auto entry = document.find("renderSettings");
    if (entry == document.end() || entry->is_null()) return {};
    FileLoadContext context(assets_, file.string());
    LoadPathScope scope(context, "renderSettings");
    const auto path = entry->is_object() ? entry->find("$asset") : entry->end();
    if (!entry->is_object() || path == entry->end() || !path->is_string()) {
        context.Error("expected an asset reference: {\"$asset\": \"Settings/...\"}");
        return {};
    }
    // The asset's type is the renderer's to check; a missing or broken file is reported here,
    // once per load, and the scene draws with the shared settings.
    const std::string& resourcePath = path->get_ref<const std::string&>();
    if (context.LoadAsset(resourcePath, typeid(DataAsset)) == nullptr) return {};
    return resourcePath;
}

std::vector<GameObject*> SceneManager::Instantiate(const std::filesystem::path& sceneFile) {
    const std::shared_ptr<const nlohmann::json> document = FileLoadContext::ReadJsonFile(sceneFile);
    if (!document) return {};
    return Build(*document, sceneFile);
}

std::vector<GameObject*> SceneManager::Build(const nlohmann::json& document, const std::filesystem::path& file) {
    // Everything of the file exists, with its fields and references, before the first creation
    // callback runs; EndBuild then runs them all before any Start.
    const bool bracket = !world_.IsBuilding();
    // If a build is already open, its owner closes it; ending it here would run callbacks before
    // the outer build is complete.
    if (bracket) world_.BeginBuild();
    ObjectLoader loader(assets_, world_, file.string());
    std::vector<GameObject*> roots = loader.BuildScene(document);
    if (bracket) world_.EndBuild(roots);
    return roots;
}

}  // namespace engine
