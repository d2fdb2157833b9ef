// Shared set-up of the level camera tests. The follow camera runs against the real run manager:
// a level template with a spawn point and a stand-in player (a rider named "AnimatedModel" and an
// inactive ragdoll) are spawned by it, and the camera answers the scene's events through
// listeners, as in a level scene. Frames here are one physics step (20 ms) long, so that every
// frame runs exactly one step and the flight can be counted in steps.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/CameraAngle.h"
#include "core/FloatVariable.h"
#include "core/GameEvent.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/AnimatedModelScript.h"
#include "player/SpawnLocation.h"
#include "player/cameraMovement.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"
#include "support/Near.h"

namespace vexmoor::testsupport::camera {

inline const engine::Vector3 SPAWN_POINT{10, 2, 0};
// The rider stands off the player's root, so that the camera's start (spawn + (4, 0, 1.2)) is
// exactly 7 units in front of its place at the default zoom: rider + (4, -1, -10).
inline const engine::Vector3 RIDER_LOCAL{0, 1, 4.2f};
inline const engine::Vector3 OFFSET_XY{4, -1, 0};
inline const engine::Vector3 RAGDOLL_LOCAL{3, 0, 0};  // the ragdoll object's place, never where its bones are
inline const engine::Vector3 RAGDOLL_HIPS_LOCAL{0, 1, 0};

class CameraTest : public LevelTest {
protected:
    void TearDown() override {
        // Every callback ran through: a missing reference would have been caught and reported.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        engine::Screen::ResetToDefault();
        LevelTest::TearDown();
    }

    GameEvent& Event(const std::string& name) { return Asset<GameEvent>("Events/" + name); }
    FloatVariable& BarrelSpeed() { return Asset<FloatVariable>("Variables/BarrelSpeed"); }

    engine::GameObject& MakeLevelTemplate() {
        engine::GameObject& level = MakeTemplate("Level");
        engine::GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
        return level;
    }

    engine::GameObject& MakePlayerTemplate() {
        engine::GameObject& player = MakeTemplate("Player");
        engine::GameObject& rider = MakeTemplateChild(player, std::string(Helpers::ANIMATED_MODEL));
        rider.GetTransform().SetLocalPosition(RIDER_LOCAL);
        // The rider's body floats (no gravity) so that the tests place it where they like.
        rider.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        rider.AddComponent<engine::Animator>();
        rider.AddComponent<AnimatedModelScript>();
        engine::GameObject& ragdoll = MakeTemplateChild(player, "Ragdoll");
        ragdoll.SetTag(std::string(Helpers::RAGDOLL_TAG));
        ragdoll.GetTransform().SetLocalPosition(RAGDOLL_LOCAL);
        // Its root bone carries a body, as the ragdoll's hips do; the bone is what falls.
        engine::GameObject& hips = MakeTemplateChild(ragdoll, "Hips");
        hips.GetTransform().SetLocalPosition(RAGDOLL_HIPS_LOCAL);
        hips.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        ragdoll.SetActive(false);  // switched on by the death
        return player;
    }

    // The level camera, wired to the scene's events like the level scene's.
    cameraMovement& MakeCamera() {
        engine::GameObject& object = engine::GameObject::Create("LevelCamera");
        object.SetActive(false);
        camera = &object.AddComponent<engine::Camera>();
        camera->fieldOfView = 33.0f;  // anything but the camera's own value
        cameraMovement& movement = object.AddComponent<cameraMovement>();
        movement.normalOffset = OFFSET_XY;
        movement.BarrelSpeed.UseConstant = false;
        movement.BarrelSpeed.Variable = &BarrelSpeed();
        object.SetActive(true);
        Listen(Event("GameSpawning"), movement, "OnGameSpawned");
        Listen(Event("GameLost"), movement, "OnGameLost");
        Listen(Event("ZoomChanged"), movement, "ChangeZoomLevel");
        Listen(Event("SkipIntro"), movement, "OnSkipIntroEventRaise");
        return movement;
    }

    // The manager and the camera are made; the first frame spawns level and player.
    void StartRun() {
        engine::GameObject& level = MakeLevelTemplate();
        engine::GameObject& player = MakePlayerTemplate();
        manager = &MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        cam = &MakeCamera();
        Step(1);
        ASSERT_NE(manager->GetAnimatedModel(), nullptr) << "no rider spawned";
    }

    [[nodiscard]] engine::Vector3 CameraPosition() const { return cam->GetTransform().Position(); }
    [[nodiscard]] engine::Vector3 Rider() const { return manager->GetAnimatedModel()->GetTransform().Position(); }
    [[nodiscard]] engine::Vector3 Start() const { return SPAWN_POINT + engine::Vector3{4, 0, 1.2f}; }

    // Runs frames until the camera leaves its start place; the number of frames run, or none.
    std::optional<int> FramesUntilFlightStarts(int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step(1);
            if (!Near(CameraPosition(), Start())) return frame;
        }
        return std::nullopt;
    }

    // Runs the flight to its end and on into GameRunning.
    void FlyInAndStart() {
        for (int frame = 0; frame < 200 && manager->getGameStatus() != GameStatus::CameraAnimated; ++frame) Step(1);
        ASSERT_EQ(manager->getGameStatus(), GameStatus::CameraAnimated);
        manager->SetGameRunning();
    }

    engine::LogCapture log;
    MyGameManager* manager = nullptr;
    cameraMovement* cam = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace vexmoor::testsupport::camera
