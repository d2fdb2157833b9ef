#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <exception>

#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;
using Status = AssetDatabase::Lookup::Status;

namespace {

// Longer resource paths are certainly not authored ones; the cap keeps file names sane.
constexpr std::size_t MAX_RESOURCE_PATH = 512;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Gives the asset its name: "ui/menu" becomes "menu", and a path without a slash is used whole.
std::string LastSegment(std::string_view resourcePath) {
    const std::size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path assetsRoot)
    : root_(std::move(assetsRoot)), templates_(std::make_unique<World>(false)) {}

AssetDatabase::~AssetDatabase() {
    // Templates first: their components may hold the last pointers into assets.
    templates_.reset();
}

// Accepts relative paths with forward slashes only. Empty, "." and ".." segments are refused,
// which rules out a leading, trailing or doubled slash and keeps ".." from climbing out of the
// resources folder.
bool AssetDatabase::IsValidResourcePath(std::string_view resourcePath) {
    if (resourcePath.empty() || resourcePath.size() > MAX_RESOURCE_PATH) return false;
    // The explicit length of 2 is needed, as the text would otherwise end at the null character
    // that is one of the two being searched for.
    if (resourcePath.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = resourcePath.find('/', start);
        // For the last segment slash is npos; the count is then larger than what is left, and
        // substr stops at the end.
        const std::string_view segment = resourcePath.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

fs::path AssetDatabase::FileOf(std::string_view resourcePath) const {
    // The extension is appended as text, not set through the path class, so "v1.2" becomes
    // "v1.2.json" and keeps its ".2".
    return root_ / "resources" / (std::string(resourcePath) + ".json");
}

void AssetDatabase::ReportOnce(std::string key, std::string_view message) {
    if (reported_.insert(std::move(key)).second) Log::Error("ASSETS", message);
}

// --- data assets

AssetDatabase::Lookup AssetDatabase::FindAsset(std::string_view resourcePath, const std::type_info& expected) {
    // Comes before the maps and the disk, so an invalid path never reaches the file system.
    if (!IsValidResourcePath(resourcePath)) return {Status::Invalid};
    Lookup lookup;
    if (const auto found = assets_.find(resourcePath); found != assets_.end())
        lookup = {Status::Loaded, found->second.get()};
    else if (failed_.contains(resourcePath))
        return {Status::Broken};
    else if (templateFiles_.contains(resourcePath) || templateRoots_.contains(resourcePath))
        return {Status::WrongKind};
    else
        lookup = LoadAssetFile(std::string(resourcePath));

    // A type mismatch concerns this request only. The asset stays loaded and can still be fetched
    // as its real type.
    if (lookup.status == Status::Loaded && !FileLoadContext::IsOfType(*lookup.object, expected))
        return {Status::WrongType, nullptr, FileLoadContext::TypeLabel(typeid(*lookup.object))};
    return lookup;
}

AssetDatabase::Lookup AssetDatabase::LoadAssetFile(const std::string& resourcePath) {
    const fs::path file = FileOf(resourcePath);
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return {Status::Missing};
    const std::shared_ptr<const nlohmann::json> document = FileLoadContext::ReadJsonFile(file);
    if (!document) {
        failed_[resourcePath] = true;
        return {Status::Broken};
    }
    if (document->is_object() && document->contains("object") && !document->contains("type")) {
        templateFiles_.insert(resourcePath);
        return {Status::WrongKind};
    }

    FileLoadContext context(*this, file.string());
    const auto broken = [&](std::string_view message) {
        if (!message.empty()) context.Error(message);
        failed_[resourcePath] = true;
        return Lookup{Status::Broken};
    };
    const auto typeName = document->is_object() ? document->find("type") : document->end();
    if (typeName == document->end())
        return broken("expected a data asset: {\"type\": \"TypeName\", \"fields\": {...}}");
    for (auto item = document->begin(); item != document->end(); ++item) {
        if (item.key() == "type" || item.key() == "fields") continue;
        LoadPathScope scope(context, item.key());
        context.Error("unknown key " + Quoted(item.key()));
    }
    const TypeInfo* info = nullptr;
    {
        LoadPathScope scope(context, "type");
        if (!typeName->is_string()) return broken("expected a string");
        const std::string& name = typeName->get_ref<const std::string&>();
        info = TypeRegistry::Instance().Find(name);
        if (info == nullptr || info->kind != TypeKind::DataAsset || !info->fromObject)
            return broken("unknown data asset type " + Quoted(name));
        if (!info->createAsset)
            return broken("data asset type " + Quoted(name) + " cannot be created (it is abstract)");
    }

    try {
        std::unique_ptr<DataAsset> created = info->createAsset();
        if (created == nullptr) return broken("");
        DataAsset& asset = *created;
        asset.SetIdentity(resourcePath, LastSegment(resourcePath));
        // Registered before its fields are read, so that assets referring to each other in a
        // circle end at this one instead of loading forever.
        assets_[resourcePath] = std::move(created);
        if (const auto fields = document->find("fields"); fields != document->end()) {
            LoadPathScope scope(context, "fields");
            FileLoadContext::ReadFields(*info, info->fromObject(&asset), &asset, *fields, context);
        }
        asset.OnLoaded();
        return {Status::Loaded, &asset};
    } catch (const std::exception& error) {
        // An asset's own OnLoaded may use an empty reference; the asset stays, as read so far.
        context.Error(std::string("loading stopped: ") + error.what());
        if (const auto found = assets_.find(resourcePath); found != assets_.end())
            return {Status::Loaded, found->second.get()};
        return broken("");
    }
}

void AssetDatabase::ReportFailure(const Lookup& lookup, std::string_view resourcePath, const std::string& key,
                                  std::string_view wanted, std::string_view other, std::string_view expectedType) {
    // An invalid path has no file to name; its case quotes the path itself.
    const std::string file = IsValidResourcePath(resourcePath) ? FileOf(resourcePath).string() : "";
    switch (lookup.status) {
        case Status::Loaded:
        case Status::Broken:  // reported in the broken file itself
            return;
        case Status::Invalid:
            ReportOnce(key, Quoted(resourcePath) + ": invalid resource path");
            return;
        case Status::Missing:
            ReportOnce(key, file + ": not found");
            return;
        case Status::WrongType:
            ReportOnce(key, file + ": is a " + lookup.detail + ", not a " + std::string(expectedType));
            return;
        case Status::WrongKind:
            ReportOnce(key, file + ": is a " + std::string(other) + ", not a " + std::string(wanted));
            return;
        case Status::Cycle:
            ReportOnce(key, file + ": template cycle: " + lookup.detail);
            return;
    }
}

DataAsset* AssetDatabase::LoadAsset(std::string_view resourcePath, const std::type_info& expected) {
    const Lookup lookup = FindAsset(resourcePath, expected);
    if (lookup.status == Status::Loaded) return static_cast<DataAsset*>(lookup.object);
    // The key includes the expected type, so asking for one path as two wrong types gives two
    // messages, while repeating either adds none.
    ReportFailure(lookup, resourcePath, std::string(resourcePath) + "\n" + expected.name(), "data asset", "template",
                  FileLoadContext::TypeLabel(expected));
    return nullptr;
}

// Loads the assets of one type in a folder and its subfolders. An empty folder name means the
// whole resources folder, and a folder that does not exist gives an empty list without a log.
std::vector<DataAsset*> AssetDatabase::LoadAllIn(std::string_view folder, const std::type_info& expected) {
    while (folder.ends_with('/')) folder.remove_suffix(1);
    if (!folder.empty() && !IsValidResourcePath(folder)) {
        ReportOnce(std::string(folder) + "\nfolder", Quoted(folder) + ": invalid resource folder");
        return {};
    }
    const fs::path resources = root_ / "resources";
    const fs::path directory = folder.empty() ? resources : resources / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error)) return {};

    // Paths are collected and sorted before anything is loaded, since directory order differs
    // between systems; the result order is thus the same everywhere.
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code entryError;  // a dangling link is skipped, not the end of the scan
        if (!it->is_regular_file(entryError) || it->path().extension() != ".json") continue;
        // resources/ui/menu.json becomes "ui/menu", the form used as the key in the maps.
        std::string resourcePath = it->path().lexically_relative(resources).replace_extension().generic_string();
        if (IsValidResourcePath(resourcePath)) paths.push_back(std::move(resourcePath));
    }
    std::sort(paths.begin(), paths.end());  // std::string compares bytes as unsigned: byte-wise order

    std::vector<DataAsset*> result;
    for (const std::string& resourcePath : paths) {
        // FindAsset is used instead of LoadAsset because templates and assets of other types are
        // expected in a folder and should be passed over without an error.
        const Lookup lookup = FindAsset(resourcePath, expected);
        if (lookup.status == Status::Loaded) result.push_back(static_cast<DataAsset*>(lookup.object));
    }
    return result;
}

// Registers an asset made in code. It replaces one held under the same path and clears an earlier
// failure. The path has to pass IsValidResourcePath, or FindAsset refuses it before looking.
void AssetDatabase::Add(std::string resourcePath, std::unique_ptr<DataAsset> asset) {
    if (asset == nullptr) return;
    asset->SetIdentity(resourcePath, LastSegment(resourcePath));
    failed_.erase(resourcePath);
    assets_[std::move(resourcePath)] = std::move(asset);
}

// --- templates

AssetDatabase::Lookup AssetDatabase::FindTemplate(std::string_view resourcePath) {
    if (!IsValidResourcePath(resourcePath)) return {Status::Invalid};
    if (const auto found = templateRoots_.find(resourcePath); found != templateRoots_.end())
        return {Status::Loaded, found->second};
    if (const auto building = std::find(templatesBuilding_.begin(), templatesBuilding_.end(), resourcePath);
        building != templatesBuilding_.end()) {
        std::string chain;
        for (auto it = building; it != templatesBuilding_.end(); ++it) chain += *it + " > ";
        return {Status::Cycle, nullptr, chain + std::string(resourcePath)};
    }
    if (failed_.contains(resourcePath)) return {Status::Broken};
    if (assets_.contains(resourcePath)) return {Status::WrongKind};

    const std::string path(resourcePath);
    const fs::path file = FileOf(path);
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return {Status::Missing};
    const std::shared_ptr<const nlohmann::json> document = FileLoadContext::ReadJsonFile(file);
    if (!document) {
        failed_[path] = true;
        return {Status::Broken};
    }
    if (document->is_object() && document->contains("type") && !document->contains("object"))
        return {Status::WrongKind};

    templatesBuilding_.push_back(path);
    ObjectLoader loader(*this, *templates_, file.string());
    GameObject* root = loader.BuildTemplate(*document);  // never throws
    templatesBuilding_.pop_back();
    if (root == nullptr) {
        failed_[path] = true;
        return {Status::Broken};
    }
    templateRoots_[path] = root;
    templateFiles_.insert(path);
    return {Status::Loaded, root};
}

GameObject* AssetDatabase::LoadTemplate(std::string_view resourcePath) {
    const Lookup lookup = FindTemplate(resourcePath);
    if (lookup.status == Status::Loaded) return static_cast<GameObject*>(lookup.object);
    // The suffix keeps this key apart from those of LoadAsset, so the same path can be reported
    // once for each kind of request.
    ReportFailure(lookup, resourcePath, std::string(resourcePath) + "\ntemplate", "template", "data asset", "template");
    return nullptr;
}

}  // namespace engine
