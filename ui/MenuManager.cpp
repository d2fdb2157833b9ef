#include "ui/MenuManager.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/World.h"
#include "progress/GameData.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "ui/MainPlayerSkin.h"

namespace vexmoor {

namespace {

void Show(const engine::Ref<engine::GameObject>& screen) {
    screen->SetActive(true);
}

void Hide(const engine::Ref<engine::GameObject>& screen) {
    screen->SetActive(false);
}

}  // namespace

VEX_REGISTER(MenuManager) {
    type.Field("LaunchingScreen", &MenuManager::LaunchingScreen)
        .Field("screen1", &MenuManager::screen1)
        .Field("screen2", &MenuManager::screen2)
        .Field("screen3", &MenuManager::screen3)
        .Field("screen4", &MenuManager::screen4)
        .Field("screen5", &MenuManager::screen5)
        .Field("screen6", &MenuManager::screen6)
        .Field("screen7", &MenuManager::screen7)
        .Field("screen8", &MenuManager::screen8)
        .Field("screen9", &MenuManager::screen9)
        .Field("screen10", &MenuManager::screen10)
        .Field("screen11", &MenuManager::screen11)
        .Field("screen12", &MenuManager::screen12)
        .Field("CharacterCamera", &MenuManager::CharacterCamera)
        .Field("Player", &MenuManager::Player)
        .Method("ShowScreen", &MenuManager::ShowScreen)
        .Method("Back", &MenuManager::Back)
        .Method("DisableAll", &MenuManager::DisableAll)
        .Method("ShowPlayer", &MenuManager::ShowPlayer)
        .Method("ExitApplicationButton", &MenuManager::ExitApplicationButton);
}

// --- lifecycle -------------------------------------------------------------------------------

void MenuManager::Awake() {
    if (!_Instance) _Instance = engine::Engine::Current().GetWorld().FindObjectOfType<MenuManager>();
    // Shown and hidden at once: the overlay's components get their creation and activation
    // callbacks now, so that they are set up before the player first opens it.
    Show(screen2);
    Hide(screen2);
    Show(LaunchingScreen);
}

void MenuManager::Update() {
    if (engine::Input::BackPressed()) Show(screen9);
}

MenuManager* MenuManager::GetInstance() {
    if (!_Instance) {
        engine::Engine* running = engine::Engine::TryCurrent();
        if (running == nullptr) return nullptr;
        _Instance = running->GetWorld().FindObjectOfType<MenuManager>();
    }
    return _Instance.Get();
}

// --- screens ---------------------------------------------------------------------------------

void MenuManager::ShowScreen(int screenNo) {
    switch (screenNo) {
        case 0:
            Show(LaunchingScreen);
            break;
        case 1:
            DisableAll(true);
            Show(screen1);
            ShowPlayer();
            // The shop previews skins on the menu player without wearing them: back on the main
            // screen it wears the saved ones again. A player without the component is a bare model.
            if (auto* skins = Player->GetComponent<MainPlayerSkin>()) skins->WearSavedSkins();
            break;
        case 2:
            Show(screen2);
            break;
        case 3:
            DisableAll(false);
            Show(screen3);
            ShowPlayer();
            break;
        case 4:
            DisableAll(true);
            Show(screen4);
            break;
        case 5:
            if (GameData::GetInstance()._ThemeData.IsEmpty()) {
                // A first launch: the play button goes straight into the tutorial, the first
                // theme's level 0, instead of a theme list with nothing played.
                Show(screen7);
                ThemeItem* first = ThemesManager::GetThemeItemByIndex(0);
                if (first == nullptr) engine::ThrowNullReference("ThemesManager.GetThemeItemByIndex(0)");
                ThemesManager::LoadLevel(*first, 0);
            } else {
                DisableAll(true);
                Show(screen5);
            }
            break;
        case 6:
            DisableAll(true);
            Show(screen6);
            break;
        case 11:
            Hide(screen10);
            Show(screen11);
            break;
        case 7:
            Show(screen7);
            break;
        case 8:
            Show(screen8);
            break;
        case 9:
            Show(screen9);
            break;
        case 10:
            Show(screen10);
            break;
        case 12:
            Show(screen12);
            break;
        default:
            break;
    }
}

void MenuManager::Back() {
    for (const engine::Ref<engine::GameObject>* overlay :
         {&screen2, &screen7, &screen8, &screen9, &screen10, &screen11}) {
        if ((*overlay)->ActiveSelf()) {
            StartCoroutine(waitForSoundToPlay(*overlay));
            return;
        }
    }
    DisableAll(true);
    Show(screen1);
}

void MenuManager::DisableAll(bool CharacterCameraToo) {
    for (const engine::Ref<engine::GameObject>* screen :
         {&LaunchingScreen, &screen1, &screen2, &screen3, &screen4, &screen5, &screen6})
        Hide(*screen);
    if (CharacterCameraToo) Hide(CharacterCamera);
}

void MenuManager::ShowPlayer() {
    if (!Player->ActiveSelf()) Show(Player);
    if (!CharacterCamera->ActiveSelf()) Show(CharacterCamera);
}

engine::Coroutine MenuManager::waitForSoundToPlay(engine::Ref<engine::GameObject> screen) {
    co_await engine::WaitForSeconds(BACK_DELAY);
    Hide(screen);
}

void MenuManager::ExitApplicationButton() {
    engine::Engine::Current().RequestQuit();
}

}  // namespace vexmoor
