// libFuzzer target for input scripts, what `--replay FILE` reads: any bytes must either load or be
// refused with an error naming the file, without crashing, hanging or throwing. A script that
// loads must
//  - write (ToJson) to text that loads back as the same script, and
//  - play through an input system the way a recording of that playing says: the recording, saved
//    and read back as a replay would be, gives the same readings in every frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

namespace {

using namespace engine;

constexpr std::string_view FILE_NAME = "fuzz/replay.json";
// Frames played at most: a script may say it lasts two billion frames, and the frames after its
// last event only repeat the same readings.
constexpr int MAX_FRAMES = 2000;

// Bit for bit, so that a position that overflowed to infinity (or a NaN delta) still compares.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Everything game code can read from the input system in one frame.
struct Frame {
    std::vector<Touch> touches;
    std::vector<std::uint8_t> keys;  // held, down, up for each key code
    std::vector<std::uint8_t> buttons;
    Vector2 mouse;
};

Frame Capture(const InputSystem& input) {
    Frame frame;
    frame.touches.assign(input.Touches().begin(), input.Touches().end());
    for (std::size_t i = 0; i < KEY_CODE_COUNT; ++i) {
        const auto key = static_cast<KeyCode>(i);
        frame.keys.push_back(
            static_cast<std::uint8_t>(input.GetKey(key) | input.GetKeyDown(key) << 1 | input.GetKeyUp(key) << 2));
    }
    for (int button = 0; button < InputSystem::MOUSE_BUTTON_COUNT; ++button)
        frame.buttons.push_back(static_cast<std::uint8_t>(input.GetMouseButton(button) |
                                                          input.GetMouseButtonDown(button) << 1 |
                                                          input.GetMouseButtonUp(button) << 2));
    frame.mouse = input.MousePosition();
    return frame;
}

bool Same(const Frame& a, const Frame& b) {
    if (a.touches.size() != b.touches.size() || a.keys != b.keys || a.buttons != b.buttons ||
        !SameBits(a.mouse.x, b.mouse.x) || !SameBits(a.mouse.y, b.mouse.y))
        return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const Touch& s = a.touches[i];
        const Touch& t = b.touches[i];
        if (s.fingerId != t.fingerId || s.phase != t.phase || !SameBits(s.position.x, t.position.x) ||
            !SameBits(s.position.y, t.position.y) || !SameBits(s.deltaPosition.x, t.deltaPosition.x) ||
            !SameBits(s.deltaPosition.y, t.deltaPosition.y))
            return false;
    }
    return true;
}

// Plays `script` from idle for `frames` frames; records the input while it plays when asked.
std::vector<Frame> Play(const InputScript& script, int frames, InputRecorder* recorder) {
    InputSystem input;
    input.PlayScript(script);
    if (recorder != nullptr) recorder->Start(input);
    std::vector<Frame> readings;
    for (int frame = 0; frame < frames; ++frame) {
        input.BeginFrame();
        readings.push_back(Capture(input));
    }
    if (recorder != nullptr) recorder->Stop();
    return readings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const InputScriptLoad loaded = InputScript::Parse(text, FILE_NAME);
    if (!loaded) {
        if (!loaded.error.starts_with(FILE_NAME)) __builtin_trap();
        return 0;
    }
    if (!loaded.error.empty()) __builtin_trap();
    const InputScript& script = *loaded.script;

    // The same script by everything it plays: InputScript's == also compares whether the length
    // was given or follows from the events, which the written text always gives.
    const InputScriptLoad again = InputScript::Parse(script.ToJson(), FILE_NAME);
    if (!again || again.script->Entries() != script.Entries() || again.script->Length() != script.Length() ||
        again.script->ScreenWidth() != script.ScreenWidth() || again.script->ScreenHeight() != script.ScreenHeight())
        __builtin_trap();

    // Changes held back to later frames are at most one per entry, and the frame after the end
    // releases what the script left held.
    const std::size_t wanted = static_cast<std::size_t>(script.Length()) + script.Entries().size() + 2;
    const int frames = static_cast<int>(std::min<std::size_t>(wanted, MAX_FRAMES));
    InputRecorder recorder;
    const std::vector<Frame> played = Play(script, frames, &recorder);
    if (recorder.FrameCount() != frames) __builtin_trap();
    const InputScriptLoad recording = InputScript::Parse(recorder.Script().ToJson(), FILE_NAME);
    if (!recording) __builtin_trap();
    const std::vector<Frame> replayed = Play(*recording.script, frames, nullptr);
    for (int frame = 0; frame < frames; ++frame)
        if (!Same(played[static_cast<std::size_t>(frame)], replayed[static_cast<std::size_t>(frame)])) __builtin_trap();
    return 0;
}
