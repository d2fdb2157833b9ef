// Shared set-up of the hazard tests: the real templates of tools/content/hazards.py (see
// PieceTestSupport.h) spawned into a small level run (the real run manager, the HUD's health
// indicator, a road tagged "Road"), with the real player template when a test needs the rider to
// be hurt through the contact rule.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/GameEvent.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/SpawnLocation.h"
#include "src/debug/LogCapture.h"
#include "support/PieceTestSupport.h"

namespace vexmoor::testsupport::hazards {

using engine::GameObject;
using engine::Vector3;

inline constexpr float STEP = PIECE_STEP;  // seconds per test frame
inline constexpr float COURSE_DEPTH = 4.0f;

// Frames of STEP that make up `seconds`.
inline int Frames(float seconds) {
    return PieceFrames(seconds);
}

class HazardTest : public PieceTest {
protected:
    HazardTest() : PieceTest("Hazards") {}
    // Another family's pieces in the same small level run.
    explicit HazardTest(std::string family) : PieceTest(std::move(family)) {}

    void SetUp() override {
        PieceTest::SetUp();
        ChooseFirstTheme();
    }

    // A static slab of road (tagged "Road") whose top runs from fromX to toX at height y.
    static GameObject& Road(float fromX, float toX, float y = 0.0f, const std::string& name = "Road") {
        GameObject& road = GameObject::Create(name);
        road.SetTag(std::string(Helpers::ROAD_TAG));
        road.GetTransform().SetPosition({(fromX + toX) / 2.0f, y - 0.5f, 0.0f});
        road.AddComponent<engine::BoxCollider>().SetSize({toX - fromX, 1.0f, COURSE_DEPTH + 2.0f});
        return road;
    }

    // A stand-in barrel: a dynamic ball 1 m across of 7 kg, tagged `tag` ("barrel" is the barrel).
    static engine::Rigidbody& TestBarrel(Vector3 at, const std::string& tag = std::string(Helpers::BARREL_TAG)) {
        GameObject& ball = GameObject::Create("TestBarrel");
        ball.SetTag(tag);
        ball.GetTransform().SetPosition(at);
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& rigidbody = ball.AddComponent<engine::Rigidbody>();
        rigidbody.SetMass(7.0f);
        rigidbody.SetConstraints(engine::FREEZE_POSITION_Z);
        return rigidbody;
    }

    // The run manager in GameRunning, with a level of only a spawn point at `spawnAt` (the
    // barrel's centre). With `player` the real player template is spawned there on the first
    // frame and the start event is raised as the HUD raises it; without, nobody rides.
    MyGameManager& Run(Vector3 spawnAt, bool player) {
        GameObject& level = MakeTemplate("Level");
        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(spawnAt);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();
        GameObject* playerTemplate = player ? Assets().LoadTemplate("Templates/Player") : &MakeTemplate("Nobody");
        EXPECT_NE(playerTemplate, nullptr);
        manager = &MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = playerTemplate;
        });
        Step();
        if (player) {
            EXPECT_NE(manager->currentPlayer.Get(), nullptr) << "no player spawned";
            Listen(Asset<GameEvent>("Events/GameStart"), *manager, "SetGameRunning");
            Asset<GameEvent>("Events/GameStart").Raise();
        } else {
            manager->SetGameRunning();
        }
        EXPECT_EQ(manager->getGameStatus(), GameStatus::GameRunning);
        return *manager;
    }

    // Simulated time in frames of one physics step.
    void Seconds(float seconds) { Step(Frames(seconds)); }

    // The rider's damage so far (seconds of hurting contact).
    float Damage() { return CollisionTime().Value; }

    GameObject& Rider() { return Below(*manager->currentPlayer, std::string(Helpers::ANIMATED_MODEL)); }
    GameObject& Barrel() { return Below(*manager->currentPlayer, "Barrel"); }

    MyGameManager* manager = nullptr;
};

}  // namespace vexmoor::testsupport::hazards
