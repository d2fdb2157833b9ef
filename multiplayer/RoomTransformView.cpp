#include "multiplayer/RoomTransformView.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRoomService.h"

namespace vexmoor {

namespace {

constexpr const char* AXES[7] = {"x", "y", "z", "qx", "qy", "qz", "qw"};

std::string PartKey(std::size_t part, int axis) {
    return "p" + std::to_string(part) + AXES[axis];
}

}  // namespace

VEX_REGISTER(RoomTransformView) {
    type.Field("Body", &RoomTransformView::Body)
        .Field("Parts", &RoomTransformView::Parts)
        .Field("SendsPerSecond", &RoomTransformView::SendsPerSecond);
}

engine::GameObject& RoomTransformView::BodyObject() const {
    engine::GameObject* body = Body.Get();
    return body != nullptr ? *body : Owner();
}

void RoomTransformView::LateUpdate() {
    auto* room = dynamic_cast<NetworkRoomService*>(&RoomService::Current());
    if (room == nullptr || !room->IsConnectedAndReady()) return;
    const std::uint32_t view = room->ViewIdOf(Owner());
    if (view == 0) return;  // not numbered by the room yet
    if (room->IsMine(Owner())) {
        if (puppet_) TakeOver();
        Send(view);
    } else {
        Show(view);
    }
}

void RoomTransformView::BecomePuppet() {
    puppet_ = true;
    madeKinematic_.clear();
    auto make = [this](engine::GameObject& object) {
        if (auto* body = object.GetComponent<engine::Rigidbody>()) {
            madeKinematic_.emplace_back(body, body->IsKinematic());
            body->SetIsKinematic(true);
        }
    };
    make(BodyObject());
    for (const auto& part : Parts)
        if (engine::GameObject* object = part.Get()) make(*object);
}

void RoomTransformView::TakeOver() {
    // Carried on at the pace it was last shown moving (the old owner's states are gone with the
    // hand-over), so that a crate pushed by someone else does not stop dead where it was taken.
    const engine::Vector3 velocity = shownVelocity_;
    puppet_ = false;
    lastSent_.reset();
    repeated_ = false;
    shownAt_.reset();
    shownVelocity_ = engine::Vector3::Zero();
    for (auto& [body, wasKinematic] : madeKinematic_) {
        engine::Rigidbody* rigidbody = body.Get();
        if (rigidbody == nullptr) continue;
        rigidbody->SetIsKinematic(wasKinematic);
        if (wasKinematic) continue;
        rigidbody->SetVelocity(velocity);
        rigidbody->SetAngularVelocity(engine::Vector3::Zero());
        rigidbody->WakeUp();
    }
    madeKinematic_.clear();
}

void RoomTransformView::Send(unsigned view) {
    // At most SendsPerSecond on average (the room's per-client message budget is shared by the
    // player and whatever shared objects the client holds), never more than one a frame.
    auto& room = static_cast<NetworkRoomService&>(RoomService::Current());
    const double now = room.Time();
    if (now < nextSend_) return;
    const double interval = 1.0 / std::max(SendsPerSecond, 1.0f);
    nextSend_ = std::max(nextSend_ + interval, now - interval / 2);
    const engine::Transform& body = BodyObject().GetTransform();
    const engine::Vector3 at = body.Position();
    const engine::Quaternion turn = body.Rotation();
    rooms::ViewState state{
        .view = view, .pose = {{at.x, at.y, at.z}, {turn.x, turn.y, turn.z, turn.w}}, .parameters = {}, .time = 0.0};
    const engine::Quaternion undo = engine::Quaternion::Inverse(turn);
    for (std::size_t i = 0; i < Parts.size() && i < MAX_PARTS; ++i) {
        const engine::GameObject* part = Parts[i].Get();
        if (part == nullptr) continue;
        const engine::Vector3 offset = undo * (part->GetTransform().Position() - at);
        const engine::Quaternion relative = undo * part->GetTransform().Rotation();
        const float values[7] = {offset.x, offset.y, offset.z, relative.x, relative.y, relative.z, relative.w};
        for (int axis = 0; axis < 7; ++axis) state.parameters.emplace_back(PartKey(i, axis), values[axis]);
    }
    // At rest, one repeat of the last state and then nothing: the copies hold the last pose, and
    // with two alike they do not carry on past it. A late joiner gets the last one from the room.
    const bool same = lastSent_ && lastSent_->pose.position[0] == state.pose.position[0] &&
                      lastSent_->pose.position[1] == state.pose.position[1] &&
                      lastSent_->pose.position[2] == state.pose.position[2] &&
                      lastSent_->pose.rotation[0] == state.pose.rotation[0] &&
                      lastSent_->pose.rotation[1] == state.pose.rotation[1] &&
                      lastSent_->pose.rotation[2] == state.pose.rotation[2] &&
                      lastSent_->pose.rotation[3] == state.pose.rotation[3] &&
                      lastSent_->parameters == state.parameters;
    if (same && repeated_) return;
    repeated_ = same;
    lastSent_ = state;
    room.SendState(state);
}

void RoomTransformView::Show(unsigned view) {
    auto& room = static_cast<NetworkRoomService&>(RoomService::Current());
    if (!puppet_) BecomePuppet();
    const std::optional<rooms::Pose> pose =
        room.SampleView(view, room.Time() - NetworkRoomService::INTERPOLATION_DELAY);
    if (!pose) return;  // no state from the owner yet: the copy stays where it was spawned
    const engine::Vector3 at{pose->position[0], pose->position[1], pose->position[2]};
    const engine::Quaternion turn{pose->rotation[0], pose->rotation[1], pose->rotation[2], pose->rotation[3]};
    BodyObject().GetTransform().SetPositionAndRotation(at, turn);
    const double shownTime = room.Time();
    if (shownAt_ && shownTime > shownTime_) {
        shownVelocity_ = (at - *shownAt_) * static_cast<float>(1.0 / (shownTime - shownTime_));
    }
    shownAt_ = at;
    shownTime_ = shownTime;
    const std::optional<rooms::ViewState> latest = room.LatestState(view);
    if (!latest) return;
    for (std::size_t i = 0; i < Parts.size() && i < MAX_PARTS; ++i) {
        engine::GameObject* part = Parts[i].Get();
        if (part == nullptr) continue;
        float values[7] = {0, 0, 0, 0, 0, 0, 1};
        int found = 0;
        for (const auto& [name, value] : latest->parameters)
            for (int axis = 0; axis < 7; ++axis)
                if (name == PartKey(i, axis)) {
                    values[axis] = value;
                    ++found;
                }
        if (found != 7) continue;
        const engine::Vector3 offset{values[0], values[1], values[2]};
        const engine::Quaternion relative{values[3], values[4], values[5], values[6]};
        part->GetTransform().SetPositionAndRotation(at + turn * offset, turn * relative);
    }
}

}  // namespace vexmoor
