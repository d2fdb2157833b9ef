// Shared set-up of the water and sea tests: the real templates of tools/content/water.py (see
// PieceTestSupport.h) spawned into the hazards' small level run (the real run manager and the HUD's
// health indicator), with stand-in bodies falling into the water: a barrel (100 kg, tagged "barrel"), a
// rider's bone (tagged "Skeleton") and loose things of any mass and tag.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameEvent.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/SpawnLocation.h"
#include "support/HazardTestSupport.h"

namespace vexmoor::testsupport::water {

using engine::GameObject;
using engine::Vector3;

inline constexpr float STEP = PIECE_STEP;  // seconds per test frame
inline constexpr float BARREL_MASS = 100.0f;

inline int Frames(float seconds) {
    return PieceFrames(seconds);
}

class WaterTest : public hazards::HazardTest {
protected:
    WaterTest() : HazardTest("Water") {}

    // The hazards' small level run (see HazardTest::Run), by default with nobody riding (the
    // stand-ins below play the player's parts) and the spawn point far from the water.
    MyGameManager& Run(Vector3 spawnAt = {-200, 0.5f, 0}, bool player = false) {
        return HazardTest::Run(spawnAt, player);
    }

    [[nodiscard]] GameStatus Status() const { return manager->getGameStatus(); }

    // A ball of `mass` kg and 0.5 m radius at `at`, tagged `tag`, held to the course plane.
    static engine::Rigidbody& Ball(Vector3 at, float mass, const std::string& tag = "Untagged",
                                   const std::string& name = "Ball") {
        GameObject& ball = GameObject::Create(name);
        ball.SetTag(tag);
        ball.GetTransform().SetPosition(at);
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        body.SetConstraints(engine::FREEZE_POSITION_Z);
        return body;
    }

    static engine::Rigidbody& BarrelStandIn(Vector3 at) {
        return Ball(at, BARREL_MASS, std::string(Helpers::BARREL_TAG), "Barrel");
    }

    // Runs frames until `done` holds; false after `maxFrames` without.
    template <class F>
    bool StepUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace vexmoor::testsupport::water
