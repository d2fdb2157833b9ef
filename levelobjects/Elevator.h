#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A lift: `Pad` (a kinematic body, a child of this object) rises from local height 0 to
// DistanceUp over TimeUp seconds, waits 0.5 s, comes down over TimeUp seconds, waits 0.5 s, and so
// on from the first frame for ever, at an even speed. The pad is moved through the physics
// (MovePosition), so what stands on it is carried. The motor sound `As` plays while the pad's
// world height changes.
class Elevator : public engine::Component {
public:
    static constexpr float STOP_SECONDS = 0.5f;  // the pause at each end

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The rise: starts the move to DistanceUp and schedules GoDownAgain.
    void GoUp();
    // The descent: starts the move to local height 0 and schedules GoUp.
    void GoDownAgain();

    // --- designer-set
    engine::Ref<engine::GameObject> Pad;  // the platform; a kinematic Rigidbody moves it physically
    float DistanceUp = 0.0f;              // m, the top stop's local height
    float TimeUp = 0.0f;                  // s, each rise and each descent
    engine::Ref<engine::AudioSource> As;  // the motor

    float lastY = 0.0f;     // the pad's world height as last seen moving (0 before the first frame)
    float currentY = 0.0f;  // the pad's world height this frame

private:
    void MoveTo(float localHeight);
    void Place(float localHeight);

    // The current move, advanced by the physics steps.
    bool moving_ = false;
    float from_ = 0.0f;  // local heights
    float to_ = 0.0f;
    float elapsed_ = 0.0f;  // seconds of game time into the move
    // Physics steps run so far, and as many as the last sound check saw: the pad only moves in a
    // step, so a frame without one tells nothing about the motor.
    long steps_ = 0;
    long stepsHeard_ = -1;
};

}  // namespace vexmoor
