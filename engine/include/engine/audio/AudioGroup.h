#pragma once

#include <cstddef>

namespace engine {

// The output an audio source plays through. Each group has its own volume on the listener
// (AudioListener::SetGroupVolume), so that the player can set the music and the sound effects
// apart. Stored in scene files as its integer.
enum class AudioGroup : int {
    Effects = 0,  // every sound of the game but the music (the default)
    Music = 1,
};

inline constexpr std::size_t AUDIO_GROUP_COUNT = 2;

}  // namespace engine
