#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct InputScriptLoad;

// Timed input for headless runs and replays: the changes a window backend would report, each on
// the frame it happens, counted from 0, the first frame that begins after the script starts to
// play (InputSystem::PlayScript). Frames, not seconds, make a replay exact whatever the frame time.
//
// File layout (JSON, UTF-8):
//
//   { "format": "vexmoor-input", "version": 1,
//     "screen": [1280, 720],        // optional: the screen the positions were taken on
//     "length": 120,                // optional: frames the script lasts (default: last event frame + 1)
//     "events": [
//       { "frame": 12, "touch": { "id": 0, "x": 1000, "y": 300, "phase": "began" } },
//       { "frame": 13, "touch": { "id": 0, "x": 1004.5, "y": 300, "phase": "moved" } },
//       { "frame": 30, "touch": { "id": 0, "x": 1010, "y": 302, "phase": "ended" } },
//       { "frame": 40, "key": "Space", "down": true },
//       { "frame": 41, "mouseButton": 0, "down": true },
//       { "frame": 41, "mouse": { "x": 640, "y": 360 } }
//     ] }
//
// - Each event holds "frame" (a whole number >= 0) and exactly one of: "touch" (finger "id" >= 0,
//   pixel "x" and "y", "phase" one of "began", "moved", "ended", "canceled"), "key" (a KeyCode
//   name, with "down" true or false), "mouseButton" (0 left, 1 right, 2 middle, with "down"), or
//   "mouse" (the pointer's new pixel "x" and "y").
// - Positions are pixels from the bottom-left corner. When "screen" is given and the screen that
//   plays the script has another size, positions are scaled to it (the left half stays the left
//   half).
// - Events may be listed in any frame order; those of one frame take effect in the order listed.
// - Anything else (another member, a wrong type, an unknown key name, a negative frame, a
//   "length" shorter than the events) is a fault: nothing is loaded and the error names the file
//   and the JSON location.
class InputScript {
public:
    static constexpr std::string_view FORMAT = "vexmoor-input";
    static constexpr int VERSION = 1;
    // What Load and Parse read at most: a recording of a long session is a few megabytes.
    static constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t{64} << 20;
    static constexpr std::size_t MAX_EVENTS = 1'000'000;

    struct Entry {
        int frame = 0;
        InputEvent event;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Reads a script from JSON text; `file` names it in the error text. Never throws.
    [[nodiscard]] static InputScriptLoad Parse(std::string_view text, std::string_view file = "<input script>");
    // Reads a script file; a file that cannot be read is a fault like broken content.
    [[nodiscard]] static InputScriptLoad Load(const std::filesystem::path& file);

    // The file text: the header members, then one event per line in frame order.
    [[nodiscard]] std::string ToJson() const;
    // Writes ToJson() to `file`; on failure returns false with the reason in `error` (if given).
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Adds an event on `frame` (>= 0), after the events already on that frame.
    void Add(int frame, InputEvent event);
    // The events in frame order; within a frame, in the order added.
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }

    // Frames the script lasts: at least its last event's frame + 1; 0 for an empty script.
    [[nodiscard]] int Length() const;
    // Makes the script last at least `frames` frames (a recording that ends with idle frames).
    void SetLength(int frames) { length_ = frames; }

    // The screen the positions were taken on; 0 by 0 when not known (positions play unscaled).
    void SetScreen(int width, int height);
    [[nodiscard]] int ScreenWidth() const { return screenWidth_; }
    [[nodiscard]] int ScreenHeight() const { return screenHeight_; }

    friend bool operator==(const InputScript&, const InputScript&) = default;

private:
    std::vector<Entry> entries_;  // sorted by frame, stable
    int length_ = 0;              // explicit length; Length() takes the larger of it and the events
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

// The outcome of reading an input script: the script, or the text of the first fault found.
struct InputScriptLoad {
    std::optional<InputScript> script;
    std::string error;  // "<file>: <JSON pointer>: <message>"; empty on success

    [[nodiscard]] explicit operator bool() const { return script.has_value(); }
};

}  // namespace engine
