#include "services/rooms/Wire.h"

#include <cmath>

namespace vexmoor::rooms {

const wire::Message* ReadMessage(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    if (bytes.empty() || bytes.size() > maxBytes) return nullptr;
    flatbuffers::Verifier::Options options;
    // Our deepest message is Message > body > vector > table > string: anything deeper, or with
    // more tables than a full property set, is not ours.
    options.max_depth = 8;
    options.max_tables = 2 * MAX_ROOM_PROPERTIES + 16;
    flatbuffers::Verifier verifier(bytes.data(), bytes.size(), options);
    if (!wire::VerifyMessageBuffer(verifier)) return nullptr;
    return wire::GetMessage(bytes.data());
}

bool FitsInARoom(const std::map<std::string, std::string>& properties) {
    if (properties.size() > MAX_ROOM_PROPERTIES) return false;
    std::size_t bytes = 0;
    for (const auto& [key, value] : properties) bytes += key.size() + value.size();
    return bytes <= MAX_ROOM_PROPERTY_BYTES;
}

wire::Pose ToWire(const Pose& pose) {
    return wire::Pose(wire::Vec3(pose.position[0], pose.position[1], pose.position[2]),
                      wire::Quat(pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]));
}

Pose FromWire(const wire::Pose& pose) {
    const wire::Vec3& p = pose.position();
    const wire::Quat& r = pose.rotation();
    return Pose{{p.x(), p.y(), p.z()}, {r.x(), r.y(), r.z(), r.w()}};
}

bool IsFinite(const wire::Pose& pose) {
    const wire::Vec3& p = pose.position();
    const wire::Quat& r = pose.rotation();
    for (float value : {p.x(), p.y(), p.z(), r.x(), r.y(), r.z(), r.w()}) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace vexmoor::rooms
