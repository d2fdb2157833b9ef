#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace engine {

class GameObject;
class Object;
class World;

// Data assets and object templates by resource path. A resource path names a file under
// <assets root>/resources without its ".json" ending ("Themes/Beach", "Templates/Player"). Each
// path is loaded once and shared for the life of the database; templates live in a world of
// their own that never runs callbacks and is only copied from.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path assetsRoot);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

    // The data asset at `resourcePath`, loaded on first use; nullptr (logged once, naming the
    // file and the JSON location) when missing, broken or not of the expected type.
    DataAsset* LoadAsset(std::string_view resourcePath, const std::type_info& expected);
    template <class T>
    T* Load(std::string_view resourcePath) {
        return dynamic_cast<T*>(LoadAsset(resourcePath, typeid(T)));
    }
    // Every asset of type T (or derived) in `folder` and its subfolders, ordered by resource path
    // (byte-wise), each loaded once. A missing folder gives an empty list.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> result;
        for (DataAsset* asset : LoadAllIn(folder, typeid(T)))
            if (T* typed = dynamic_cast<T*>(asset)) result.push_back(typed);
        return result;
    }
    std::vector<DataAsset*> LoadAllIn(std::string_view folder, const std::type_info& expected);

    // The root of the template at `resourcePath`, loaded on first use; nullptr when missing/broken.
    GameObject* LoadTemplate(std::string_view resourcePath);
    [[nodiscard]] World& TemplateWorld() { return *templates_; }

    // Registers an asset made in code under a resource path (tests, generated content), with that
    // path as its identity. An asset already at the path is replaced (handles to it read none).
    void Add(std::string resourcePath, std::unique_ptr<DataAsset> asset);

    // --- for loaders: the lookups behind LoadAsset / LoadTemplate, which leave reporting a missing
    // file, a wrong type or a template cycle to the caller (a file that refers to it reports the
    // fault at the reference). Faults inside the looked-up file itself are still logged, once.
    struct Lookup {
        enum class Status {
            Loaded,     // object is set
            Invalid,    // not a resource path (empty, absolute, "..", "." or empty segments, '\\')
            Missing,    // no such file
            Broken,     // the file could not be loaded; already reported
            WrongType,  // a data asset of another type; detail names it
            WrongKind,  // a template where a data asset was wanted, or the other way round
            Cycle,      // a template still being built; detail is the chain "A > B > A"
        };
        Status status = Status::Missing;
        Object* object = nullptr;  // the DataAsset, or the template's root GameObject
        std::string detail;
    };
    Lookup FindAsset(std::string_view resourcePath, const std::type_info& expected);
    Lookup FindTemplate(std::string_view resourcePath);

    // <root>/resources/<resourcePath>.json
    [[nodiscard]] std::filesystem::path FileOf(std::string_view resourcePath) const;
    [[nodiscard]] static bool IsValidResourcePath(std::string_view resourcePath);

private:
    // Reads <root>/resources/<path>.json as a data asset file: Loaded (cached), Broken (logged),
    // WrongKind (a template file; nothing logged) or Missing.
    Lookup LoadAssetFile(const std::string& resourcePath);
    void ReportOnce(std::string key, std::string_view message);
    // Reports why a lookup failed, once per key; `wanted`/`other` name the file kinds ("data
    // asset", "template") and `expectedType` the type the caller asked for.
    void ReportFailure(const Lookup& lookup, std::string_view resourcePath, const std::string& key,
                       std::string_view wanted, std::string_view other, std::string_view expectedType);

    std::filesystem::path root_;
    std::unique_ptr<World> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, GameObject*, std::less<>> templateRoots_;
    std::map<std::string, bool, std::less<>> failed_;   // paths already reported as broken
    std::set<std::string, std::less<>> templateFiles_;  // resource paths found to hold templates
    std::vector<std::string> templatesBuilding_;        // templates being built, outermost first
    std::set<std::string, std::less<>> reported_;       // lookups by game code already reported
};

}  // namespace engine
