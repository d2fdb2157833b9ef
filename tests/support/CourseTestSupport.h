// Shared set-up of the spawn point, checkpoint, finish line and checkpoint text tests, in a level
// run: a level template with one of each is spawned by the real run manager, the player's barrel
// (a kinematic body tagged "barrel") is moved into their trigger volumes by the physics world, and
// the HUD's checkpoint text listens to the checkpoint-passed event.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "player/CheckPoint.h"
#include "player/CheckPointText.h"
#include "player/FinishLine.h"
#include "player/SpawnLocation.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::testsupport::course {

// Counts the raises of the event its listener answers.
class CheckpointTestEventCounter : public engine::Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

inline constexpr int FRAMES_PER_SECOND = 60;  // the headless engine's virtual frame

inline ::testing::AssertionResult HasColor(const engine::Material& material, engine::Color32 expected) {
    const auto actual = static_cast<engine::Color32>(material.color);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << ") instead of ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
}

inline const engine::Color32 RED{255, 0, 0, 255};
inline const engine::Color32 GREEN{0, 200, 0, 255};

// The level template is placed away from the origin so that world and local positions differ.
inline const engine::Vector3 LEVEL_ORIGIN{5, 0, 0};
inline const engine::Vector3 SPAWN_POINT{7, 1, 0};  // world
inline const engine::Vector3 CHECKPOINT{15, 1, 0};  // world; its trigger spans 1 m x 3 m x 3 m around it
inline const engine::Vector3 FINISH{25, 1, 0};      // world; same volume
inline const engine::Vector3 FAR_AWAY{0, 20, 0};    // clear of every trigger
// Inside the checkpoint's volume, but not at its position.
inline const engine::Vector3 IN_CHECKPOINT = CHECKPOINT + engine::Vector3{0.3f, -0.6f, 0.4f};
inline const engine::Vector3 IN_FINISH = FINISH + engine::Vector3{-0.3f, 0.5f, 0};

class CourseTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
        CheckpointPassed = &Asset<GameEvent>("Events/CheckpointPassed");
    }

    void TearDown() override {
        // Every callback ran through: a missing reference would have been caught and reported.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        LevelTest::TearDown();
    }

    // --- the level template: spawn point, checkpoint, finish line (with its celebration)

    engine::GameObject& MakeLevelTemplate() {
        material = &NewAsset<engine::Material>("Test/Materials/Checkpoint");
        material->color = engine::Color::White();  // as authored; the checkpoint paints it

        engine::GameObject& level = MakeTemplate("Level");
        level.GetTransform().SetPosition(LEVEL_ORIGIN);

        engine::GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();

        engine::GameObject& checkpoint = MakeTemplateChild(level, "Checkpoint");
        checkpoint.GetTransform().SetPosition(CHECKPOINT);
        TriggerBox(checkpoint);
        auto& passSound = checkpoint.AddComponent<engine::AudioSource>();
        passSound.clip = &NewClip("Checkpoint", 1.0f);
        auto& pass = checkpoint.AddComponent<CheckPoint>();
        pass.CheckpointMaterial = material;
        pass.Sound = &passSound;
        pass.CheckpointPassed = CheckpointPassed;

        engine::GameObject& finish = MakeTemplateChild(level, "Finish");
        finish.GetTransform().SetPosition(FINISH);
        TriggerBox(finish);
        auto& finishSound = finish.AddComponent<engine::AudioSource>();
        finishSound.clip = &NewClip("Finish", 3.0f);
        engine::GameObject& celebration = MakeTemplateChild(finish, "Celebration");
        celebration.SetActive(false);
        auto& line = finish.AddComponent<FinishLine>();
        line.Animations = &celebration;
        line.FinishSound = &finishSound;
        return level;
    }

    static void TriggerBox(engine::GameObject& object) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize({1, 3, 3});
        box.SetTrigger(true);
    }

    // A stand-in player: just its barrel.
    engine::GameObject& MakePlayerTemplate() {
        engine::GameObject& player = MakeTemplate("Player");
        MakeMover(MakeTemplateChild(player, "Barrel"), std::string(Helpers::BARREL_TAG));
        return player;
    }

    // A kinematic body with a solid box, moved only by the test.
    static engine::Rigidbody& MakeMover(engine::GameObject& object, const std::string& tag) {
        object.SetTag(tag);
        object.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        return body;
    }

    // A data asset made in code and registered under `path`.
    template <class T>
    T& NewAsset(const std::string& path) {
        Assets().Add(path, std::make_unique<T>());
        return *Assets().Load<T>(path);
    }
    engine::AudioClip& NewClip(const std::string& name, float seconds) {
        auto& clip = NewAsset<engine::AudioClip>("Test/Clips/" + name);
        clip.length = seconds;
        return clip;
    }

    // --- the HUD: the checkpoint text answering the checkpoint-passed event, and event counters

    CheckPointText& MakeCheckpointText() {
        engine::GameObject& hud = engine::GameObject::Create("CheckpointText");
        auto& text = hud.AddComponent<engine::Text>();
        text.SetEnabled(false);
        auto& flash = hud.AddComponent<CheckPointText>();
        flash.text = &text;
        return flash;
    }

    template <class Target>
    static void Listen(GameEvent& event, Target& target, const std::string& method) {
        engine::GameObject& object = engine::GameObject::Create("Listener");
        object.SetActive(false);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(target, method);
        object.SetActive(true);
    }

    CheckpointTestEventCounter& Counter(GameEvent& event) {
        auto& counter = engine::GameObject::Create("Counter").AddComponent<CheckpointTestEventCounter>();
        Listen(event, counter, "Heard");
        return counter;
    }

    // --- the run: the manager spawns the level, and the player at the spawn point on the first frame

    MyGameManager& StartRun() {
        engine::GameObject& level = MakeLevelTemplate();
        engine::GameObject& player = MakePlayerTemplate();
        text = &MakeCheckpointText();
        Listen(*CheckpointPassed, *text, "ShowCheckpointText");
        checkpointRaises = &Counter(*CheckpointPassed);
        finishRaises = &Counter(Asset<GameEvent>("Events/LevelFinished"));
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr) << "no player spawned";
        manager.SetGameRunning();
        return manager;
    }

    static CheckPoint& LiveCheckpoint(const MyGameManager& manager) {
        return *manager.GetCurrentLevel()->GetComponentInChildren<CheckPoint>();
    }
    static FinishLine& LiveFinish(const MyGameManager& manager) {
        return *manager.GetCurrentLevel()->GetComponentInChildren<FinishLine>();
    }
    static engine::Rigidbody& Barrel(const MyGameManager& manager) {
        return *manager.currentPlayer->GetTransform().Find("Barrel")->Owner().GetComponent<engine::Rigidbody>();
    }

    // Moves the body to `position` and runs frames until the physics world has stepped it there
    // (at most 3 frames) or until `arrived` holds after a frame. Returns the frames run.
    template <class Condition>
    int MoveUntil(engine::Rigidbody& body, engine::Vector3 position, Condition arrived) {
        body.MovePosition(position);
        for (int frame = 1; frame <= 3; ++frame) {
            engine_->RunFrame();
            if (arrived()) return frame;
        }
        return 3;
    }
    void Move(engine::Rigidbody& body, engine::Vector3 position) {
        MoveUntil(body, position, [] { return false; });
    }

    engine::LogCapture log;
    GameEvent* CheckpointPassed = nullptr;
    engine::Material* material = nullptr;
    CheckPointText* text = nullptr;
    CheckpointTestEventCounter* checkpointRaises = nullptr;
    CheckpointTestEventCounter* finishRaises = nullptr;
};

// --- who may pass the checkpoint and the finish: only the barrel's own collider, by exact tag

struct EntrantCase {
    std::string name;
    std::string tag;
    bool counts;
};
inline void PrintTo(const EntrantCase& c, std::ostream* os) {
    *os << c.name;
}
inline const std::vector<EntrantCase> ENTRANTS = {
    EntrantCase{"Barrel", "barrel", true}, EntrantCase{"RiderBone", "Skeleton", false},
    EntrantCase{"CapitalisedBarrel", "Barrel", false}, EntrantCase{"Untagged", "Untagged", false}};

}  // namespace vexmoor::testsupport::course
