#include "app/LevelRun.h"

#include "app/StateHash.h"

#include <cstdio>

#include "core/FloatVariable.h"
#include "core/GameEvent.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "ui/StartGameButton.h"

namespace vexmoor {

// Theme names double as scene names here, and the first exact match wins. When none matches, the
// chosen theme and level stay as they were.
bool ChooseThemeOfScene(const std::string& sceneName, int level) {
    for (ThemeItem* theme : ThemesManager::GetAllThemes()) {
        if (theme->Name() != sceneName) continue;
        ThemesManager::CHOOSEN_THEME = theme;
        LevelManager::SetLevelNumber(level);
        return true;
    }
    return false;
}

namespace {

// Takes a caller's controller out of the engine when the run ends, however it ends.
struct ControllerGuard {
    ControllerGuard(engine::Engine& owner, engine::Subsystem* added) : engine(owner), controller(added) {}
    ControllerGuard(const ControllerGuard&) = delete;
    ControllerGuard& operator=(const ControllerGuard&) = delete;
    ~ControllerGuard() {
        if (controller != nullptr) engine.RemoveSubsystem(*controller);
    }
    engine::Engine& engine;
    engine::Subsystem* controller;
};

void Trace(const MyGameManager& manager, int frame) {
    const engine::GameObject* rider = manager.GetAnimatedModel();
    const engine::GameObject* player = manager.currentPlayer.Get();
    const engine::GameObject* barrel = nullptr;
    if (player != nullptr)
        for (const engine::Transform* child : player->GetTransform().Children())
            if (child->Owner().CompareTag("barrel")) barrel = &child->Owner();
    auto value = [](const char* path) {
        const auto* variable = engine::Engine::Current().Assets().Load<FloatVariable>(path);
        return variable != nullptr ? variable->Value : 0.0f;
    };
    // The state hash makes two traces comparable bit for bit: the first line where they differ
    // is the frame where two runs parted.
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame %5d state %d lean %+.3f rider (%.2f, %.2f) barrel (%.2f, %.2f) speed %+.2f spin %+.2f damage "
                  "%.2f hash %016llx",
                  frame, static_cast<int>(manager.getGameStatus()), rider ? rider->GetTransform().Rotation().x : 0.0f,
                  rider ? rider->GetTransform().Position().x : 0.0f, rider ? rider->GetTransform().Position().y : 0.0f,
                  barrel ? barrel->GetTransform().Position().x : 0.0f,
                  barrel ? barrel->GetTransform().Position().y : 0.0f, value("Variables/BarrelSpeed"),
                  value("Variables/BarrelAngularSpeed"), value("Variables/CollisionTime"),
                  static_cast<unsigned long long>(HashRunState()));
    engine::Log::Info("APP", line);
}

}  // namespace

LevelRun::LevelRun(engine::Engine& engine, LevelRunOptions options) : engine_(engine), options_(std::move(options)) {}

LevelRun::~LevelRun() {
    recorder_.Stop();
    if (autopilot_) engine_.RemoveSubsystem(*autopilot_);
    engine_.RemoveSubsystem(view_);
}

LevelRunResult LevelRun::Run() {
    LevelRunResult result;
    engine::SceneManager& scenes = engine_.Scenes();
    if (options_.buildIndex < 0 || options_.buildIndex >= scenes.SceneCount()) {
        result.error = "no scene " + std::to_string(options_.buildIndex) + " in the build list";
        return result;
    }
    if (!ChooseThemeOfScene(scenes.SceneNameAt(options_.buildIndex), options_.level)) {
        result.error = "scene '" + scenes.SceneNameAt(options_.buildIndex) + "' is not a theme's scene";
        return result;
    }
    if (auto* difficulty = engine_.Assets().Load<FloatVariable>("Variables/Difficulty"))
        difficulty->Value = static_cast<float>(options_.difficulty);
    // The HUD's difficulty chooser takes the stored choice on its first frame, as after a player's
    // pick; and an automated run plays the level, not the tutorial's first-visit guide.
    // Both values reach the preference file in one flush.
    engine::Prefs::SetInt(Helpers::GAME_DIFFICULTY_STRING, options_.difficulty);
    engine::Prefs::SetInt(Helpers::FIRST_TIME_TUTORIAL, 1);
    engine::Prefs::Save();

    engine::InputSystem& input = engine_.GetOrCreateSubsystem<engine::InputSystem>();
    // The look ahead comes first, so that a controller reads this frame's; a replay looks too, so
    // that it queries the physics world exactly as its recording did.
    engine_.AddSubsystem(view_);
    view_.Share();
    if (options_.replay) {
        engine::InputScriptLoad loaded = engine::InputScript::Load(*options_.replay);
        if (!loaded) {
            result.error = loaded.error;
            return result;
        }
        input.PlayScript(std::move(*loaded.script));
    } else if (options_.script) {
        input.PlayScript(*options_.script);
    } else if (options_.autopilot) {
        autopilot_ = std::make_unique<Autopilot>(*options_.autopilot);
        engine_.AddSubsystem(*autopilot_);
    }
    // A controller of the caller's steers only a run that nothing else steers.
    engine::Subsystem* controller =
        options_.replay || options_.script || options_.autopilot ? nullptr : options_.controller;
    if (controller != nullptr) engine_.AddSubsystem(*controller);
    const ControllerGuard removeController{engine_, controller};
    if (options_.record || options_.keepRecording) recorder_.Start(input);

    if (!scenes.LoadSceneNow(options_.buildIndex) || MyGameManager::GetInstance() == nullptr) {
        result.error = "the level scene did not start a run";
        return result;
    }
    // A level that can never start or never end is not played to the frame limit.
    if (const std::string& problem = MyGameManager::GetInstance()->UnplayableReason; !problem.empty()) {
        const engine::GameObject* level = MyGameManager::GetInstance()->GetCurrentLevel();
        result.error = "level " + std::to_string(options_.level) + " of " + scenes.SceneNameAt(options_.buildIndex) +
                       (level != nullptr ? " ('" + level->Name() + "')" : std::string()) +
                       " cannot be played: " + problem;
        return result;
    }
    result.started = true;
    GameEvent* start = engine_.Assets().Load<GameEvent>("Events/GameStart");
    const engine::Ref<StartGameButton> startButton = engine_.GetWorld().FindObjectOfType<StartGameButton>();
    for (int frame = 0; frame < options_.maxFrames; ++frame) {
        engine_.RunFrame();
        ++result.frames;
        MyGameManager* manager = MyGameManager::GetInstance();
        if (manager == nullptr) break;
        const GameStatus status = manager->getGameStatus();
        // The start button's press once the camera has arrived; a scene without one is started
        // by its event.
        if (status == GameStatus::CameraAnimated) {
            if (startButton && startButton->IsActiveAndEnabled()) {
                startButton->StartGame();
            } else if (start != nullptr) {
                start->Raise();
            }
        }
        if (options_.traceEvery > 0 && result.frames % options_.traceEvery == 0) Trace(*manager, result.frames);
        if (status == GameStatus::GameLost || status == GameStatus::LevelFinished) break;
        if (options_.watch && !options_.watch(*manager, result.frames)) break;
    }
    if (const MyGameManager* manager = MyGameManager::GetInstance()) {
        result.status = manager->getGameStatus();
        result.levelTime = manager->GetLevelTime();
    }
    result.gameSeconds = engine::Time::GameTimeAsDouble();
    result.stateHash = HashRunState();
    recorder_.Stop();
    if (options_.record) {
        std::string error;
        if (!recorder_.Save(*options_.record, &error)) engine::Log::Error("APP", "cannot save the recording: " + error);
    }
    if (options_.keepRecording) result.recording = recorder_.Script();
    return result;
}

}  // namespace vexmoor
