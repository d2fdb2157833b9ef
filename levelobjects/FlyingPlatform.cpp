#include "levelobjects/FlyingPlatform.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {

constexpr float AXIS_TOLERANCE = 0.1f;  // m: a leg changes height or x when they differ by more
constexpr int MOVE_UP_DOWN = engine::FREEZE_ROTATION | engine::FREEZE_POSITION_X | engine::FREEZE_POSITION_Z;
constexpr int MOVE_ALONG = engine::FREEZE_ROTATION | engine::FREEZE_POSITION_Y | engine::FREEZE_POSITION_Z;

engine::Vector3 WaypointAt(const std::vector<engine::Ref<engine::GameObject>>& positions, int index) {
    return positions[static_cast<std::size_t>(index)]->GetTransform().Position();
}

}  // namespace

VEX_REGISTER(FlyingPlatform) {
    type.Field("positions", &FlyingPlatform::positions)
        .Field("VerticalVelocity", &FlyingPlatform::VerticalVelocity)
        .Field("HorizontalVelocity", &FlyingPlatform::HorizontalVelocity)
        .Field("WaitToGoDown", &FlyingPlatform::WaitToGoDown);
}

void FlyingPlatform::Start() {
    Rb = GetComponent<engine::Rigidbody>();
    if (!Rb) {
        engine::Log::Error("LEVEL", "FlyingPlatform '" + Name() + "' has no Rigidbody of its own; it does not fly");
        return;
    }
    Rb->SetConstraints(engine::FREEZE_ALL);
    if (positions.size() < 2) {
        engine::Log::Error("LEVEL", "FlyingPlatform '" + Name() + "' has " + std::to_string(positions.size()) +
                                        " waypoints, needs 2 or more; it stays where it is");
        return;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i]) continue;
        engine::Log::Error("LEVEL", "FlyingPlatform '" + Name() + "': waypoint " + std::to_string(i) +
                                        " is not set; it stays where it is");
        return;
    }
    // A leg that changes both height and x runs along x only and ends short of its waypoint, where
    // the platform then stays: worth saying while the level is made.
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const engine::Vector3 a = WaypointAt(positions, static_cast<int>(i));
        const engine::Vector3 b = WaypointAt(positions, static_cast<int>(i + 1));
        if (std::abs(a.y - b.y) > AXIS_TOLERANCE && std::abs(a.x - b.x) > AXIS_TOLERANCE)
            engine::Log::Warning("LEVEL", "FlyingPlatform '" + Name() + "': waypoints " + std::to_string(i) + " and " +
                                              std::to_string(i + 1) +
                                              " differ in both height and x; that leg runs along x only");
    }
    ready_ = true;
}

void FlyingPlatform::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (IsRunningCouroutine || !ready_) return;
    IsRunningCouroutine = true;
    StartCoroutine(GoUp());
}

engine::Coroutine FlyingPlatform::GoUp() {
    // Each turn of the loop is one leg: pause, travel, arrive.
    for (;;) {
        co_await engine::WaitForSeconds(WaitToGoDown);
        const engine::Vector3 start = Rb->Position();
        engine::Vector3 target = WaypointAt(positions, currentPoint);
        if (std::abs(start.y - target.y) > AXIS_TOLERANCE) {
            Rb->SetConstraints(MOVE_UP_DOWN);
            Velocity = VerticalVelocity;
        }
        if (std::abs(start.x - target.x) > AXIS_TOLERANCE) {
            Rb->SetConstraints(MOVE_ALONG);
            Velocity = HorizontalVelocity;
        }
        while (engine::Vector3::Distance(Rb->Position(), target) > MaxDistanceAllowed) {
            Rb->SetVelocity((target - Rb->Position()).Normalized() * Velocity);
            co_await engine::WaitForNextFrame{};
            target = WaypointAt(positions, currentPoint);
        }
        engine::Log::Info("LEVEL", "Point " + std::to_string(currentPoint) + "  Reached");
        const int last = static_cast<int>(positions.size()) - 1;
        if (currentPoint == 0 || currentPoint == last) GoForward = !GoForward;
        currentPoint += GoForward ? 1 : -1;
        Rb->SetConstraints(engine::FREEZE_ALL);
    }
}

}  // namespace vexmoor
