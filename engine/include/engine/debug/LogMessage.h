#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

// Writes authored text to the debug log: a tool for wiring scenes, where a response list, a button
// or a scheduled call can log what happened without any game code.
class LogMessage : public Component {
public:
    std::string message;  // written by Write() and, when writeOnStart, on the first frame
    bool writeOnStart = false;

    void Start() override;
    void Write();                             // logs `message` as an Info line
    void WriteText(const std::string& text);  // logs `text` as an Info line
};

}  // namespace engine
