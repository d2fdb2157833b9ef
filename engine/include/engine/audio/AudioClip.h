#pragma once

#include <string>

#include "engine/assets/DataAsset.h"

namespace engine {

// A sound: its file (relative to the assets root, decoded by the audio backend) and its length.
// The length is what the headless mixer plays out; the window backend reads it from the file.
class AudioClip : public DataAsset {
public:
    std::string file;     // "sounds/coin.wav"; empty for a clip made in code
    float length = 0.0f;  // seconds at pitch 1
};

}  // namespace engine
