#include "levelobjects/Flythrough.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

using engine::Input;
using engine::KeyCode;

VEX_REGISTER(Flythrough) {
    type.Field("mycamera", &Flythrough::mycamera)
        .Field("sun", &Flythrough::sun)
        .Field("sunX", &Flythrough::sunX)
        .Field("sunY", &Flythrough::sunY)
        .Field("sunZ", &Flythrough::sunZ)
        .Field("defaultFov", &Flythrough::defaultFov)
        .Field("baseSpeed", &Flythrough::baseSpeed)
        .Field("runSpeed", &Flythrough::runSpeed)
        .Field("dashSpeed", &Flythrough::dashSpeed);
}

void Flythrough::Start() {
    // Without its camera or its sun the rig would fail on every key that needs them: said once,
    // and the rig stays where it is.
    if (!PieceReferences::Require(*this, {{"mycamera", mycamera.IsSet()}, {"sun", sun.IsSet()}})) return;
    mycamera->fieldOfView = defaultFov;
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    engine::Cursor::SetVisible(false);
}

void Flythrough::Update() {
    TurnSun();
    Zoom();
    Fly();
}

void Flythrough::TurnSun() {
    // The sun is only needed while one of its keys is down.
    const auto turn = [this](engine::Vector3 worldDegrees) { sun->GetTransform().Rotate(worldDegrees, false); };
    if (Input::GetKey(KeyCode::E)) turn({0.0f, SUN_STEP, 0.0f});
    if (Input::GetKey(KeyCode::Q)) turn({0.0f, -SUN_STEP, 0.0f});
    if (Input::GetKey(KeyCode::X)) turn({SUN_STEP, 0.0f, 0.0f});
    if (Input::GetKey(KeyCode::Z)) turn({-SUN_STEP, 0.0f, 0.0f});
    if (Input::GetKeyDown(KeyCode::T)) sun->GetTransform().SetEulerAngles({sunX, sunY, sunZ});
}

void Flythrough::Zoom() {
    if (Input::GetKey(KeyCode::V)) mycamera->fieldOfView -= FOV_STEP;
    if (Input::GetKey(KeyCode::B)) mycamera->fieldOfView += FOV_STEP;
    if (Input::GetKeyDown(KeyCode::N)) mycamera->fieldOfView = defaultFov;
}

void Flythrough::Fly() {
    if (Input::GetKey(KeyCode::LeftShift)) {
        moveSpeed = runSpeed;
    } else if (Input::GetKey(KeyCode::LeftAlt)) {
        moveSpeed = dashSpeed;
    } else {
        moveSpeed = baseSpeed;
    }
    engine::Transform& rig = GetTransform();
    if (Input::GetKey(KeyCode::Space)) rig.Translate(rig.Up() * (moveSpeed * RISE_FACTOR));
    if (Input::GetKey(KeyCode::LeftControl)) rig.Translate(rig.Up() * (-moveSpeed * SINK_FACTOR));

    const float forward = Input::GetAxis(Input::VERTICAL);
    const float sideways = Input::GetAxis(Input::HORIZONTAL);
    // Diagonal flight would otherwise cover more ground per frame than straight flight.
    const float step = (forward != 0.0f && sideways != 0.0f) ? moveSpeed / DIAGONAL_DIVISOR : moveSpeed;
    rig.Translate(rig.Forward() * (step * forward));
    rig.Translate(rig.Right() * (step * sideways));
}

}  // namespace vexmoor
