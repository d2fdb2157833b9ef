#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "support/ScratchFolder.h"

namespace {

using engine::InputEvent;
using engine::InputScript;
using engine::KeyCode;
using engine::KeyEvent;
using engine::MouseButtonEvent;
using engine::MousePositionEvent;
using engine::TouchEvent;
using engine::TouchPhase;

// Events are given without the surrounding brackets. The header lands right before "events", so it
// must end with its own comma, as in "length": 60 followed by a comma; Document("3") gives an
// events array holding just 3.
std::string Document(const std::string& events, const std::string& header = "") {
    return R"({"format": "vexmoor-input", "version": 1, )" + header + R"("events": [)" + events + "]}";
}

TEST(InputScript, ParsesEveryKindOfEvent) {
    // Two events share frame 41, and the positions include a negative and a fractional one. All
    // these fractions are exact in a float, so the comparison below needs no tolerance.
    const auto load = InputScript::Parse(Document(
        R"({"frame": 12, "touch": {"id": 0, "x": 1000, "y": 300.25, "phase": "began"}},
           {"frame": 40, "key": "Space", "down": true},
           {"frame": 41, "mouseButton": 2, "down": false},
           {"frame": 41, "mouse": {"x": -3.5, "y": 7}},
           {"frame": 50, "touch": {"id": 4, "x": 1, "y": 2, "phase": "canceled"}})",
        R"("screen": [1920, 1080], "length": 60, )"));
    ASSERT_TRUE(load) << load.error;
    EXPECT_TRUE(load.error.empty());
    const InputScript& script = *load.script;
    EXPECT_EQ(script.ScreenWidth(), 1920);
    EXPECT_EQ(script.ScreenHeight(), 1080);
    // The given length wins over the 51 frames that the last event alone would need.
    EXPECT_EQ(script.Length(), 60);
    const std::vector<InputScript::Entry> expected = {
        {12, TouchEvent{.fingerId = 0, .position = {1000, 300.25f}, .phase = TouchPhase::Began}},
        {40, KeyEvent{.key = KeyCode::Space, .down = true}},
        {41, MouseButtonEvent{.button = 2, .down = false}},
        {41, MousePositionEvent{.position = {-3.5f, 7}}},
        {50, TouchEvent{.fingerId = 4, .position = {1, 2}, .phase = TouchPhase::Canceled}},
    };
    EXPECT_EQ(script.Entries(), expected);
}

TEST(InputScript, OrdersByFrameKeepingTheListedOrderWithinAFrame) {
    // The frames are listed as 9, 2, 9, 2. Sorting must bring the 2s forward without swapping
    // either press with its release, or a key would end up held.
    const auto load = InputScript::Parse(Document(
        R"({"frame": 9, "key": "A", "down": true}, {"frame": 2, "key": "B", "down": true},
           {"frame": 9, "key": "A", "down": false}, {"frame": 2, "key": "B", "down": false})"));
    ASSERT_TRUE(load) << load.error;
    std::vector<std::string> order;
    for (const auto& entry : load.script->Entries()) {
        // Throws if the entry holds another kind of event, which fails the test.
        const auto& key = std::get<KeyEvent>(entry.event);
        // Builds a short form such as "2B+": frame, key name, then plus for down or minus for up.
        order.push_back(std::to_string(entry.frame) + std::string(engine::KeyCodeName(key.key)) +
                        (key.down ? "+" : "-"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"2B+", "2B-", "9A+", "9A-"}));
    EXPECT_EQ(load.script->Length(), 10);  // no "length": last frame + 1
    // Without a "screen" member the size stays 0, meaning none was given.
    EXPECT_EQ(load.script->ScreenWidth(), 0);
}

// One faulty text and the error it must produce. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct BadScript {
    std::string name;
    std::string text;
    std::string error;  // the whole error after "bad.json: "

    // Found by googletest through the argument's type; a failing case then shows its short name
    // instead of a dump of the struct.
    friend void PrintTo(const BadScript& value, std::ostream* out) { *out << value.name; }
};

// The cases run from the outer object through the event to the members of each kind. Those aimed
// at an event use Document so that nothing else is wrong with the text; those about a missing or
// wrong header member spell the object out. An error starts with the path to the faulty value, or
// to the object that lacks a member, and list positions count from 0.
const std::vector<BadScript> BAD_SCRIPTS = {
    {"Empty", "", "not valid JSON: "},
    {"Truncated", R"({"format": "vexmoor-input", "events": [)", "not valid JSON: "},
    {"InvalidUtf8", "{\"format\": \"\xff\"}", "not valid JSON: "},
    {"NotAnObject", "[1, 2]", "expected a JSON object"},
    {"WrongFormat", R"({"format": "other", "version": 1, "events": []})", "/format: expected \"vexmoor-input\""},
    {"NoFormat", R"({"version": 1, "events": []})", "/format: expected \"vexmoor-input\""},
    {"NoVersion", R"({"format": "vexmoor-input", "events": []})", "missing \"version\""},
    {"LaterVersion", R"({"format": "vexmoor-input", "version": 2, "events": []})",
     "/version: unsupported version 2 (this build reads 1)"},
    {"UnknownTopMember", Document("", R"("evnets": [], )"), "/evnets: unknown member 'evnets'"},
    {"NoEvents", R"({"format": "vexmoor-input", "version": 1})", "missing \"events\""},
    {"EventsNotAList", R"({"format": "vexmoor-input", "version": 1, "events": {}})",
     "/events: expected an array of events"},
    {"BadScreen", Document("", R"("screen": [1280], )"), "/screen: expected [width, height] in pixels"},
    {"ZeroScreen", Document("", R"("screen": [0, 720], )"), "/screen: expected [width, height] in pixels"},
    {"NegativeLength", Document("", R"("length": -1, )"), "/length: expected a number of frames (a whole number >= 0)"},
    {"LengthShorterThanEvents", Document(R"({"frame": 9, "key": "A", "down": true})", R"("length": 5, )"),
     "/length: 5 frames, but an event is on frame 9"},
    {"EventNotAnObject", Document("3"), "/events/0: expected an event object"},
    {"NoFrame", Document(R"({"key": "A", "down": true})"), "/events/0: missing \"frame\""},
    {"NegativeFrame", Document(R"({"frame": -1, "key": "A", "down": true})"),
     "/events/0/frame: expected a frame number (a whole number >= 0)"},
    {"FractionalFrame", Document(R"({"frame": 1.5, "key": "A", "down": true})"),
     "/events/0/frame: expected a frame number (a whole number >= 0)"},
    {"HugeFrame", Document(R"({"frame": 99999999999, "key": "A", "down": true})"),
     "/events/0/frame: expected a frame number (a whole number >= 0)"},
    {"NoKind", Document(R"({"frame": 1})"),
     "/events/0: expected exactly one of \"touch\", \"key\", \"mouseButton\" and \"mouse\""},
    {"TwoKinds", Document(R"({"frame": 1, "key": "A", "down": true, "mouseButton": 0})"),
     "/events/0: expected exactly one of \"touch\", \"key\", \"mouseButton\" and \"mouse\""},
    {"KeyWithoutDown", Document(R"({"frame": 0, "key": "A"})"), "/events/0: missing \"down\""},
    {"MisspelledKey", Document(R"({"frame": 1, "key": "Spcae", "down": true})"),
     "/events/0/key: unknown key name 'Spcae'"},
    {"KeyNameIsCaseSensitive", Document(R"({"frame": 1, "key": "space", "down": true})"),
     "/events/0/key: unknown key name 'space'"},
    {"KeyNone", Document(R"({"frame": 1, "key": "None", "down": true})"), "/events/0/key: unknown key name 'None'"},
    {"KeyNotAName", Document(R"({"frame": 1, "key": 32, "down": true})"), "/events/0/key: expected a key name"},
    {"DownNotABool", Document(R"({"frame": 1, "key": "A", "down": 1})"), "/events/0/down: expected true or false"},
    {"UnknownEventMember", Document(R"({"frame": 1, "key": "A", "down": true, "x": 3})"),
     "/events/0/x: unknown member 'x'"},
    {"TouchNotAnObject", Document(R"({"frame": 1, "touch": [0, 1, 2]})"), "/events/0/touch: expected an object"},
    {"TouchWithoutId", Document(R"({"frame": 1, "touch": {"x": 1, "y": 2, "phase": "began"}})"),
     "/events/0/touch: missing \"id\""},
    {"NegativeFingerId", Document(R"({"frame": 1, "touch": {"id": -2, "x": 1, "y": 2, "phase": "began"}})"),
     "/events/0/touch/id: expected a finger id (a whole number >= 0)"},
    {"TouchWithoutY", Document(R"({"frame": 1, "touch": {"id": 0, "x": 1, "phase": "began"}})"),
     "/events/0/touch: missing \"y\""},
    {"TouchXNotANumber", Document(R"({"frame": 1, "touch": {"id": 0, "x": "1", "y": 2, "phase": "began"}})"),
     "/events/0/touch/x: expected a number of pixels"},
    {"TouchXBeyondFloat", Document(R"({"frame": 1, "touch": {"id": 0, "x": 1e300, "y": 2, "phase": "began"}})"),
     "/events/0/touch/x: expected a number of pixels"},
    {"UnknownPhase", Document(R"({"frame": 1, "touch": {"id": 0, "x": 1, "y": 2, "phase": "lifted"}})"),
     "/events/0/touch/phase: expected \"began\", \"moved\", \"ended\" or \"canceled\""},
    {"StationaryIsReadNotWritten",
     Document(R"({"frame": 1, "touch": {"id": 0, "x": 1, "y": 2, "phase": "stationary"}})"),
     "/events/0/touch/phase: expected \"began\", \"moved\", \"ended\" or \"canceled\""},
    {"UnknownTouchMember", Document(R"({"frame": 1, "touch": {"id": 0, "x": 1, "y": 2, "phase": "began", "z": 0}})"),
     "/events/0/touch/z: unknown member 'z'"},
    {"MouseButtonOutOfRange", Document(R"({"frame": 1, "mouseButton": 3, "down": true})"),
     "/events/0/mouseButton: expected 0 (left), 1 (right) or 2 (middle)"},
    {"MouseWithoutY", Document(R"({"frame": 1, "mouse": {"x": 1}})"), "/events/0/mouse: missing \"y\""},
    {"FaultInALaterEvent",
     Document(R"({"frame": 1, "key": "A", "down": true}, {"frame": 2, "mouse": {"x": 1, "y": null}})"),
     "/events/1/mouse/y: expected a number of pixels"},
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// The second argument to Parse is the name put in front of the error, in place of a real file
// path.
TEST_P(BadScriptTest, IsRefusedWithTheFileAndLocation) {
    const auto load = InputScript::Parse(GetParam().text, "bad.json");
    EXPECT_FALSE(load);
    // A fault must leave no partly read script behind, even when earlier events were fine, as in
    // FaultInALaterEvent.
    EXPECT_FALSE(load.script.has_value());
    // Only the beginning is compared, because for invalid JSON the table stops after "not valid
    // JSON: " and leaves the parser's own wording open.
    EXPECT_TRUE(load.error.starts_with("bad.json: " + GetParam().error)) << load.error;
}

// The function supplies the end of each test's name, for example
// IsRefusedWithTheFileAndLocation/NegativeFrame, where a plain index would stand otherwise.
INSTANTIATE_TEST_SUITE_P(InputScript, BadScriptTest, ::testing::ValuesIn(BAD_SCRIPTS),
                         [](const auto& info) { return info.param.name; });

class InputScriptFileTest : public ::testing::Test {
protected:
    vexmoor::testsupport::ScratchFolder folder{"input-script"};
};

// A script with every kind of event, two frames that hold two events each, and positions that are
// easily lost when numbers are written as text.
InputScript Sample() {
    InputScript script;
    script.SetScreen(1280, 720);
    script.Add(0, TouchEvent{.fingerId = 1, .position = {1000.123456f, 299.9f}, .phase = TouchPhase::Began});
    // Neither value is exact in binary, and the second is small enough to vanish if written with a
    // fixed few decimals.
    script.Add(3, TouchEvent{.fingerId = 1, .position = {0.1f, 1e-7f}, .phase = TouchPhase::Moved});
    script.Add(3, KeyEvent{.key = KeyCode::F12, .down = true});
    script.Add(7, MouseButtonEvent{.button = 1, .down = true});
    // 719.99994 is the float just below 720, so writing too few digits would read back as 720.
    script.Add(7, MousePositionEvent{.position = {-0.0f, 719.99994f}});
    script.Add(8, TouchEvent{.fingerId = 1, .position = {3, 4}, .phase = TouchPhase::Ended});
    // Longer than the 9 frames the events need, so the length itself has to be stored in the file.
    script.SetLength(20);
    return script;
}

TEST_F(InputScriptFileTest, SavesAndLoadsBackTheSameScript) {
    const InputScript script = Sample();
    // The folder already exists through the fixture; Save does not create missing folders, as a
    // later test shows.
    const auto file = folder / "run.json";
    std::string error;
    ASSERT_TRUE(script.Save(file, &error)) << error;
    const auto load = InputScript::Load(file);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(*load.script, script);

    // One event per line, in the documented layout.
    const std::string text = script.ToJson();
    EXPECT_NE(text.find("\"format\": \"vexmoor-input\""), std::string::npos) << text;
    // The newline and indent before the brace, with no spaces inside, pin down one compact line
    // per event and the order of its members. A change to the layout has to be made here too.
    EXPECT_NE(text.find("\n    {\"frame\":3,\"key\":\"F12\",\"down\":true}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"phase\":\"ended\""), std::string::npos) << text;
}

TEST_F(InputScriptFileTest, EmptyScriptRoundTrips) {
    // Parse refuses a screen width of 0, so ToJson must not write an unset screen as zeros, or an
    // empty script could not be read back.
    const auto load = InputScript::Parse(InputScript{}.ToJson());
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.script->Length(), 0);
    EXPECT_TRUE(load.script->Entries().empty());
}

TEST_F(InputScriptFileTest, MissingOrUnwritableFileIsAFault) {
    const auto missing = folder / "missing.json";
    const auto load = InputScript::Load(missing);
    EXPECT_FALSE(load);
    // The whole error is compared, so it must consist of the path as given and this one reason.
    EXPECT_EQ(load.error, missing.string() + ": cannot read the file");

    const auto folderAsFile = folder.Path();  // a folder cannot be opened as a file
    EXPECT_FALSE(InputScript::Load(folderAsFile));
    std::string error;
    // The parent folder is absent and Save does not make it; it returns false and fills in the
    // error.
    EXPECT_FALSE(Sample().Save(folder / "no-such-folder" / "run.json", &error));
    EXPECT_NE(error.find("cannot write the file"), std::string::npos) << error;
}

// Only a regular file of bounded size is read: a FIFO would block the reader for ever, a device
// would never end, and a huge file would fill the memory.
TEST_F(InputScriptFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const auto fifo = folder / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto huge = folder / "huge.json";
    std::ofstream{huge}.close();
    std::filesystem::resize_file(huge, InputScript::MAX_FILE_BYTES + 1);  // sparse: no disk used
    struct Case {
        std::filesystem::path file;
        std::string says;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{huge, "larger than 64 MiB"}, Case{folder.Path(), "not a regular file"}}) {
        SCOPED_TRACE(c.file.string());
        const auto load = InputScript::Load(c.file);
        EXPECT_FALSE(load);
        EXPECT_EQ(load.error, c.file.string() + ": " + c.says);
    }
}

TEST_F(InputScriptFileTest, BrokenFileNamesItself) {
    const auto file = folder / "broken.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file) << Document(R"({"frame": 1, "key": "Spcae", "down": true})");
    const auto load = InputScript::Load(file);
    EXPECT_FALSE(load);
    // The same location and reason as from Parse, with the file's path in front.
    EXPECT_EQ(load.error, file.string() + ": /events/0/key: unknown key name 'Spcae'");
}

TEST(InputScript, AddKeepsFrameOrderAndLengthCoversTheEvents) {
    InputScript script;
    EXPECT_EQ(script.Length(), 0);
    script.Add(5, KeyEvent{.key = KeyCode::A, .down = true});
    script.Add(1, KeyEvent{.key = KeyCode::B, .down = true});
    script.Add(5, KeyEvent{.key = KeyCode::A, .down = false});
    std::vector<int> frames;
    for (const auto& entry : script.Entries()) frames.push_back(entry.frame);
    EXPECT_EQ(frames, (std::vector<int>{1, 5, 5}));
    EXPECT_FALSE(std::get<KeyEvent>(script.Entries()[2].event).down);
    EXPECT_EQ(script.Length(), 6);
    script.SetLength(3);
    EXPECT_EQ(script.Length(), 6);
    script.SetLength(30);
    EXPECT_EQ(script.Length(), 30);
}
}  // namespace
