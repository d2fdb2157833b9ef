#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"

namespace engine {

class AssetDatabase;
class Object;
struct TypeInfo;

// The LoadContext of one authored file. It tracks the JSON location being read and reports
// broken content as one error line tagged "ASSETS": "<file>: <JSON pointer>: <message>" (or
// "<file>: <message>" for a fault of the whole document). Data assets and templates are loaded by
// resource path through the asset database. References to scene objects are an error here: this
// is the context of data asset files; ObjectLoader adds them for scene and template files.
class FileLoadContext : public LoadContext {
public:
    // `file` names the file in error lines; the context must not outlive `assets`.
    FileLoadContext(AssetDatabase& assets, std::string file);

    void Error(std::string_view message) override;
    void PushPath(std::string_view segment) override;
    void PopPath() override;
    void ResolveReference(std::string path, const std::type_info& expected,
                          std::function<void(Object*)> assign) override;
    Object* LoadAsset(std::string_view resourcePath, const std::type_info& expected) override;

    // The error line at a JSON pointer remembered earlier (checks made after the file is built).
    void ErrorAt(std::string_view pointer, std::string_view message);
    // The current JSON location as a pointer ("" for the whole document, "/objects/0/name").
    [[nodiscard]] std::string Pointer() const;
    [[nodiscard]] int ErrorCount() const { return errorCount_; }
    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] AssetDatabase& Assets() const { return assets_; }

    // Reads the values of a JSON object into the fields of `object`, whose registered type is `info`
    // (inherited fields included). `asObject` is the same object seen as an engine Object for
    // components and data assets (each level's fields are then addressed through its own type),
    // nullptr for records. An unknown field is an Error and is skipped; a value of the wrong kind
    // is an Error and keeps the field's current value.
    static void ReadFields(const TypeInfo& info, void* object, Object* asObject, const nlohmann::json& fields,
                           LoadContext& context);
    // Reads one field by name; false (after an Error) when `info` has no such field.
    static bool ReadField(const TypeInfo& info, void* object, Object* asObject, std::string_view name,
                          const nlohmann::json& value, LoadContext& context);

    // Whether `object` is of type `expected` or derived from it. Handles the engine's own base types
    // and every registered type; an unregistered type never matches.
    [[nodiscard]] static bool IsOfType(const Object& object, const std::type_info& expected);
    // The registered name of a type, else its C++ name: for error lines.
    [[nodiscard]] static std::string TypeLabel(const std::type_info& type);

    // Reads and parses a whole file. nullptr, after one error line naming the file, when the file
    // cannot be read or is not JSON. Never throws, whatever the bytes. A file that reads as the
    // same bytes as when it was last parsed in this process gives that parse again (shared, so
    // never changed): every engine a process starts, and every load of a scene, reads the same
    // scene and template files. Main thread only.
    [[nodiscard]] static std::shared_ptr<const nlohmann::json> ReadJsonFile(const std::filesystem::path& file);
    // Parses `text` as the content of `file` (for error lines); same contract as ReadJsonFile.
    [[nodiscard]] static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view file);

private:
    AssetDatabase& assets_;
    std::string file_;
    std::vector<std::string> path_;  // JSON pointer segments, unescaped
    int errorCount_ = 0;
};

}  // namespace engine
