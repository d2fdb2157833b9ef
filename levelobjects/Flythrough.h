#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A free-flying preview rig on the keyboard, for looking round a level: the "Vertical" and
// "Horizontal" axes fly it along its own forward and right axes, space and left control lift and
// sink it, left shift and left alt make the steps longer. "e"/"q" and "x"/"z" turn the sun about the
// world vertical and x axes, "t" puts the sun back; "v"/"b" narrow and widen the view, "n" resets it.
// Steps are per frame, not per second: the rig is a tool, not part of a run.
class Flythrough : public engine::Component {
public:
    static constexpr float SUN_STEP = 0.1f;      // degrees per frame
    static constexpr float FOV_STEP = 0.3f;      // degrees per frame
    static constexpr float RISE_FACTOR = 0.07f;  // of the step, per frame with space
    static constexpr float SINK_FACTOR = 0.06f;  // of the step, per frame with left control
    static constexpr float DIAGONAL_DIVISOR = 1.5f;

    void Start() override;
    void Update() override;

    // --- designer-set
    engine::Ref<engine::Camera> mycamera;         // whose field of view the keys change
    engine::Ref<engine::GameObject> sun;          // the light the keys turn
    float sunX = 0.0f, sunY = 0.0f, sunZ = 0.0f;  // degrees: the sun's world angles after "t"
    float defaultFov = 60.0f;                     // degrees: at start and after "n"
    float baseSpeed = 0.07f;                      // metres per frame
    float runSpeed = 0.3f;                        // metres per frame, with left shift
    float dashSpeed = 2.0f;                       // metres per frame, with left alt

    // --- every frame
    float moveSpeed = 0.07f;  // the step chosen this frame, metres

private:
    void TurnSun();
    void Zoom();
    void Fly();
};

}  // namespace vexmoor
