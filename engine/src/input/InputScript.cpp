#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/platform/RegularFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reading stops at the first fault; the pointer names where it is.
struct Fault {
    // Path from the root, such as "/events/3/key"; empty for the document as a whole, and Failure
    // then leaves it out.
    std::string pointer;
    std::string message;
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Whole numbers in [minimum, maximum]; 12.0 is not one.
std::optional<int> WholeNumber(const Json& value, int minimum, int maximum) {
    std::int64_t number = 0;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // above the signed 64-bit maximum would turn negative if read as signed.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        number = static_cast<std::int64_t>(unsignedNumber);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    // Compared in 64 bits before narrowing: 4294967296 cast to int first would become 0 and pass
    // as a valid frame.
    if (number < minimum || number > maximum) return std::nullopt;
    return static_cast<int>(number);
}

// A pixel coordinate: any JSON number that fits a float.
std::optional<float> Coordinate(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const auto coordinate = static_cast<float>(value.get<double>());
    // A number can fit a double but not a float: 1e39 becomes infinity in the cast and is refused
    // here.
    if (!std::isfinite(coordinate)) return std::nullopt;
    return coordinate;
}

// Checks that `object` has only the members in `allowed`.
std::optional<Fault> UnknownMember(const Json& object, const std::string& pointer,
                                   std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            std::string where = pointer;
            where += '/';
            where += name;
            return Fault{std::move(where), "unknown member " + Quoted(name)};
        }
    return std::nullopt;
}

// Reads the "x" and "y" members of the object at `pointer`.
std::variant<Vector2, Fault> Position(const Json& object, const std::string& pointer) {
    Vector2 position;
    for (const char* axis : {"x", "y"}) {
        const auto member = object.find(axis);
        // A missing member is reported at the object that should hold it, a bad value at the
        // member itself.
        if (member == object.end()) return Fault{pointer, std::string("missing \"") + axis + "\""};
        const auto coordinate = Coordinate(*member);
        if (!coordinate) return Fault{pointer + "/" + axis, "expected a number of pixels"};
        (axis[0] == 'x' ? position.x : position.y) = *coordinate;
    }
    return position;
}

// Strictly true or false: 0 and 1 are refused.
std::variant<bool, Fault> Down(const Json& event, const std::string& pointer) {
    const auto down = event.find("down");
    if (down == event.end()) return Fault{pointer, "missing \"down\""};
    if (!down->is_boolean()) return Fault{pointer + "/down", "expected true or false"};
    return down->get<bool>();
}

std::variant<InputEvent, Fault> ReadTouch(const Json& touch, const std::string& pointer) {
    if (!touch.is_object()) return Fault{pointer, "expected an object"};
    if (auto fault = UnknownMember(touch, pointer, {"id", "x", "y", "phase"})) return *fault;
    const auto id = touch.find("id");
    if (id == touch.end()) return Fault{pointer, "missing \"id\""};
    const auto fingerId = WholeNumber(*id, 0, std::numeric_limits<int>::max());
    if (!fingerId) return Fault{pointer + "/id", "expected a finger id (a whole number >= 0)"};
    auto position = Position(touch, pointer);
    if (auto* fault = std::get_if<Fault>(&position)) return std::move(*fault);
    const auto phaseMember = touch.find("phase");
    if (phaseMember == touch.end()) return Fault{pointer, "missing \"phase\""};
    const std::string phaseText = phaseMember->is_string() ? phaseMember->get<std::string>() : std::string();
    const auto phase = ParseTouchPhase(phaseText);
    // Stationary is turned down even if the name parses: a script accepts just the four phases
    // listed in the message.
    if (!phase || *phase == TouchPhase::Stationary)
        return Fault{pointer + "/phase", "expected \"began\", \"moved\", \"ended\" or \"canceled\""};
    return TouchEvent{.fingerId = *fingerId, .position = std::get<Vector2>(position), .phase = *phase};
}

// Returns the event and sets `frame` as soon as the frame number has been read, so `frame` may be
// set although the result is a Fault; the caller uses it after checking for one.
std::variant<InputEvent, Fault> ReadEvent(const Json& event, const std::string& pointer, int& frame) {
    if (!event.is_object()) return Fault{pointer, "expected an event object"};
    const auto frameMember = event.find("frame");
    if (frameMember == event.end()) return Fault{pointer, "missing \"frame\""};
    // One below the int maximum, because Length is the last frame plus one: 2147483646 + 1 still
    // fits.
    const auto frameNumber = WholeNumber(*frameMember, 0, std::numeric_limits<int>::max() - 1);
    if (!frameNumber) return Fault{pointer + "/frame", "expected a frame number (a whole number >= 0)"};
    frame = *frameNumber;

    // Settled before the members are checked, since the allowed set depends on the kind. An event
    // with both "key" and "mouse" counts 2 and one with neither counts 0; both are refused.
    int kinds = 0;
    for (const char* kind : {"touch", "key", "mouseButton", "mouse"}) kinds += event.contains(kind) ? 1 : 0;
    if (kinds != 1) return Fault{pointer, "expected exactly one of \"touch\", \"key\", \"mouseButton\" and \"mouse\""};

    if (event.contains("touch")) {
        if (auto fault = UnknownMember(event, pointer, {"frame", "touch"})) return *fault;
        return ReadTouch(event.at("touch"), pointer + "/touch");
    }
    if (event.contains("key")) {
        if (auto fault = UnknownMember(event, pointer, {"frame", "key", "down"})) return *fault;
        const Json& name = event.at("key");
        if (!name.is_string()) return Fault{pointer + "/key", "expected a key name"};
        const auto key = ParseKeyCode(name.get<std::string>());
        // None is a valid KeyCode value but no key that could go down or up, so it is refused like
        // an unknown name.
        if (!key || *key == KeyCode::None)
            return Fault{pointer + "/key", "unknown key name " + Quoted(name.get<std::string>())};
        auto down = Down(event, pointer);
        if (auto* fault = std::get_if<Fault>(&down)) return std::move(*fault);
        return KeyEvent{.key = *key, .down = std::get<bool>(down)};
    }
    if (event.contains("mouseButton")) {
        if (auto fault = UnknownMember(event, pointer, {"frame", "mouseButton", "down"})) return *fault;
        const auto button = WholeNumber(event.at("mouseButton"), 0, 2);
        if (!button) return Fault{pointer + "/mouseButton", "expected 0 (left), 1 (right) or 2 (middle)"};
        auto down = Down(event, pointer);
        if (auto* fault = std::get_if<Fault>(&down)) return std::move(*fault);
        return MouseButtonEvent{.button = *button, .down = std::get<bool>(down)};
    }
    // With exactly one kind present and the other three handled, "mouse" must be there, so at()
    // below cannot throw.
    if (auto fault = UnknownMember(event, pointer, {"frame", "mouse"})) return *fault;
    const Json& mouse = event.at("mouse");
    const std::string mousePointer = pointer + "/mouse";
    if (!mouse.is_object()) return Fault{mousePointer, "expected an object"};
    if (auto fault = UnknownMember(mouse, mousePointer, {"x", "y"})) return *fault;
    auto position = Position(mouse, mousePointer);
    if (auto* fault = std::get_if<Fault>(&position)) return std::move(*fault);
    return MousePositionEvent{.position = std::get<Vector2>(position)};
}

std::variant<InputScript, Fault> ReadScript(const Json& root) {
    if (!root.is_object()) return Fault{"", "expected a JSON object"};
    if (auto fault = UnknownMember(root, "", {"format", "version", "screen", "length", "events"})) return *fault;

    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != InputScript::FORMAT)
        return Fault{"/format", "expected \"" + std::string(InputScript::FORMAT) + "\""};
    const auto version = root.find("version");
    if (version == root.end()) return Fault{"", "missing \"version\""};
    if (WholeNumber(*version, InputScript::VERSION, InputScript::VERSION) != InputScript::VERSION)
        return Fault{"/version", "unsupported version " + version->dump() + " (this build reads " +
                                     std::to_string(InputScript::VERSION) + ")"};

    InputScript script;
    if (const auto screen = root.find("screen"); screen != root.end()) {
        const bool pair = screen->is_array() && screen->size() == 2;
        const auto width = pair ? WholeNumber((*screen)[0], 1, std::numeric_limits<int>::max()) : std::nullopt;
        const auto height = pair ? WholeNumber((*screen)[1], 1, std::numeric_limits<int>::max()) : std::nullopt;
        if (!width || !height) return Fault{"/screen", "expected [width, height] in pixels"};
        script.SetScreen(*width, *height);
    }

    const auto events = root.find("events");
    if (events == root.end()) return Fault{"", "missing \"events\""};
    if (!events->is_array()) return Fault{"/events", "expected an array of events"};
    if (events->size() > InputScript::MAX_EVENTS)
        return Fault{"/events", std::to_string(events->size()) + " events, more than the " +
                                    std::to_string(InputScript::MAX_EVENTS) + " a recording may hold"};
    // Sorted once, in order of frames (events of one frame keep their order), then appended: a
    // file out of order costs n log n, not an insertion per event.
    std::vector<std::pair<int, InputEvent>> read;
    read.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        int frame = 0;
        auto event = ReadEvent((*events)[i], "/events/" + std::to_string(i), frame);
        if (auto* fault = std::get_if<Fault>(&event)) return std::move(*fault);
        read.emplace_back(frame, std::get<InputEvent>(event));
    }
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, event] : read) script.Add(frame, event);

    if (const auto length = root.find("length"); length != root.end()) {
        const auto frames = WholeNumber(*length, 0, std::numeric_limits<int>::max());
        if (!frames) return Fault{"/length", "expected a number of frames (a whole number >= 0)"};
        if (*frames < script.Length())
            return Fault{"/length", std::to_string(*frames) + " frames, but an event is on frame " +
                                        std::to_string(script.Length() - 1)};
        script.SetLength(*frames);
    }
    return script;
}

// Joins the parts as "file: pointer: message", for example "run.json: /events/3/down: expected
// true or false".
InputScriptLoad Failure(std::string_view file, const Fault& fault) {
    std::string error(file);
    if (!fault.pointer.empty()) error += ": " + fault.pointer;
    error += ": " + fault.message;
    return InputScriptLoad{.script = std::nullopt, .error = std::move(error)};
}

// Writes the members ReadEvent expects; the two must change together or saved scripts will not
// load. The ordered JSON type keeps insertion order, which puts "frame" first on each line.
nlohmann::ordered_json EventJson(int frame, const InputEvent& event) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    std::visit(
        [&line](const auto& change) {
            using Change = std::decay_t<decltype(change)>;
            // The last branch takes any type not named above it and writes it as a mouse position,
            // so a new kind of event needs a branch of its own.
            if constexpr (std::is_same_v<Change, TouchEvent>) {
                line["touch"] = {{"id", change.fingerId},
                                 {"x", change.position.x},
                                 {"y", change.position.y},
                                 {"phase", TouchPhaseName(change.phase)}};
            } else if constexpr (std::is_same_v<Change, KeyEvent>) {
                line["key"] = KeyCodeName(change.key);
                line["down"] = change.down;
            } else if constexpr (std::is_same_v<Change, MouseButtonEvent>) {
                line["mouseButton"] = change.button;
                line["down"] = change.down;
            } else {
                line["mouse"] = {{"x", change.position.x}, {"y", change.position.y}};
            }
        },
        event);
    return line;
}

}  // namespace

// `file` serves only as the label at the front of error messages. Syntax errors arrive as
// exceptions and are caught here; faults in the structure come back from ReadScript as values.
InputScriptLoad InputScript::Parse(std::string_view text, std::string_view file) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the tag.
        std::string what = error.what();
        if (const auto tagEnd = what.find("] "); what.starts_with("[json.exception") && tagEnd != std::string::npos)
            what.erase(0, tagEnd + 2);
        return Failure(file, Fault{"", "not valid JSON: " + what});
    }
    auto read = ReadScript(root);
    if (auto* fault = std::get_if<Fault>(&read)) return Failure(file, *fault);
    return InputScriptLoad{.script = std::move(std::get<InputScript>(read)), .error = {}};
}

InputScriptLoad InputScript::Load(const std::filesystem::path& file) {
    // A regular file of bounded size: a FIFO or a device in its place would hang the reader or
    // never end.
    std::string text;
    if (const std::optional<std::string> fault = RegularFile::Read(file, MAX_FILE_BYTES, text))
        return Failure(file.string(), Fault{"", *fault == "cannot be opened" ? "cannot read the file" : *fault});
    return Parse(text, file.string());
}

// Laid out by hand, with one header member and one event per line: dump() without an indent keeps
// each value on a single line.
std::string InputScript::ToJson() const {
    nlohmann::ordered_json header;
    header["format"] = FORMAT;
    header["version"] = VERSION;
    // Left out unless both sides are positive, since ReadScript refuses a screen side below 1.
    if (screenWidth_ > 0 && screenHeight_ > 0) header["screen"] = {screenWidth_, screenHeight_};
    // Length() and not the stored length_, which may be shorter than the events need; ReadScript
    // would reject such a file.
    header["length"] = Length();

    std::string text = "{\n";
    for (const auto& [name, value] : header.items()) text += "  \"" + name + "\": " + value.dump() + ",\n";
    text += "  \"events\": [";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The comma goes before each event but the first, so none trails after the last, which
        // JSON forbids.
        text += i == 0 ? "\n    " : ",\n    ";
        text += EventJson(entries_[i].frame, entries_[i].event).dump();
    }
    text += entries_.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

bool InputScript::Save(const std::filesystem::path& file, std::string* error) const {
    const std::string text = ToJson();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the state is tested: buffered bytes may reach the disk only now, and a failure
    // to write them shows up in the stream after this call.
    out.close();
    if (out) return true;
    if (error != nullptr) *error = file.string() + ": cannot write the file";
    return false;
}

void InputScript::Add(int frame, InputEvent event) {
    frame = std::max(0, frame);
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), frame,
                                        [](int value, const Entry& entry) { return value < entry.frame; });
    entries_.insert(after, Entry{.frame = frame, .event = event});
}

int InputScript::Length() const {
    // The entries are sorted, so the last one has the highest frame; -1 makes a script without
    // events count 0 frames from this side.
    const int lastFrame = entries_.empty() ? -1 : entries_.back().frame;
    // A stored length of 10 with a last event on frame 3 gives 10; with the last event on frame 12
    // it gives 13.
    return std::max(length_, lastFrame + 1);
}

// Negative sizes become 0, which ToJson treats as no screen.
void InputScript::SetScreen(int width, int height) {
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
}

}  // namespace engine
