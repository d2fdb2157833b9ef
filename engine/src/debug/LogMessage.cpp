#include "engine/debug/LogMessage.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"

namespace engine {

VEX_REGISTER(LogMessage) {
    type.Field("message", &LogMessage::message)
        .Field("writeOnStart", &LogMessage::writeOnStart)
        .Method("Write", &LogMessage::Write)
        .Method("WriteText", &LogMessage::WriteText);
}

void LogMessage::Start() {
    if (writeOnStart) Write();
}

void LogMessage::Write() {
    Log::Info("DEBUG", message);
}

void LogMessage::WriteText(const std::string& text) {
    Log::Info("DEBUG", text);
}

}  // namespace engine
