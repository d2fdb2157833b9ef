// Shared set-up of the in-level HUD tests: a run manager on a small test level with a stand-in
// player, and the HUD assembled in code and wired to the run's events the way a level scene wires
// it (overlay with start button, difficulty chooser and level-name banner; the game-over panel with
// its two layouts; the skip offer; the toast). Works on top of LevelTest and of the ad tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "core/TimeScaleManager.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/AdmobScript.h"
#include "progress/LevelItem.h"
#include "progress/LevelManager.h"
#include "progress/SaveSystem.h"
#include "support/LevelTestSupport.h"
#include "ui/DifficultyScript.h"
#include "ui/GameOverUIManager.h"
#include "ui/LevelNumberStartUI.h"
#include "ui/StartGameButton.h"
#include "ui/ToastScript.h"
#include "ui/UIManager.h"

namespace vexmoor::hudtest {

inline constexpr engine::Vector3 SPAWN{4.0f, 1.5f, 0.0f};
inline constexpr engine::Vector3 CHECKPOINT{20.0f, 1.0f, 0.0f};

// --- interface elements ------------------------------------------------------------------------

// An object below `parent` (the scene root when none) that starts inactive, so that components and
// their fields can be set before any callback runs.
inline engine::GameObject& MakeInactive(std::string name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine::GameObject::Create(std::move(name));
    object.SetActive(false);
    if (parent != nullptr) object.GetTransform().SetParent(&parent->GetTransform(), false);
    return object;
}

// A text with a counter of type T on it, created active.
template <class T>
T& MakeCounter(const std::string& name) {
    engine::GameObject& object = MakeInactive(name);
    object.AddComponent<engine::Text>();
    T& counter = object.AddComponent<T>();
    object.SetActive(true);
    return counter;
}

// A canvas whose units are screen pixels (the headless screen is 1280 x 720).
inline engine::Canvas& MakeCanvas(engine::GameObject& object) {
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    return canvas;
}

// An element covering `screen` (pixels from the bottom-left corner) inside a full-screen parent.
inline void Place(engine::GameObject& object, engine::Rect screen) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {screen.x, screen.y};
    rect.sizeDelta = {screen.width, screen.height};
}

// One frame each: a finger lands or lifts at `at`.
inline void TouchDown(engine::Engine& engine, engine::Vector2 at, int finger = 0) {
    engine::InputSystem::Current()->PushTouch(finger, at, engine::TouchPhase::Began);
    engine.RunFrame();
}
inline void TouchUp(engine::Engine& engine, engine::Vector2 at, int finger = 0) {
    engine::InputSystem::Current()->PushTouch(finger, at, engine::TouchPhase::Ended);
    engine.RunFrame();
}

// --- the save file -------------------------------------------------------------------------------

// Every save writes a new file over the save file and keeps the file it replaces as the backup
// (a second name for it), so the two files' identities tell how many saves happened since a
// snapshot: none, exactly one, or more.
class SaveCounter {
public:
    SaveCounter() : file_(Identity(SaveSystem::SaveFilePath())) {}

    // 0, 1, or 2 for "more than one".
    [[nodiscard]] int SavesSince() const {
        const ino_t file = Identity(SaveSystem::SaveFilePath());
        if (file == file_) return 0;
        return Identity(SaveSystem::BackupFilePath()) == file_ ? 1 : 2;
    }

private:
    static ino_t Identity(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    ino_t file_;
};

// --- the HUD -------------------------------------------------------------------------------------

// The pieces of one assembled HUD.
struct Hud {
    UIManager* ui = nullptr;
    engine::GameObject* overlay = nullptr;  // LevelStarting
    StartGameButton* start = nullptr;
    engine::GameObject* chooser = nullptr;  // DifficultyUI
    DifficultyScript* difficulty = nullptr;
    engine::GameObject* banner = nullptr;  // LevelNumberAtStart
    GameOverUIManager* gameOver = nullptr;
    engine::GameObject* panel = nullptr;  // the game-over panel's object
    engine::GameObject* checkpointLayout = nullptr;
    engine::GameObject* restartLayout = nullptr;
    engine::Text* continueText = nullptr;
    engine::GameObject* coinsContinue = nullptr;  // the pay-with-coins button
    engine::GameObject* skipPanel = nullptr;
    engine::Text* toast = nullptr;
};

template <class Base>
class HudFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ToastScript::_Instance = nullptr;
        level_ = &this->MakeTemplate("TestCourse");
        for (int i = 0; i < 3; ++i) this->MakeTemplateChild(*level_, "Piece" + std::to_string(i));
        player_ = &this->MakeTemplate("StandInPlayer");
        levelComplete_ = &this->MakeTemplate("LevelCompletePanel");
        this->MakeTemplateChild(*levelComplete_, "NextLevelButton");
        this->ChooseFirstTheme();
        // The banner shows the name of the chosen level's template.
        ASSERT_NE(LevelManager::GetCurrentLevelItem(), nullptr);
        GameData::GetInstance()._QualityLevel(1);  // measured: no frame-rate probe
    }

    // The run manager on the test level; the spawn point has not spoken yet.
    MyGameManager& MakeRun() {
        manager_ = &this->MakeManager([this](MyGameManager& m) {
            m.TestLevel = level_;
            m.PlayerObject = player_;
        });
        return *manager_;
    }

    // The HUD of a level scene, wired to the run's events; the scene's run manager must exist.
    Hud& BuildHud() {
        if (manager_ == nullptr) manager_ = MyGameManager::GetInstance();
        engine::World& world = this->World();
        if (world.template FindObjectOfType<TimeScaleManager>() == nullptr)
            engine::GameObject::Create("TimeScaleManager").AddComponent<TimeScaleManager>();

        engine::GameObject& root = MakeInactive("HUD");
        MakeCanvas(root);

        // The level-start overlay.
        hud_.overlay = &MakeInactive("LevelStarting", &root);
        hud_.overlay->SetActive(true);
        engine::GameObject& startButton = MakeInactive("StartButton", hud_.overlay);
        startButton.SetActive(true);
        hud_.start = &startButton.AddComponent<StartGameButton>();
        hud_.start->GameStartedEvent = &Event("GameStart");

        hud_.chooser = &MakeInactive("DifficultyUI", hud_.overlay);
        hud_.chooser->SetActive(true);
        hud_.difficulty = &hud_.chooser->AddComponent<DifficultyScript>();
        hud_.difficulty->Difficulty = &this->template Asset<FloatVariable>("Variables/Difficulty");
        hud_.difficulty->EasyBtn = &ChoiceButton("Easy", 1);
        hud_.difficulty->MediumBtn = &ChoiceButton("Medium", 2);
        hud_.difficulty->HardBtn = &ChoiceButton("Hard", 3);

        hud_.banner = &MakeInactive("LevelNumberAtStart", hud_.overlay);
        hud_.banner->SetActive(true);
        hud_.banner->AddComponent<engine::Text>();
        hud_.banner->AddComponent<LevelNumberStartUI>().TimeOfAnimation = 0.5f;

        // The game-over panel: inactive until the run is lost.
        hud_.panel = &MakeInactive("GameOverPanel", &root);
        hud_.checkpointLayout = &MakeInactive("CheckpointRestart", hud_.panel);
        hud_.restartLayout = &MakeInactive("RestartOnly", hud_.panel);
        engine::GameObject& continueButton = MakeInactive("ContinueButton", hud_.checkpointLayout);
        continueButton.SetActive(true);
        hud_.continueText = &continueButton.AddComponent<engine::Text>();
        hud_.continueText->text = "Continue";
        hud_.coinsContinue = &MakeInactive("CoinsContinue", hud_.checkpointLayout);
        hud_.gameOver = &hud_.panel->AddComponent<GameOverUIManager>();
        hud_.gameOver->CheckpointRestart = hud_.checkpointLayout;
        hud_.gameOver->RestartOnly = hud_.restartLayout;
        hud_.gameOver->ContinueText = hud_.continueText;
        hud_.gameOver->CoinsContinue = hud_.coinsContinue;
        // Inside the panel, so that it hears rewards only while the panel is shown.
        Listen(*hud_.panel, Event("RewardedVideoCompleted"), *hud_.gameOver, "RewardedAdWatched");

        hud_.skipPanel = &MakeInactive("SkipPanel", &root);

        // The toast and its text.
        engine::GameObject& toast = MakeInactive("Toast", &root);
        toast.SetActive(true);
        toast.AddComponent<ToastScript>();
        engine::GameObject& toastText = MakeInactive("ToastText", &toast);
        toastText.SetTag(std::string(Helpers::NO_CONNECTION));
        toastText.SetActive(true);
        hud_.toast = &toastText.AddComponent<engine::Text>();
        hud_.toast->SetEnabled(false);

        hud_.ui = &root.AddComponent<UIManager>();
        hud_.ui->gameOverUIManager = hud_.gameOver;
        hud_.ui->NextLevelUI = levelComplete_;
        hud_.ui->LevelStarting = hud_.overlay;
        hud_.ui->LevelNumberAtStart = hud_.banner;
        hud_.ui->DifficultyUI = hud_.chooser;
        hud_.ui->SkipPanel = hud_.skipPanel;

        // The scene's listeners.
        engine::GameObject& listeners = MakeInactive("Listeners", &root);
        listeners.SetActive(true);
        Listen(listeners, Event("GameSpawning"), *hud_.ui, "OnGameSpawning");
        Listen(listeners, Event("CameraAnimated"), *hud_.start, "CameraAnimated");
        Listen(listeners, Event("GameStart"), *hud_.ui, "OnGameStarted");
        Listen(listeners, Event("GameStart"), *manager_, "SetGameRunning");
        Listen(listeners, Event("LevelFinished"), *hud_.ui, "FinishLevelNowUI");
        engine::GameObject& lost = MakeInactive("HearsGameLost", &listeners);
        auto& showPanel = lost.AddComponent<GameEventListener>();
        showPanel.Event = &Event("GameLost");
        showPanel.Response.AddSetActive(*hud_.panel, true);
        lost.SetActive(true);

        root.SetActive(true);
        return hud_;
    }

    // The chosen level is one whose template is named `name` (what the level-name banner shows);
    // the run itself still plays the test level.
    void PlayLevelNamed(const std::string& name) {
        auto item = std::make_unique<LevelItem>();
        item->LevelObject = &this->MakeTemplate(name);
        this->Assets().Add("Test/Levels/" + name, std::move(item));
        LevelManager::levelItem = &this->template Asset<LevelItem>("Test/Levels/" + name);
    }

    // What the level's spawn point does on its first frame, then one frame for the player spawn.
    void PublishSpawnPoint() {
        this->SpawnVariable().SetValue(SPAWN);
        this->engine_->RunFrame();
    }
    // The camera intro ends.
    void CameraArrives() { manager_->SetGameStatus(GameStatus::CameraAnimated, false); }
    // The player presses start after the intro.
    void StartRun() {
        CameraArrives();
        hud_.start->StartGame();
    }
    void PassCheckpoint() {
        manager_->SetCheckPointLocation(CHECKPOINT);
        this->engine_->RunFrames(3);  // the backup is copied over a few frames
    }
    // The run is lost; one frame lets the panel come up fully.
    void Lose() {
        manager_->SetGameStatus(GameStatus::GameLost, false);
        this->engine_->RunFrame();
    }

    GameEvent& Event(const std::string& name) { return this->template Asset<GameEvent>("Events/" + name); }

    engine::GameObject* level_ = nullptr;
    engine::GameObject* player_ = nullptr;
    engine::GameObject* levelComplete_ = nullptr;
    MyGameManager* manager_ = nullptr;
    Hud hud_;

private:
    engine::Button& ChoiceButton(const std::string& name, int difficulty) {
        engine::GameObject& object = MakeInactive(name + "Btn", hud_.chooser);
        object.SetActive(true);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.Add(*hud_.difficulty, "setDifficulty", difficulty);
        return button;
    }

    static void Listen(engine::GameObject& parent, GameEvent& event, engine::Component& target,
                       const std::string& method) {
        engine::GameObject& object = MakeInactive("Hears" + method, &parent);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(target, method);
        object.SetActive(true);
    }
};

using HudTest = HudFixture<testsupport::LevelTest>;

}  // namespace vexmoor::hudtest
