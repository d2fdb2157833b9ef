#include "ui/RotateSkeletonCharacter.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(RotateSkeletonCharacter) {
    type.Field("Stand", &RotateSkeletonCharacter::Stand)
        .Field("rotateSpeed", &RotateSkeletonCharacter::rotateSpeed)
        .Method("PointerDown", &RotateSkeletonCharacter::PointerDown)
        .Method("PointerUp", &RotateSkeletonCharacter::PointerUp);
}

void RotateSkeletonCharacter::LateUpdate() {
    const engine::Vector3 pivot = Stand->GetTransform().Position();
    const float frameTime = engine::Time::DeltaTime();
    if (engine::Input::TouchCount() == 0 || !IsSkeletonCharacterPressed) {
        GetTransform().RotateAround(pivot, engine::Vector3::Up(), frameTime * static_cast<float>(rotateSpeed));
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        _startingPosition = touch.position.x;
    } else if (touch.phase == engine::TouchPhase::Moved) {
        const float current = touch.position.x;
        const float degrees = std::abs(_startingPosition - current) * DRAG_DEGREES_PER_PIXEL_SECOND * frameTime;
        // Dragged left turns about up, dragged right about down.
        const engine::Vector3 axis = _startingPosition > current ? engine::Vector3::Up() : engine::Vector3::Down();
        GetTransform().RotateAround(pivot, axis, degrees);
        _startingPosition = current;
    }
}

void RotateSkeletonCharacter::PointerDown() {
    IsSkeletonCharacterPressed = true;
}

void RotateSkeletonCharacter::PointerUp() {
    IsSkeletonCharacterPressed = false;
}

void RotateSkeletonCharacter::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    PointerDown();
}

void RotateSkeletonCharacter::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    PointerUp();
}

}  // namespace vexmoor
