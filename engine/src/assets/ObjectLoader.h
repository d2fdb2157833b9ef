#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/assets/FileLoadContext.h"

namespace engine {

class AssetDatabase;
class Component;
class GameObject;
class Transform;
class World;
struct TypeInfo;

// Builds the object tree of one scene file ({"objects": [...]}) or template file ({"object": {...}})
// into a world; the format is described in docs/assets-format.md. Broken content is reported once
// per fault (see FileLoadContext) and building goes on with what can be built; nothing here
// throws, whatever the document holds.
//
// The loader creates objects, sets their fields, spawns nested templates and applies their
// overrides; references by path ({"$ref": ...}) are resolved at the end of BuildScene /
// BuildTemplate, once the whole file exists. It does not bracket the build: a live world must be
// inside World::BeginBuild ... EndBuild(roots) so that no callback runs before the file is
// complete (a template world never runs callbacks). One loader builds one document.
class ObjectLoader final : public FileLoadContext {
public:
    // Objects nested deeper than this (counting a root as 1, template instances included) are
    // skipped with one error: authored levels stay far below it, and it bounds the recursion.
    static constexpr int MAX_OBJECT_DEPTH = 256;

    // `file` names the file in error lines. The loader must not outlive `assets` or `world`.
    ObjectLoader(AssetDatabase& assets, World& world, std::string file);

    // Builds a scene document; returns its root objects in file order (roots that could not be
    // built are left out; empty when the document is not a scene).
    std::vector<GameObject*> BuildScene(const nlohmann::json& document);
    // Builds a template document; returns its root, or nullptr when it could not be built.
    GameObject* BuildTemplate(const nlohmann::json& document);

    void ResolveReference(std::string path, const std::type_info& expected,
                          std::function<void(Object*)> assign) override;

private:
    struct PendingReference {
        std::string pointer;  // where the reference was written, for the error line
        std::string path;     // "Root/Child" or "Root/Child#Type" or "Root/Child#Type#index"
        const std::type_info* expected;
        std::function<void(Object*)> assign;
    };

    void BuildRoots(const std::function<void()>& build);
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, int depth);
    GameObject* BuildObject(const nlohmann::json& node, Transform* parent, int depth);
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, int depth);
    void ReportTooDeep();
    void ApplyPlacement(const nlohmann::json& node, GameObject& object);
    void AddComponents(const nlohmann::json& components, GameObject& object);
    void ApplyOverride(const nlohmann::json& entry, GameObject& instanceRoot, std::string_view templatePath);
    void OverrideComponent(const nlohmann::json& entry, GameObject& target);
    void ReadComponentFields(const TypeInfo& info, Component& component, const nlohmann::json& fields);
    void ResolvePending();
    [[nodiscard]] Object* FindTarget(const PendingReference& reference);

    World& world_;
    std::vector<GameObject*> roots_;  // the file's roots: the first segment of every reference path
    std::vector<PendingReference> pending_;
    // (component, field name) pairs read in this file: a field is set once per file, since a
    // deferred reference keeps the address of the value it will fill.
    std::set<std::pair<const void*, std::string>> fieldsRead_;
    bool depthReported_ = false;
};

}  // namespace engine
