#pragma once

#include <string_view>

namespace vexmoor {

// Integer and float settings in the engine's preference store, each change written to disk at
// once. Text values ("EMAIL") go to engine::Prefs directly and are not flushed.
//
// Every key the game uses, with what a missing key reads as:
//   "DIFFICULTY"        int    1 (the reader writes 1 back): 1 easy, 2 medium, 3 hard
//   "SoundFx"           int    on: 1 on, 0 off
//   "MusicOn"           int    -1: index of the level music track; -1 off
//   "CameraZoomMode"    float  -10 (the zoom button stores it): -10, -13 or -7.5
//   "FirstTimeTutorial" int    -1: 1 once the first-level tutorial has paused to explain itself
//   "TimesLaunched_"    int    0: times the main menu was reached through the start-up loader
//   "EMAIL"             text   none: e-mail of the account last signed in by e-mail
// The desktop's own settings (ui/GameSettings.h, docs/settings.md) and the rating's answer
// (online/ReviewService.h, docs/reminders.md):
//   "MusicVolume"       float  1: 0..1, scales the music that "MusicOn" lets through
//   "SoundVolume"       float  1: 0..1, scales the sound effects that "SoundFx" lets through
//   "Fullscreen"        int    0: 1 fullscreen, 0 windowed
//   "ShowFrameRate"     int    0: 1 shows the frame rate
//   "ReviewAnswer"      text   none: the rating card's answer ("4 <UTC time>" or "later <UTC time>")
// The account password is kept in the platform's credential store under "PASSWORD", never here.
// A stored int or float out of its key's range (a difficulty other than 1-3, a zoom that is no
// distance behind the rider, -3 to -30) reads as the key's fallback above, with one "SAVE"
// warning, and the fallback is written back.
//
// Main thread only.
class PrefSave {
public:
    PrefSave() = delete;

    // Stores the value and writes the store to disk before returning (a failed write is logged
    // "PREFS" by the store, and the value stays in memory).
    static void SetInt(std::string_view name, int value);
    static void SetFloat(std::string_view name, float value);

    // The stored value, or `defaultvalue` when the key is missing (or holds another type).
    [[nodiscard]] static int GetInt(std::string_view name, int defaultvalue);
    [[nodiscard]] static float GetFloat(std::string_view name, float defaultvalue);
};

}  // namespace vexmoor
