#include "src/assets/FileLoadContext.h"

#include <cstdint>
#include <map>
#include <typeindex>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/debug/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "src/assets/TypeRegistry.h"
#include "src/platform/RegularFile.h"

namespace engine {

namespace {

// A registered type's base chain is walked at most this far: a registration mistake that makes
// a type its own base must not hang the loader.
constexpr int MAX_BASE_CHAIN = 32;

// Follows the JSON Pointer rules, in which '/' separates segments and '~' starts an escape. A key
// "a/b~c" comes out as "a~1b~0c", so it cannot be mistaken for two segments.
void AppendEscaped(std::string& out, std::string_view segment) {
    for (char c : segment) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The documents parsed so far, by file, with the bytes each was parsed from. Bounded by the bytes
// held: past the bound (a fuzzer, a test writing thousands of files) it starts again empty.
struct ParsedFile {
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
};
constexpr std::size_t MAX_PARSED_BYTES = std::size_t{32} << 20;

struct ParsedFiles {
    std::map<std::string, ParsedFile, std::less<>> files;
    std::size_t bytes = 0;
};

ParsedFiles& Parsed() {
    static ParsedFiles parsed;
    return parsed;
}

// Asset files are at most a few megabytes; a file far larger is not one of ours.
constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t{64} << 20;

// The whole file, or none when it cannot be read or is no regular file of at most
// MAX_FILE_BYTES: a FIFO in an asset's place cannot hang the game, nor a device be read for ever.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::string text;
    if (RegularFile::Read(file, MAX_FILE_BYTES, text)) return std::nullopt;
    return text;
}

}  // namespace

FileLoadContext::FileLoadContext(AssetDatabase& assets, std::string file) : assets_(assets), file_(std::move(file)) {}

void FileLoadContext::Error(std::string_view message) {
    ErrorAt(Pointer(), message);
}

// Takes the location as an argument so that a fault found later, when the path has already
// unwound, can still name its place. The result reads like "file: /objects/0/name: message"; at
// the document root the pointer is empty and its part is left out.
void FileLoadContext::ErrorAt(std::string_view pointer, std::string_view message) {
    ++errorCount_;
    std::string line = file_;
    line += ": ";
    if (!pointer.empty()) {
        line += pointer;
        line += ": ";
    }
    line += message;
    Log::Error("ASSETS", line);
}

void FileLoadContext::PushPath(std::string_view segment) {
    path_.emplace_back(segment);
}

// pop_back on an empty vector is undefined, so an unmatched call is ignored.
void FileLoadContext::PopPath() {
    if (!path_.empty()) path_.pop_back();
}

// Each segment gets a leading '/', so "objects" and "0" give "/objects/0" and an empty path gives
// "".
std::string FileLoadContext::Pointer() const {
    std::string pointer;
    for (const std::string& segment : path_) {
        pointer += '/';
        AppendEscaped(pointer, segment);
    }
    return pointer;
}

// The base context has no scene to search, so it reports the reference and clears the field.
// ObjectLoader replaces this with a queue.
void FileLoadContext::ResolveReference(std::string, const std::type_info&, std::function<void(Object*)> assign) {
    Error("a data asset file cannot refer to scene objects (\"$ref\")");
    assign(nullptr);
}

// Asking for a GameObject means a template; other types go to the data asset lookup. Failures come
// back as nullptr, reported at the current location except for a broken file, which would
// otherwise be reported again by each reference to it.
Object* FileLoadContext::LoadAsset(std::string_view resourcePath, const std::type_info& expected) {
    using Status = AssetDatabase::Lookup::Status;
    const bool wantsTemplate = expected == typeid(GameObject);
    const AssetDatabase::Lookup lookup =
        wantsTemplate ? assets_.FindTemplate(resourcePath) : assets_.FindAsset(resourcePath, expected);
    switch (lookup.status) {
        case Status::Loaded:
            return lookup.object;
        case Status::Invalid:
            Error("invalid resource path " + Quoted(resourcePath));
            break;
        case Status::Missing:
            Error((wantsTemplate ? "unknown template " : "unknown asset ") + Quoted(resourcePath));
            break;
        case Status::Broken:
            break;  // its own file has been reported
        case Status::WrongType:
            Error("asset " + Quoted(resourcePath) + " is a " + lookup.detail + ", not a " + TypeLabel(expected));
            break;
        case Status::WrongKind:
            Error(wantsTemplate ? Quoted(resourcePath) + " is a data asset, not a template"
                                : Quoted(resourcePath) + " is a template, not a data asset");
            break;
        case Status::Cycle:
            Error("template cycle: " + lookup.detail);
            break;
    }
    return nullptr;
}

bool FileLoadContext::ReadField(const TypeInfo& info, void* object, Object* asObject, std::string_view name,
                                const nlohmann::json& value, LoadContext& context) {
    // Most derived level first, so that a field redeclared by a derived type wins.
    const TypeInfo* level = &info;
    for (int depth = 0; level != nullptr && depth < MAX_BASE_CHAIN; ++depth, level = level->Base()) {
        for (const FieldInfo& field : level->fields) {
            if (field.name != name || !field.read) continue;
            void* target = object;
            if (asObject != nullptr && level->fromObject) target = level->fromObject(asObject);
            if (target == nullptr) break;  // the registration does not match the object; treat as unknown
            LoadPathScope scope(context, name);
            field.read(target, FieldValue(value), context);
            return true;
        }
    }
    LoadPathScope scope(context, name);
    context.Error("unknown field " + Quoted(name) + " on " + info.name);
    return false;
}

// A bad or unknown field does not stop the ones after it. nlohmann::json keeps object keys sorted
// by default, so fields are applied in key order and not in the order written in the file.
void FileLoadContext::ReadFields(const TypeInfo& info, void* object, Object* asObject, const nlohmann::json& fields,
                                 LoadContext& context) {
    if (!fields.is_object()) {
        context.Error("expected an object of field values");
        return;
    }
    for (auto item = fields.begin(); item != fields.end(); ++item)
        ReadField(info, object, asObject, item.key(), item.value(), context);
}

// Tries the cheap exact match first, since typeid on a reference yields the object's real type.
bool FileLoadContext::IsOfType(const Object& object, const std::type_info& expected) {
    if (typeid(object) == expected || expected == typeid(Object)) return true;
    Object* mutableObject = const_cast<Object*>(&object);
    // These three bases are tested by dynamic_cast and so need no registry entry. Types other than
    // these must be registered with a fromObject conversion to match through inheritance.
    if (expected == typeid(GameObject)) return dynamic_cast<GameObject*>(mutableObject) != nullptr;
    if (expected == typeid(Component)) return dynamic_cast<Component*>(mutableObject) != nullptr;
    if (expected == typeid(DataAsset)) return dynamic_cast<DataAsset*>(mutableObject) != nullptr;
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(expected));
    return info != nullptr && info->fromObject && info->fromObject(mutableObject) != nullptr;
}

std::string FileLoadContext::TypeLabel(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(type))) return info->name;
    return TypeNameOf(type);
}

std::shared_ptr<const nlohmann::json> FileLoadContext::ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        Log::Error("ASSETS", file.string() + ": not found");
        return nullptr;
    }
    std::optional<std::string> text = ReadWhole(file);
    if (!text) {
        Log::Error("ASSETS", file.string() + ": cannot be read");
        return nullptr;
    }
    ParsedFiles& parsed = Parsed();
    const std::string key = file.string();
    if (const auto known = parsed.files.find(key); known != parsed.files.end() && known->second.text == *text)
        return known->second.document;
    std::optional<nlohmann::json> document = ParseJson(*text, key);
    if (!document) return nullptr;
    auto shared = std::make_shared<const nlohmann::json>(std::move(*document));
    if (const auto stale = parsed.files.find(key); stale != parsed.files.end()) {
        parsed.bytes -= stale->second.text.size();
        parsed.files.erase(stale);
    }
    if (parsed.bytes + text->size() > MAX_PARSED_BYTES) {
        parsed.files.clear();
        parsed.bytes = 0;
    }
    parsed.bytes += text->size();
    parsed.files[key] = {std::move(*text), shared};
    return shared;
}

// Keeps parser exceptions from reaching the caller: the fault is logged and an empty optional
// returned. The second handler is for failures that are not about the JSON, such as running out of
// memory.
std::optional<nlohmann::json> FileLoadContext::ParseJson(std::string_view text, std::string_view file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the id.
        std::string what = error.what();
        if (const auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string::npos)
            what.erase(0, close + 2);
        Log::Error("ASSETS", std::string(file) + ": not valid JSON: " + what);
    } catch (const std::exception& error) {
        Log::Error("ASSETS", std::string(file) + ": cannot be parsed: " + error.what());
    }
    return std::nullopt;
}

}  // namespace engine
