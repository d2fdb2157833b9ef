#include "levelobjects/ParkingGateSOund.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {
constexpr float COUNTER_WRAP = 100.0f;  // keeps the float counter exact
}  // namespace

VEX_REGISTER(ParkingGateSOund) {
    type.Field("transform", &ParkingGateSOund::transform).Field("As", &ParkingGateSOund::As);
}

void ParkingGateSOund::Update() {
    transformRot = transform->GetTransform().EulerAngles();
    frameCounter += 1.0f;
    if (frameCounter >= COUNTER_WRAP) frameCounter = 0.0f;
    if (std::fmod(frameCounter, 2.0f) != 0.0f) return;
    if (std::abs(transformRot.Magnitude() - lastTransfromRot.Magnitude()) > MIN_CHANGE) {
        if (!As->IsPlaying() && transformRot.z > 0.0f && transformRot.z < REST_DEGREES) As->Play();
    } else {
        As->Stop();
    }
    lastTransfromRot = transformRot;
}

}  // namespace vexmoor
