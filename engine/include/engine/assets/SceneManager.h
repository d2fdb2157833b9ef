#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetDatabase;
class GameObject;
class World;

// The build list of scenes and scene loading. The build list is <assets root>/scenes/BuildList.json,
// an array of scene names in build order; scene "Name" is the file <assets root>/scenes/Name.json.
// A load request takes effect at the end of the frame: every object not kept across loads is
// destroyed, then the new scene is built and its components get their creation callbacks.
class SceneManager {
public:
    SceneManager(AssetDatabase& assets, World& world);

    // Reads the build list; a missing or broken list is logged and leaves the list empty.
    void LoadBuildList();
    [[nodiscard]] int SceneCount() const { return static_cast<int>(buildList_.size()); }
    [[nodiscard]] const std::string& SceneNameAt(int buildIndex) const;
    [[nodiscard]] int BuildIndexOf(std::string_view name) const;  // -1 when not in the list

    // Requests a load at the end of this frame; a later request in the same frame wins. An
    // unknown index or name is logged and ignored.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    [[nodiscard]] bool HasPendingLoad() const { return pending_.has_value(); }
    // Carries out the pending request (the engine calls this at the end of the frame).
    void ApplyPendingLoad();
    // Loads at once (before the first frame, by the runner). Returns false when it cannot.
    bool LoadSceneNow(int buildIndex);

    [[nodiscard]] int ActiveSceneBuildIndex() const { return activeIndex_; }
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeName_; }
    // The resource path of the render settings the active scene names beside its objects
    // ({"renderSettings": {"$asset": "Settings/..."}, "objects": [...]}); empty when it names none
    // or what it names could not be loaded (reported once, at the load).
    [[nodiscard]] const std::string& ActiveRenderSettings() const { return activeRenderSettings_; }

    // Builds the objects of a scene file into the live world without unloading anything; returns
    // the new root objects (empty, after logging, when the file cannot be read). Their creation
    // and activation callbacks have run when it returns.
    std::vector<GameObject*> Instantiate(const std::filesystem::path& sceneFile);

private:
    // The resource path of the data asset the scene's "renderSettings" names, once it loads;
    // empty (after reporting why) otherwise.
    [[nodiscard]] std::string ReadRenderSettings(const nlohmann::json& document, const std::filesystem::path& file);
    // Builds a parsed scene into the world as one batch (inside World::BeginBuild ... EndBuild
    // unless a build is already open).
    std::vector<GameObject*> Build(const nlohmann::json& document, const std::filesystem::path& file);

    AssetDatabase& assets_;
    World& world_;
    std::vector<std::string> buildList_;
    std::optional<int> pending_;
    int activeIndex_ = -1;
    std::string activeName_;
    std::string activeRenderSettings_;
};

}  // namespace engine
