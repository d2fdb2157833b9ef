#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
}

namespace vexmoor {

// A spiked wall on a timer: from its first frame it sinks one unit below its rest height and
// rises back, each way taking `Speed` seconds, without a pause, for as long as the level lasts.
// The mechanism sound starts again with every move.
class OpenWallAuto : public engine::Component {
public:
    static constexpr float WALL_SUNK = -1.0f;  // local height of the sunk wall

    void Start() override;

    // Scheduled-call targets: one move each, which schedules the other.
    void OpenThisWall();
    void CloseThisWall();

    // --- designer-set
    engine::Ref<engine::GameObject> SharpWall;  // the spiked wall
    float Speed = 1.0f;                         // seconds per sink or rise, > 0
    engine::Ref<engine::AudioSource> As;        // restarted at each move

private:
    void RestartSound();
};

}  // namespace vexmoor
