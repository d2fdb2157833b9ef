// Shared set-up of the level-run tests: a headless engine on the game's assets, a data folder of
// the test's own, progress state as in a new process, and a level scene assembled in code: the
// HUD's health indicator, the run manager wired to the real event and variable assets, and
// templates for a level and a stand-in player.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "core/VectorVariable.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "multiplayer/RoomService.h"
#include "player/Health.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"

namespace vexmoor::testsupport {

// Writes down the events its listeners hear, by name, in the order heard.
class LevelTestEventLog : public engine::Component {
public:
    void Heard(std::string event) { heard.push_back(std::move(event)); }
    std::vector<std::string> heard;
};

inline constexpr double PHYSICS_STEP_FRAME = 0.02;  // s: a frame of exactly one default physics step

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = std::filesystem::temp_directory_path() / ("vexmoor-level-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        engine::DataFolders::SetRoot(root_);
        ResetProcessState();
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineSettings{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    }

    void TearDown() override {
        engine_.reset();
        ResetProcessState();
        engine::DataFolders::ResetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static void ResetProcessState() {
        GameData::ResetForTests();
        Helpers::ResetSkinCatalogueForTests();
        ThemesManager::ResetForTests();
        LevelManager::ResetForTests();
        MyGameManager::ResetForTests();
        RoomService::Install(nullptr);
    }

    // The first theme of the catalogue and its level 0, as the menu would choose them: finishing a
    // level records its result under the chosen theme.
    static void ChooseFirstTheme() {
        const auto& themes = ThemesManager::GetAllThemes();
        ASSERT_FALSE(themes.empty());
        ThemesManager::CHOOSEN_THEME = themes.front();
        LevelManager::LevelCurrentIndexed = 0;
    }

    // Runs `frames` frames of `seconds` each on the headless engine.
    void RunFramesOf(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) engine_->RunFrameWithDelta(seconds);
    }
    // Runs `steps` frames of exactly one physics step each (0.02 s, the default step length), so
    // that what changes in a frame is one step's change.
    void Step(int steps = 1) { RunFramesOf(steps, PHYSICS_STEP_FRAME); }

    engine::AssetDatabase& Assets() { return engine_->Assets(); }
    engine::World& World() { return engine_->GetWorld(); }
    template <class T>
    T& Asset(std::string_view path) {
        T* asset = Assets().Load<T>(path);
        EXPECT_NE(asset, nullptr) << path;
        return *asset;
    }
    VectorVariable& SpawnVariable() { return Asset<VectorVariable>("Variables/SpawnPosition"); }
    FloatVariable& CollisionTime() { return Asset<FloatVariable>("Variables/CollisionTime"); }

    // An empty template root in the asset database's template world (never live; only copied).
    engine::GameObject& MakeTemplate(std::string name) {
        return Assets().TemplateWorld().CreateObject(std::move(name));
    }
    engine::GameObject& MakeTemplateChild(engine::GameObject& parent, std::string name) {
        return Assets().TemplateWorld().CreateObject(std::move(name), &parent.GetTransform());
    }

    // The HUD's health indicator with its image and two sounds.
    Health& MakeHealth() {
        engine::GameObject& hud = engine::GameObject::Create("HealthIndicator");
        hud.SetActive(false);
        hud.AddComponent<engine::Image>();
        auto& clip = Clip("Hit", 0.5f);
        auto& hit = hud.AddComponent<engine::AudioSource>();
        hit.clip = &clip;
        auto& cracking = hud.AddComponent<engine::AudioSource>();
        cracking.clip = &clip;
        Health& health = hud.AddComponent<Health>();
        health.collisitionTime = &CollisionTime();
        health.SkeletonHitSound = &hit;
        health.SkeletonBonesCracking = &cracking;
        hud.SetActive(true);
        return health;
    }

    engine::AudioClip& Clip(const std::string& name, float length) {
        const std::string path = "Test/Clips/" + name;
        const auto found = Assets().FindAsset(path, typeid(engine::AudioClip));
        if (found.status == engine::AssetDatabase::Lookup::Status::Loaded)
            return *static_cast<engine::AudioClip*>(found.object);
        auto clip = std::make_unique<engine::AudioClip>();
        clip->length = length;
        Assets().Add(path, std::move(clip));
        return *Assets().Load<engine::AudioClip>(path);
    }

    // The run manager, wired like a level scene's; `configure` runs before its creation callback,
    // which starts the first spawn. Health is made first (the scene's HUD) unless given.
    template <class F>
    MyGameManager& MakeManager(F&& configure, Health* health = nullptr) {
        if (health == nullptr) health = &MakeHealth();
        engine::GameObject& object = engine::GameObject::Create("GameManager");
        object.SetActive(false);
        MyGameManager& manager = object.AddComponent<MyGameManager>();
        manager._Health = health;
        manager.spawnPosition = &SpawnVariable();
        manager.CameraAnimatedEvent = &Asset<GameEvent>("Events/CameraAnimated");
        manager.GameSpawningEvent = &Asset<GameEvent>("Events/GameSpawning");
        manager.LevelFinishedEvent = &Asset<GameEvent>("Events/LevelFinished");
        manager.GameLostEvent = &Asset<GameEvent>("Events/GameLost");
        manager._Difficulty.ConstantValue = 2.0f;
        configure(manager);
        object.SetActive(true);
        // In a scene the indicator finds the manager built with it; here the manager comes later.
        if (!health->_MyGameManager) health->_MyGameManager = &manager;
        return manager;
    }
    MyGameManager& MakeManager() {
        return MakeManager([](MyGameManager&) {});
    }

    // Listeners for the run's events ("GameSpawning", "CameraAnimated", "GameStart", "GameLost",
    // "LevelFinished", "CheckpointPassed"); what they hear is in Heard().
    void RecordEvents() {
        engine::GameObject& object = engine::GameObject::Create("EventLog");
        eventLog_ = &object.AddComponent<LevelTestEventLog>();
        for (const char* name :
             {"GameSpawning", "CameraAnimated", "GameStart", "GameLost", "LevelFinished", "CheckpointPassed"}) {
            engine::GameObject& child = engine::GameObject::Create(std::string("Hears") + name);
            child.SetActive(false);
            auto& listener = child.AddComponent<GameEventListener>();
            listener.Event = &Asset<GameEvent>(std::string("Events/") + name);
            listener.Response.Add(*eventLog_, "Heard", std::string(name));
            child.SetActive(true);
        }
    }
    // A listener object (inside the template `parent` when given, else in the scene) answering
    // `event` with `method` of `target`.
    void Listen(GameEvent& event, engine::Component& target, const std::string& method,
                engine::GameObject* parent = nullptr) {
        engine::GameObject& object = parent != nullptr ? MakeTemplateChild(*parent, "Hears" + method)
                                                       : engine::GameObject::Create("Hears" + method);
        object.SetActive(false);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(target, method);
        object.SetActive(true);
    }

    [[nodiscard]] const std::vector<std::string>& Heard() const { return eventLog_->heard; }
    [[nodiscard]] long HeardCount(std::string_view event) const {
        return std::count(eventLog_->heard.begin(), eventLog_->heard.end(), event);
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
    LevelTestEventLog* eventLog_ = nullptr;
};

}  // namespace vexmoor::testsupport
