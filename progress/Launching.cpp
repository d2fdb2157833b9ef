#include "progress/Launching.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "progress/SkinItem.h"
#include "progress/SkinType.h"
#include "progress/ThemeItem.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"
#include "ui/SkinPanelItem.h"

namespace vexmoor {

namespace {

constexpr float FIRST_DELAY = 0.1f;   // seconds before the bar starts
constexpr float SECOND_DELAY = 0.2f;  // seconds between emptying the bar and filling it
constexpr float THEMES_FILL = 0.3f;
constexpr float SKINS_FILL = 0.6f;
constexpr float SHOP_FILL = 0.8f;
constexpr int MAIN_MENU_SCREEN = 1;
constexpr int SHOP_SCREEN = 3;
constexpr std::array<SkinType, 4> SKIN_KINDS{SkinType::Barrel, SkinType::Skeleton, SkinType::Run, SkinType::Hat};

// The quality the menu runs at: the one the record holds (measured by the level's probe or chosen
// in the settings) or, with none yet, normal. Forcing normal over a stored low would undo the
// player's settings on every return to the menu.
int StartQualityLevel() {
    const int stored = GameData::GetInstance()._QualityLevel();
    if (stored == engine::QualitySettings::LOW || stored == engine::QualitySettings::NORMAL) return stored;
    return engine::QualitySettings::NORMAL;
}

}  // namespace

VEX_REGISTER(Launching) {
    type.Field("loadingFill", &Launching::loadingFill)
        .Field("_menuManager", &Launching::_menuManager)
        .Field("_SkinPanelItem", &Launching::_SkinPanelItem)
        .Field("_Panels", &Launching::_Panels)
        .Field("_Gameloading", &Launching::_Gameloading)
        .Field("CustomizeCharacterBtn", &Launching::CustomizeCharacterBtn)
        .Field("_NumberOfOpenSkins", &Launching::_NumberOfOpenSkins)
        .Field("ReviewManager", &Launching::ReviewManager)
        .Method("StartGame", &Launching::StartGame)
        .Method("CreatePoolForSkinItems", &Launching::CreatePoolForSkinItems)
        .Method("CheckIfSkinCanBePurchased", &Launching::CheckIfSkinCanBePurchased)
        .Method("RecountOpenSkins", &Launching::RecountOpenSkins);
}

// --- lifecycle -------------------------------------------------------------------------------

void Launching::Awake() {
    _Instance = this;
}

void Launching::Start() {
    _NumberOfOpenSkins->SetValue(0.0f);
    StartCoroutine(loading());
}

Launching* Launching::GetInstance() {
    return _Instance.Get();
}

// --- loading ---------------------------------------------------------------------------------

engine::Coroutine Launching::loading() {
    co_await engine::WaitForSeconds(FIRST_DELAY);
    loadingFill->SetFillAmount(0.0f);
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::QualitySettings::SetQualityLevel(StartQualityLevel());
    co_await engine::WaitForSeconds(SECOND_DELAY);
    while (loadingFill->fillAmount < 1.0f) {
        FillStep();
        co_await engine::WaitForNextFrame{};
    }
    GameData::GetInstance().SetNewData();
    // Counted here, after the shop's grids exist and before the menu opens, so that the badge is
    // right on every arrival at the menu (the coins may have changed in a level).
    RecountOpenSkins();
    StartGame();
}

void Launching::FillStep() {
    // The bar holds its fill at 1, as a fill amount does.
    const float fill = std::min(loadingFill->fillAmount + FILL_STEP, 1.0f);
    loadingFill->SetFillAmount(fill);
    if (fill > THEMES_FILL && _Gameloading == GameLoading::Start) {
        _Gameloading = GameLoading::First;
        LoadThemes();
        _Gameloading = GameLoading::FirstFinished;
    } else if (fill > SKINS_FILL && _Gameloading == GameLoading::FirstFinished) {
        _Gameloading = GameLoading::Second;
        LoadSkins();
        _Gameloading = GameLoading::SecondFinished;
    } else if (fill > SHOP_FILL && _Gameloading == GameLoading::SecondFinished) {
        _Gameloading = GameLoading::Third;
        CreatePoolForSkinItems();
        _Gameloading = GameLoading::ThirdFinished;
    } else if (_Gameloading == GameLoading::Third) {
        CreatePoolForSkinItems();
        _Gameloading = GameLoading::ThirdFinished;
    } else if (_Gameloading == GameLoading::Second) {
        LoadSkins();
        _Gameloading = GameLoading::SecondFinished;
    } else if (_Gameloading == GameLoading::First) {
        LoadThemes();
        _Gameloading = GameLoading::FirstFinished;
    }
}

namespace {

// A picture a catalogue asset names but that is not among the game's files: said once, and the
// asset is shown without it (a skin by its name, a theme on a plain card) rather than drawing
// nothing where the picture should be.
void ForgetMissingPicture(std::string& sprite, const std::string& owner) {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    if (sprite.empty() || engine == nullptr) return;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(engine->Settings().assetsRoot / sprite, ignored)) return;
    engine::Log::WarningOnce("missing-picture-" + sprite, "UI",
                             "picture \"" + sprite + "\" of " + owner + " is missing: shown without it");
    sprite.clear();
}

}  // namespace

void Launching::LoadThemes() {
    const std::vector<ThemeItem*>& themes = ThemesManager::GetAllThemes();
    for (ThemeItem* theme : themes) ForgetMissingPicture(theme->sprite, "theme " + theme->ThemeName());
    // Progress in a theme the game does not have (an older or newer game's save) stays in the
    // record untouched; it is said once, so that a missing theme asset does not go unnoticed.
    for (const ThemeProgessData& progress : GameData::GetInstance()._ThemeData) {
        const bool known = std::any_of(themes.begin(), themes.end(), [&](const ThemeItem* theme) {
            return theme->ThemeName() == progress.themeName;
        });
        if (!known)
            engine::Log::WarningOnce(
                "themes-unknown-" + progress.themeName, "SAVE",
                "progress in theme \"" + progress.themeName + "\" kept: the game has no such theme");
    }
}

void Launching::LoadSkins() {
    for (SkinType kind : SKIN_KINDS)
        for (SkinItem* skin : Helpers::GetAllSkinsOfType(kind))
            ForgetMissingPicture(skin->sprite, "skin " + skin->skinName());
}

void Launching::StartGame() {
    if (CustomizeCharacterBtn.Variable ? CustomizeCharacterBtn.Variable->Value : CustomizeCharacterBtn.Value()) {
        _menuManager->ShowScreen(SHOP_SCREEN);
        if (CustomizeCharacterBtn.Variable) CustomizeCharacterBtn.Variable->SetValue(false);
    } else {
        _menuManager->ShowScreen(MAIN_MENU_SCREEN);
    }
    ReviewManager->SetActive(true);
    Owner().SetActive(false);
}

// --- the skin shop ---------------------------------------------------------------------------

void Launching::CreatePoolForSkinItems() {
    for (const engine::Ref<SkinPanel>& panel : _Panels) {
        engine::Transform& parent = panel->ListLocation->GetTransform();
        for (SkinItem* skin : Helpers::GetAllSkinsOfType(panel->panelSkinType)) {
            engine::GameObject& item = engine::GameObject::Instantiate(_SkinPanelItem.Checked(), &parent);
            SkinPanelItem* filler = item.GetComponent<SkinPanelItem>();
            if (filler == nullptr) engine::ThrowNullReference("Launching._SkinPanelItem's SkinPanelItem");
            filler->SetSkinPrefabObject(skin);
        }
    }
}

void Launching::CheckIfSkinCanBePurchased() {
    GameData& record = GameData::GetInstance();
    for (const engine::Ref<SkinPanel>& panel : _Panels) {
        for (const SkinItem* skin : Helpers::GetAllSkinsOfType(panel->panelSkinType)) {
            if (skin->price < record._Coins() && !record.isSkinPurchased(*skin) && skin->price != 0)
                _NumberOfOpenSkins->ApplyChange(1.0f);
        }
    }
}

void Launching::RecountOpenSkins() {
    _NumberOfOpenSkins->SetValue(0.0f);
    CheckIfSkinCanBePurchased();
}

}  // namespace vexmoor
