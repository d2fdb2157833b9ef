#pragma once

// The room service's messages on the wire: reading a packet through the verifier, and writing one.
// Shared by the server and the client library; the tables themselves are in RoomMessages.fbs.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "RoomMessages_generated.h"
#include "services/rooms/RoomClient.h"

namespace vexmoor::rooms {

// The two ENet channels: control is reliable and ordered, state unreliable and sequenced.
enum class Channel : std::uint8_t { Control = 0, State = 1 };
inline constexpr int CHANNEL_COUNT = 2;

// What one packet may hold. A client's packets are small (the largest, a property set, fits in
// 4 KiB); the server's replay of a room's properties to a late joiner can be larger.
inline constexpr std::size_t MAX_CLIENT_PACKET_BYTES = 4096;
inline constexpr std::size_t MAX_SERVER_PACKET_BYTES = 256 * 1024;

// Bounds of the fields a client sends (bytes, or counts). Anything beyond is a broken client.
inline constexpr std::size_t MAX_TITLE_BYTES = 64;
inline constexpr std::size_t MAX_ROOM_NAME_BYTES = 64;
inline constexpr int MAX_ROOM_PLAYERS = 64;
inline constexpr std::size_t MAX_PROPERTY_KEY_BYTES = 64;
inline constexpr std::size_t MAX_PROPERTY_VALUE_BYTES = 1024;
inline constexpr std::size_t MAX_ROOM_PROPERTIES = 64;
// Keys and values of a room's properties together: the whole table reaches a late joiner at once,
// and a member may set it whole within its byte budget.
inline constexpr std::size_t MAX_ROOM_PROPERTY_BYTES = 8192;
inline constexpr std::size_t MAX_TEMPLATE_NAME_BYTES = 128;
inline constexpr int MAX_GROUP = 255;
inline constexpr std::size_t MAX_METHOD_BYTES = 64;
inline constexpr std::size_t MAX_ARGUMENT_BYTES = 1024;
inline constexpr std::size_t MAX_PARAMETERS = 32;
inline constexpr std::size_t MAX_PARAMETER_NAME_BYTES = 32;
inline constexpr int MAX_SCENE_INDEX = 1023;
inline constexpr std::size_t MAX_VIEWS_PER_ROOM = 256;
inline constexpr std::size_t MAX_VIEWS_PER_ACTOR = 64;

// The message in `bytes` if it is at most `maxBytes` long and passes the verifier (with bounded
// depth and table count); none otherwise. Only then may its fields be read. The union's type is
// not checked here: a body type this build does not know reads as a message with an unknown body.
[[nodiscard]] const wire::Message* ReadMessage(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

// Finishes `builder` with a message holding `body` and returns its bytes (valid until the
// builder is cleared or reused).
template <typename T>
std::span<const std::uint8_t> FinishMessage(flatbuffers::FlatBufferBuilder& builder, flatbuffers::Offset<T> body) {
    builder.Finish(wire::CreateMessage(builder, wire::BodyTraits<T>::enum_value, body.Union()));
    return {builder.GetBufferPointer(), builder.GetSize()};
}

// Whether a room may hold `properties` (MAX_ROOM_PROPERTIES keys, MAX_ROOM_PROPERTY_BYTES in all).
[[nodiscard]] bool FitsInARoom(const std::map<std::string, std::string>& properties);

[[nodiscard]] wire::Pose ToWire(const Pose& pose);
[[nodiscard]] Pose FromWire(const wire::Pose& pose);
[[nodiscard]] bool IsFinite(const wire::Pose& pose);

// The text of a flatbuffers string, empty when absent.
[[nodiscard]] inline std::string_view Text(const flatbuffers::String* text) {
    return text ? std::string_view(text->data(), text->size()) : std::string_view();
}

}  // namespace vexmoor::rooms
