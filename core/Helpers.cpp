#include "core/Helpers.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "progress/GameData.h"
#include "progress/SkinItem.h"

namespace vexmoor {

namespace {

constexpr SkinType ALL_SKIN_TYPES[] = {SkinType::Barrel, SkinType::Skeleton, SkinType::Run, SkinType::Hat};

}  // namespace

std::optional<std::string_view> Helpers::SkinFolderOf(SkinType type) {
    switch (type) {
        case SkinType::Barrel:
            return BARRELS_PATH;
        case SkinType::Skeleton:
            return SKELETONS_PATH;
        case SkinType::Run:
            return RUN_PATH;
        case SkinType::Hat:
            return HAT_PATH;
    }
    return std::nullopt;
}

std::optional<std::string_view> Helpers::DefaultSkinNameOf(SkinType type) {
    switch (type) {
        case SkinType::Barrel:
            return Default_Barrel_Skin;
        case SkinType::Skeleton:
            return Default_Skeleton_Skin;
        case SkinType::Run:
            return Default_Run_Skin;
        case SkinType::Hat:
            return Default_Hat_Skin;
    }
    return std::nullopt;
}

const std::vector<SkinItem*>& Helpers::GetAllSkinsOfType(SkinType type) {
    if (const auto loaded = _SkinDictionary.find(type); loaded != _SkinDictionary.end()) return loaded->second;
    const std::optional<std::string_view> folder = SkinFolderOf(type);
    if (!folder) {
        // The returned reference needs a list that outlives the call; this shared empty one also
        // keeps unknown kinds out of the dictionary.
        static const std::vector<SkinItem*> NONE;
        return NONE;
    }
    // The folder yields its skins by resource path; the stable sort keeps that order among equal prices.
    std::vector<SkinItem*> skins = engine::Engine::Current().Assets().LoadAll<SkinItem>(*folder);
    std::stable_sort(skins.begin(), skins.end(),
                     [](const SkinItem* left, const SkinItem* right) { return left->price < right->price; });
    // Map nodes do not move when other kinds are added, so references handed out earlier stay
    // valid until the catalogue is cleared.
    return _SkinDictionary.emplace(type, std::move(skins)).first->second;
}

// If two skins share a name the first one wins, which in a price-sorted list is the cheaper.
SkinItem* Helpers::FindByName(const std::vector<SkinItem*>& skins, std::string_view name) {
    const auto found =
        std::find_if(skins.begin(), skins.end(), [name](const SkinItem* skin) { return skin->skinName() == name; });
    return found == skins.end() ? nullptr : *found;
}

SkinItem* Helpers::GetSkinItemByName(std::string_view name, SkinType skinType) {
    if (_SkinDictionary.empty())
        for (const SkinType type : ALL_SKIN_TYPES) GetAllSkinsOfType(type);
    if (SkinItem* skin = FindByName(GetAllSkinsOfType(skinType), name)) return skin;
    // A save may name a skin that is gone from the game (or was never in it): said once, and the
    // default is worn in its place.
    if (const std::optional<std::string_view> folder = SkinFolderOf(skinType); folder && !name.empty())
        engine::Log::WarningOnce(
            "skins-unknown-" + std::string(*folder) + std::string(name), "RUN",
            "no skin \"" + std::string(name) + "\" in " + std::string(*folder) + ": wearing the default");
    return GetDefaultSkin(skinType);
}

SkinItem* Helpers::GetDefaultSkin(SkinType type) {
    const std::optional<std::string_view> defaultName = DefaultSkinNameOf(type);
    if (!defaultName) return nullptr;
    SkinItem* skin = FindByName(GetAllSkinsOfType(type), *defaultName);
    if (skin == nullptr) {
        engine::Log::WarningOnce(
            "skins-no-default-" + std::string(*defaultName), "RUN",
            "no default skin \"" + std::string(*defaultName) + "\" in " + std::string(*SkinFolderOf(type)));
        return nullptr;
    }
    GameData::GetInstance().UpdateSkin(*skin);
    return skin;
}

void Helpers::ResetSkinCatalogueForTests() {
    // References obtained from GetAllSkinsOfType dangle after this; the skin assets themselves are
    // not freed here.
    _SkinDictionary.clear();
}

}  // namespace vexmoor
