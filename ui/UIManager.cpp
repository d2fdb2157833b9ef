#include "ui/UIManager.h"

#include <string>

#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/World.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"
#include "ui/ToastScript.h"

namespace vexmoor {

namespace {

constexpr const char* SCREENSHOT_FILE = "Veskar.jpg";
constexpr const char* NOT_ENOUGH_COINS = "Not Enough Coins!";
constexpr int TOAST_SECONDS = 1;

void LoadMainMenu() {
    engine::Engine::Current().Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
}

}  // namespace

VEX_REGISTER(UIManager) {
    type.Field("gameOverUIManager", &UIManager::gameOverUIManager)
        .Field("NextLevelUI", &UIManager::NextLevelUI)
        .Field("LevelStarting", &UIManager::LevelStarting)
        .Field("LevelNumberAtStart", &UIManager::LevelNumberAtStart)
        .Field("DifficultyUI", &UIManager::DifficultyUI)
        .Field("SkipPanel", &UIManager::SkipPanel)
        .Method("OnGameSpawning", &UIManager::OnGameSpawning)
        .Method("OnGameStarted", &UIManager::OnGameStarted)
        .Method("FinishLevelNowUI", &UIManager::FinishLevelNowUI)
        .Method("NextLevelButton", &UIManager::NextLevelButton)
        .Method("RestartLevelButton", &UIManager::RestartLevelButton)
        .Method("MainMenuButton", &UIManager::MainMenuButton)
        .Method("ExitGameButton", &UIManager::ExitGameButton)
        .Method("TakeScreenShot", &UIManager::TakeScreenShot)
        .Method("SkipLevelInRightPanelClicked", &UIManager::SkipLevelInRightPanelClicked)
        .Method("SkipLevelNow", &UIManager::SkipLevelNow);
}

void UIManager::Awake() {
    myGameManager = MyGameManager::GetInstance();
    timeScaleManager = engine::Engine::Current().GetWorld().FindObjectOfType<TimeScaleManager>();
}

// --- event responses -------------------------------------------------------------------------

void UIManager::OnGameSpawning() {
    if (engine::GameObject* panel = NextLevelUIClone.Get()) engine::GameObject::Destroy(*panel);
    LevelStarting->SetActive(true);
    // The difficulty is chosen once per run: a respawn at a checkpoint keeps it.
    const bool freshStart = !myGameManager->AnyCheckpointPassed();
    DifficultyUI->SetActive(freshStart);
    LevelNumberAtStart->SetActive(freshStart);
}

void UIManager::OnGameStarted() {
    LevelStarting->SetActive(false);
}

void UIManager::FinishLevelNowUI() {
    NextLevelUIClone = &engine::GameObject::Instantiate(NextLevelUI.Checked(), &GetTransform());
}

// --- run buttons -----------------------------------------------------------------------------

void UIManager::NextLevelButton() {
    myGameManager->NextLevel();
    gameOverUIManager->ResetLevelValues();
}

void UIManager::RestartLevelButton() {
    myGameManager->SetGameStatus(GameStatus::GameSpawning, false);
    HideGameOverPanel();
    gameOverUIManager->ResetLevelValues();
}

void UIManager::MainMenuButton() {
    // The menu must not inherit a slow motion or a finish freeze.
    timeScaleManager->resetTimeScale();
    LoadMainMenu();
}

void UIManager::ExitGameButton() {
    engine::Engine::Current().RequestQuit();
}

void UIManager::TakeScreenShot() {
    engine::ScreenCapture::CaptureScreenshot(SCREENSHOT_FILE);
}

// --- skipping a level ------------------------------------------------------------------------

void UIManager::SkipLevelInRightPanelClicked() {
    const int current = LevelManager::LevelCurrentIndexed;
    if (ThemesManager::GetThemeLevelsNumber(ThemesManager::ChosenThemeOrThrow()) < current + 1) {
        LoadMainMenu();
        return;
    }
    if (ActiveThemeProgress().maxLevel < current + 1) {
        SkipPanel->SetActive(true);
        return;
    }
    myGameManager->NextLevel();
    HideGameOverPanel();
}

void UIManager::SkipLevelNow() {
    GameData& record = GameData::GetInstance();
    if (record._Coins() < Helpers::BUY_NEXT_LEVEL_COST) {
        ToastScript* toast = ToastScript::GetInstance();
        if (toast == nullptr) engine::ThrowNullReference("ToastScript.GetInstance()");
        toast->showToast(NOT_ENOUGH_COINS, TOAST_SECONDS);
        return;
    }
    record.PurchaseNextLevel(ActiveThemeProgress());
    SkipPanel->SetActive(false);
    myGameManager->NextLevel();
    HideGameOverPanel();
}

ThemeProgessData& UIManager::ActiveThemeProgress() {
    // By the theme's name, not by list position: the records are listed in the order the themes
    // were first finished, and a theme not yet finished has none until it is asked for.
    return ThemesManager::GetThemProgressByItem(ThemesManager::ChosenThemeOrThrow());
}

void UIManager::HideGameOverPanel() {
    gameOverUIManager->Owner().SetActive(false);
}

}  // namespace vexmoor
