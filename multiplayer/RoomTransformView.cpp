#include "multiplayer/RoomTransformView.h"

#include <cstddef>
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

void MakeKinematic(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

}  // namespace

VEX_REGISTER(RoomTransformView) {
    type.Field("Body", &RoomTransformView::Body).Field("Parts", &RoomTransformView::Parts);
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
    if (room->IsMine(Owner()))
        Send(view);
    else
        Show(view);
}

void RoomTransformView::Send(unsigned view) {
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
    static_cast<NetworkRoomService&>(RoomService::Current()).SendState(state);
}

void RoomTransformView::Show(unsigned view) {
    auto& room = static_cast<NetworkRoomService&>(RoomService::Current());
    if (!puppet_) {
        puppet_ = true;
        MakeKinematic(BodyObject());
        for (const auto& part : Parts)
            if (engine::GameObject* object = part.Get()) MakeKinematic(*object);
    }
    const std::optional<rooms::Pose> pose =
        room.SampleView(view, room.Time() - NetworkRoomService::INTERPOLATION_DELAY);
    if (!pose) return;  // no state from the owner yet: the copy stays where it was spawned
    const engine::Vector3 at{pose->position[0], pose->position[1], pose->position[2]};
    const engine::Quaternion turn{pose->rotation[0], pose->rotation[1], pose->rotation[2], pose->rotation[3]};
    BodyObject().GetTransform().SetPositionAndRotation(at, turn);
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
