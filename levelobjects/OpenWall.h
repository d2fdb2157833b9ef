#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
}

namespace vexmoor {

// A pressure plate that sinks a spiked wall: while the barrel stands on the plate (this object)
// the plate is pressed down and the wall sinks towards one unit below its rest height; when the
// barrel leaves, the wall stops where it is and, half a second later, rises back with the plate.
// The mechanism sound starts shortly after the barrel arrives and stops half a second after
// anything leaves, so that a barrel rolling off and back at once keeps it going.
//
// The paces are per unit of travel still to go: from half sunk the wall rises in half the time
// it takes from fully sunk.
class OpenWall : public engine::Component {
public:
    static constexpr float PLATE_DOWN = -0.042f;  // local height of the pressed plate
    static constexpr float PLATE_SECONDS = 0.2f;  // the plate's travel either way
    static constexpr float WALL_SUNK = -1.0f;     // local height of the sunk wall
    static constexpr float SOUND_START_DELAY = 0.1f;
    static constexpr float SOUND_STOP_DELAY = 0.5f;
    static constexpr float CLOSE_DELAY = 0.5f;  // seconds the wall waits before rising

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // Scheduled-call targets.
    void OpenThisWall();
    void CloseWall();
    void StartSound();
    void StopSound();

    // --- designer-set
    engine::Ref<engine::GameObject> SharpWall;  // the spiked wall that sinks
    engine::Ref<engine::AudioSource> As;        // the mechanism sound
    float TimeToOpen = 1.5f;                    // seconds per unit of sinking
    float TimeToClose = 0.8f;                   // seconds per unit of rising

    bool openGate = false;  // the barrel holds the plate down

private:
    bool ready_ = false;
};

}  // namespace vexmoor
