#include "multiplayer/MultiplayerCountDown.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

namespace {

// The end is declared half a second before zero, while "GO!" shows.
constexpr double GO_EARLY_SECONDS = 0.5;

std::string FormatSeconds(double seconds) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", seconds);  // reads back to the same double
    return buffer;
}

}  // namespace

VEX_REGISTER(MultiplayerCountDown) {
    type.Field("GameStarted", &MultiplayerCountDown::GameStarted);
}

void MultiplayerCountDown::Start() {
    text = GetComponent<engine::Text>();
    RoomService& room = RoomService::Current();
    if (room.IsMasterClient()) {
        startTime = room.Time();
        CustomeValue = {{START_TIME_PROPERTY, FormatSeconds(startTime)}};
        room.SetRoomProperties(CustomeValue);
        startTimer = true;
        return;
    }
    startTimer = ReadStartTime();
}

bool MultiplayerCountDown::ReadStartTime() {
    const std::optional<std::string> value = RoomService::Current().RoomProperty(START_TIME_PROPERTY);
    if (!value) return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), parsed);
    if (error != std::errc{} || end != value->data() + value->size() || !std::isfinite(parsed)) {
        engine::Log::WarningOnce("room-start-time", "ROOM", "the room's StartTime \"" + *value + "\" is not a time");
        return false;
    }
    startTime = parsed;
    return true;
}

void MultiplayerCountDown::Update() {
    // A client that reaches the arena before the master has set the start time waits for it
    // (the display keeps its authored text) and then counts from the same moment as everyone.
    if (!startTimer) {
        if (!ReadStartTime()) return;
        startTimer = true;
    }
    timerIncrementValue = RoomService::Current().Time() - startTime;
    const int shown = static_cast<int>(std::trunc(timer - timerIncrementValue));
    if (engine::Text* display = text.Get()) display->SetText(shown != 0 ? std::to_string(shown) : "GO!");
    if (timerIncrementValue >= timer - GO_EARLY_SECONDS) {
        GameStarted->Raise();
        SetEnabled(false);
    }
}

}  // namespace vexmoor
