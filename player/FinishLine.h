#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace vexmoor {

class MyGameManager;

// The finish line, on a trigger volume at the end of the level. The first time the barrel enters
// it, it asks the run manager to finish the level; when the manager accepts (the run was not
// already lost) it starts the celebration and, half a second of real time later (the game itself
// is frozen by then), the finish sound. It fires once per level copy, even when the manager refuses.
class FinishLine : public engine::Component {
public:
    // Seconds of real time between reaching the line and the finish sound.
    static constexpr float FINISH_SOUND_DELAY = 0.5f;

    FinishLine() = default;
    // A copy (a backup of the level, or any spawn) starts unreached whatever the original's state.
    FinishLine(const FinishLine& other);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scheduled-call target: plays the finish sound.
    void FinishSoundPlay();

    // --- designer-set
    engine::Ref<engine::GameObject> Animations;  // the celebration effects, inactive until the finish
    engine::Ref<engine::AudioSource> FinishSound;

    // --- on creation
    engine::Ref<MyGameManager> gameManager;  // none when the scene has no run manager

    // --- set by code
    bool _IsTriggered = false;  // the barrel has reached the line in this level copy

private:
    engine::Coroutine FinishSoundAfterDelay();
};

}  // namespace vexmoor
