// Shared set-up of the barrel and steering tests, in a level run: the real run manager spawns a
// player template built here (a barrel body with its script, a rider body and the movement script,
// wired to the real event and variable assets) and the physics world steps them. Frames of
// exactly one physics step (0.02 s) make the changes per step readable.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/FloatVariable.h"
#include "core/GameEvent.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "player/BarrelScript.h"
#include "player/PlayerMovementScript.h"
#include "player/SpawnLocation.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::testsupport::barrel {

inline constexpr float STEP = 0.02f;
inline constexpr int BARREL_ACCELERATION = 20;
inline constexpr int BARREL_MAX_SPEED = 10;  // rad/s
inline constexpr float NO_SPIN = 1e-5f;      // rad/s: what a spin limit of 0 lets through

inline const engine::Vector3 SPAWN_POINT{4, 3, 0};  // world; the player's root is placed here
inline const engine::Vector3 RIDER_ON_TOP{0, 1.2f, 0};
inline const engine::Vector3 RIDER_HANGING{0, -1.2f, 0};

// A rotation about the rider's x axis whose quaternion has x component `q` (the rider's lean).
inline engine::Quaternion Lean(float q) {
    return engine::Quaternion::AngleAxis(2.0f * std::asin(q) * 180.0f / 3.14159265f, engine::Vector3::Right());
}

// What a player template is made of, per test.
struct PlayerSetup {
    bool movement = true;  // the movement script, answering the start event
    engine::Vector3 riderAt = RIDER_ON_TOP;
    engine::Quaternion riderRotation;
    bool riderKinematic = true;         // held in its pose (the lean stays what the test set)
    bool riderGravity = false;          // as authored; the start switches it on
    engine::Quaternion barrelRotation;  // the barrel's own axes
    bool barrelGravity = false;
    float barrelMass = 7.0f;
    // The rider hangs on a hinge of the barrel; without gravity of its own the barrel is pulled
    // down slowly by the rider's weight, which loads the joint.
    bool hinge = false;
    float breakForce = engine::HingeJoint::INFINITE_STRENGTH;
};

class BarrelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
    }

    void TearDown() override {
        if (expectCallbacksToSucceed) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        }
        LevelTest::TearDown();
    }

    GameEvent& Event(const std::string& name) { return Asset<GameEvent>("Events/" + name); }
    FloatVariable& Variable(const std::string& name) { return Asset<FloatVariable>("Variables/" + name); }

    // The level: its spawn point, and a floor 2.5 m below the barrel's spawn height.
    engine::GameObject& MakeLevelTemplate() {
        engine::GameObject& level = MakeTemplate("Level");
        engine::GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
        engine::GameObject& floor = MakeTemplateChild(level, "Floor");
        floor.GetTransform().SetPosition(SPAWN_POINT + engine::Vector3{0, -3.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 10});
        return level;
    }

    engine::GameObject& MakePlayerTemplate(const PlayerSetup& setup) {
        engine::GameObject& player = MakeTemplate("Player");

        engine::GameObject& rider = MakeTemplateChild(player, std::string(Helpers::ANIMATED_MODEL));
        rider.SetTag(std::string(Helpers::SKELETON_TAG));
        rider.GetTransform().SetLocalPosition(setup.riderAt);
        rider.GetTransform().SetLocalRotation(setup.riderRotation);
        rider.AddComponent<engine::BoxCollider>().SetSize({0.4f, 1.0f, 0.4f});
        auto& riderBody = rider.AddComponent<engine::Rigidbody>();
        riderBody.SetIsKinematic(setup.riderKinematic);
        riderBody.SetUseGravity(setup.riderGravity);

        engine::GameObject& barrel = MakeTemplateChild(player, "Barrel");
        barrel.SetTag(std::string(Helpers::BARREL_TAG));
        barrel.GetTransform().SetLocalRotation(setup.barrelRotation);
        auto& hull = barrel.AddComponent<engine::SphereCollider>();
        hull.SetRadius(0.5f);
        hull.SetCenter({0, 0.1f, 0});  // off-centre: the barrel must still turn about its own origin
        auto& barrelBody = barrel.AddComponent<engine::Rigidbody>();
        barrelBody.SetMass(setup.barrelMass);
        barrelBody.SetUseGravity(setup.barrelGravity);
        barrelBody.SetAngularDrag(0.0f);  // so that a step's spin change is the torque's alone
        if (setup.hinge) {
            auto& hinge = barrel.AddComponent<engine::HingeJoint>();
            hinge.SetConnectedBody(&riderBody);
            hinge.SetAxis(engine::Vector3::Forward());
            hinge.SetBreakForce(setup.breakForce);
        }
        auto& hitSource = barrel.AddComponent<engine::AudioSource>();
        auto& script = barrel.AddComponent<BarrelScript>();
        script.BarrelHitAS = &hitSource;
        script.BarrelHitClip = &Clip("BarrelHit", 2.0f);
        Listen(Event("GameLost"), script, "GameLost", &player);

        if (setup.movement) {
            auto& movement = player.AddComponent<PlayerMovementScript>();
            movement.Skeleton = &rider;
            movement.barrelObject = &barrel;
            movement.BarrelMaxSpeed = BARREL_MAX_SPEED;
            movement.BarrelAcceleration = BARREL_ACCELERATION;
            movement.BarrelSpeed = &Variable("BarrelSpeed");
            movement.BarrelAngularSpeed = &Variable("BarrelAngularSpeed");
            Listen(Event("GameStart"), movement, "GameRunning", &player);
        }
        return player;
    }

    // The manager spawns the level and, on the first frame, the player.
    MyGameManager& SpawnPlayer(const PlayerSetup& setup) {
        engine::GameObject& level = MakeLevelTemplate();
        engine::GameObject& player = MakePlayerTemplate(setup);
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        Listen(Event("GameStart"), manager, "SetGameRunning");
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr) << "no player spawned";
        return manager;
    }

    void StartRun() { Event("GameStart").Raise(); }

    static engine::GameObject& Part(const MyGameManager& manager, const std::string& name) {
        return manager.currentPlayer->GetTransform().Find(name)->Owner();
    }
    static engine::Rigidbody& BarrelBody(const MyGameManager& manager) {
        return *Part(manager, "Barrel").GetComponent<engine::Rigidbody>();
    }
    static engine::Rigidbody& RiderBody(const MyGameManager& manager) {
        return *Part(manager, std::string(Helpers::ANIMATED_MODEL)).GetComponent<engine::Rigidbody>();
    }
    static BarrelScript& Barrel(const MyGameManager& manager) {
        return *Part(manager, "Barrel").GetComponent<BarrelScript>();
    }
    static PlayerMovementScript& Movement(const MyGameManager& manager) {
        return *manager.currentPlayer->GetComponent<PlayerMovementScript>();
    }

    engine::LogCapture log;
    bool expectCallbacksToSucceed = true;
};

}  // namespace vexmoor::testsupport::barrel
