#include "engine/scene/CallbackList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::CallbackList;
using engine::GameObject;
using engine::MethodArgument;

// Every call lands in one transcript as "<label>.<method>(<argument>)".
std::vector<std::string>* transcript = nullptr;

class CallbackListProbe : public engine::Component {
public:
    explicit CallbackListProbe(std::string name = "") : label(std::move(name)) {}
    std::string label;
    CallbackList* rewired = nullptr;  // the list AddSelf appends to

    void Ping() { Note("Ping", ""); }
    void TakeInt(int value) { Note("TakeInt", std::to_string(value)); }
    // std::to_string prints a float with six decimals, so 2.5f is noted as TakeFloat(2.500000) and
    // the expected strings must spell that out.
    void TakeFloat(float value) { Note("TakeFloat", std::to_string(value)); }
    void TakeString(std::string value) { Note("TakeString", value); }
    void TakeBool(bool value) { Note("TakeBool", value ? "true" : "false"); }
    // Notes the call first and then grows the list that may be running it, which is how a test
    // gets an entry added in mid-invoke.
    void AddSelf() {
        Note("AddSelf", "");
        if (rewired != nullptr) rewired->Add(*this, "Ping");
    }

private:
    void Note(const char* method, const std::string& argument) const {
        if (transcript != nullptr) transcript->push_back(label + "." + method + "(" + argument + ")");
    }
};

// Entries find a method by the text given here, so these names must match those used in the tests
// and the JSON. label and rewired are not registered; tests set them from C++.
VEX_REGISTER(CallbackListProbe) {
    type.Method("Ping", &CallbackListProbe::Ping);
    type.Method("TakeInt", &CallbackListProbe::TakeInt);
    type.Method("TakeFloat", &CallbackListProbe::TakeFloat);
    type.Method("TakeString", &CallbackListProbe::TakeString);
    type.Method("TakeBool", &CallbackListProbe::TakeBool);
    type.Method("AddSelf", &CallbackListProbe::AddSelf);
}

// A component carrying an authored list, as a button or an event listener does.
class CallbackListHolder : public engine::Component {
public:
    CallbackList response;
};

// The registered name is the key under fields in the JSON, and it also appears in the path of a
// load error, as in /fields/response/calls/0.
VEX_REGISTER(CallbackListHolder) {
    type.Field("response", &CallbackListHolder::response);
}

class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &calls; }
    // calls is the last member and so is destroyed before the engine. Clearing the pointer here
    // keeps a probe that runs during engine shutdown from writing into a dead vector.
    void TearDown() override { transcript = nullptr; }

    CallbackListProbe& Probe(const std::string& label) {
        return GameObject::Create(label).AddComponent<CallbackListProbe>(label);
    }

    // Builds an inline scene into the live world the way scene loading does.
    std::vector<GameObject*> Build(const std::string& text) {
        const std::optional<nlohmann::json> document = engine::FileLoadContext::ParseJson(text, "inline.json");
        if (!document) return {};
        engine::World& world = engine.GetWorld();
        // The loader creates objects between BeginBuild and EndBuild, and EndBuild takes the
        // finished roots, so the three steps cannot be reordered.
        world.BeginBuild();
        engine::ObjectLoader loader(engine.Assets(), world, "inline.json");
        std::vector<GameObject*> roots = loader.BuildScene(*document);
        world.EndBuild(roots);
        return roots;
    }

    // Declared before the engine so that capture starts before engine start-up and ends after its
    // shutdown.
    engine::LogCapture log;
    engine::Engine engine{{.headless = true}};
    std::vector<std::string> calls;
};

TEST_F(CallbackListTest, InvokesEveryEntryInListOrder) {
    CallbackListProbe& a = Probe("a");
    CallbackListProbe& b = Probe("b");
    CallbackList list;
    // b goes in first although a was created first, so the expected order can come only from the
    // list.
    list.Add(b, "Ping");
    list.Add(a, "Ping");
    list.Add(b, "TakeInt", 4);

    list.Invoke();
    // A second run must repeat the same three calls: invoking does not use up the entries.
    list.Invoke();

    const std::vector<std::string> once = {"b.Ping()", "a.Ping()", "b.TakeInt(4)"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(calls, twice);
}

TEST_F(CallbackListTest, EmptyListCallsNothing) {
    const CallbackList list;
    EXPECT_TRUE(list.Empty());
    list.Invoke();
    EXPECT_TRUE(calls.empty());
}

struct ArgumentCase {
    const char* method;
    // Empty braces give the variant's std::monostate, meaning no argument at all, which differs
    // from an empty string.
    MethodArgument argument;
    const char* expected;  // transcript entry, or nullptr when the entry must be refused
};

class CallbackListArgumentTest : public CallbackListTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CallbackListArgumentTest, PassesTheArgumentTheMethodTakesOrRefusesTheEntry) {
    const ArgumentCase& c = GetParam();
    CallbackListProbe& probe = Probe("p");
    CallbackList list;
    list.Add(probe, c.method, c.argument);
    list.Add(probe, "Ping");  // a refused entry does not stop the list

    list.Invoke();

    if (c.expected != nullptr) {
        EXPECT_EQ(calls, (std::vector<std::string>{c.expected, "p.Ping()"}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
    } else {
        EXPECT_EQ(calls, std::vector<std::string>{"p.Ping()"});
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("SCENE: Method '") + c.method + "'"), 1u);
    }
}

// An int widens for a float parameter, so 3 arrives as 3.000000, but the other mismatches listed
// are refused: 2.0f for an int even though it is whole, and 1 for a bool. The argument's presence
// must fit too, so Ping refuses a given value and TakeInt refuses none. An empty string still
// counts as an argument and reaches TakeString.
INSTANTIATE_TEST_SUITE_P(Arguments, CallbackListArgumentTest,
                         ::testing::Values(ArgumentCase{"Ping", {}, "p.Ping()"},
                                           ArgumentCase{"TakeInt", -12, "p.TakeInt(-12)"},
                                           ArgumentCase{"TakeFloat", 2.5f, "p.TakeFloat(2.500000)"},
                                           ArgumentCase{"TakeFloat", 3, "p.TakeFloat(3.000000)"},
                                           ArgumentCase{"TakeString", std::string("hi"), "p.TakeString(hi)"},
                                           ArgumentCase{"TakeString", std::string(), "p.TakeString()"},
                                           ArgumentCase{"TakeBool", true, "p.TakeBool(true)"},
                                           ArgumentCase{"TakeBool", false, "p.TakeBool(false)"},
                                           ArgumentCase{"Ping", 1, nullptr}, ArgumentCase{"TakeInt", {}, nullptr},
                                           ArgumentCase{"TakeInt", 2.0f, nullptr},
                                           ArgumentCase{"TakeString", 5, nullptr}, ArgumentCase{"TakeBool", 1, nullptr},
                                           ArgumentCase{"NoSuchMethod", {}, nullptr}));

// A missing target is treated more severely than a refused entry: Invoke throws, the calls before
// it stand and the ones after it are not made.
TEST_F(CallbackListTest, MissingTargetRaisesNullReferenceAndStopsTheList) {
    CallbackListProbe& a = Probe("a");
    CallbackListProbe& gone = Probe("gone");
    CallbackList unset;
    unset.Add(a, "Ping");
    // Add takes a component reference and so cannot leave the target out; pushing a default entry
    // into calls directly can.
    unset.calls.push_back({});  // authored without a target
    unset.Add(a, "TakeInt", 2);
    CallbackList destroyed;
    destroyed.Add(a, "Ping");
    destroyed.Add(gone, "Ping");
    destroyed.Add(a, "TakeInt", 3);
    GameObject::Destroy(gone.Owner());
    engine.RunFrame();  // the destroy flush frees it; the entry now reads none

    for (const CallbackList* list : {&unset, &destroyed}) {
        calls.clear();
        EXPECT_THROW(list->Invoke(), engine::NullReferenceError);
        EXPECT_EQ(calls, std::vector<std::string>{"a.Ping()"});
    }
}

TEST_F(CallbackListTest, EntriesAddedDuringAnInvokeWaitForTheNextOne) {
    CallbackListProbe& probe = Probe("p");
    CallbackList list;
    probe.rewired = &list;
    list.Add(probe, "AddSelf");

    list.Invoke();
    // The list holds two entries by now, but only the one present at the start of the run was
    // called.
    EXPECT_EQ(calls, std::vector<std::string>{"p.AddSelf()"});

    calls.clear();
    list.Invoke();
    // This run covers the two entries it began with. AddSelf appended a third, a second Ping,
    // which does not show here.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.AddSelf()", "p.Ping()"}));
}

TEST_F(CallbackListTest, ReadsAuthoredEntriesFromJson) {
    // A reference path starts at a root's name, as in Button/Panel. The entries name the Panel and
    // the Button's own probe before either appears in the text, so references have to resolve
    // after their targets are built.
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"name": "Button", "components": [{"type": "CallbackListHolder", "fields": {"response": {"calls": [
            {"target": {"$ref": "Button/Panel", "component": "CallbackListProbe"}, "method": "TakeFloat",
             "argument": 0.25},
            {"target": {"$ref": "Button", "component": "CallbackListProbe"}, "method": "Ping"},
            {"target": {"$ref": "Button/Panel", "component": "CallbackListProbe"}, "method": "TakeInt",
             "argument": 7},
            {"target": {"$ref": "Button/Panel", "component": "CallbackListProbe"}, "method": "TakeString",
             "argument": "go"},
            {"target": {"$ref": "Button/Panel", "component": "CallbackListProbe"}, "method": "TakeBool",
             "argument": true}
        ]}}}, {"type": "CallbackListProbe"}],
         "children": [{"name": "Panel", "components": [{"type": "CallbackListProbe"}]}]}
    ]})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
    ASSERT_EQ(roots.size(), 1u);
    auto* holder = roots[0]->GetComponent<CallbackListHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->response.Count(), 5u);
    roots[0]->GetComponent<CallbackListProbe>()->label = "button";
    roots[0]->GetTransform().Children()[0]->Owner().GetComponent<CallbackListProbe>()->label = "panel";

    holder->response.Invoke();

    EXPECT_EQ(calls, (std::vector<std::string>{"panel.TakeFloat(0.250000)", "button.Ping()", "panel.TakeInt(7)",
                                               "panel.TakeString(go)", "panel.TakeBool(true)"}));
}

struct BrokenArgumentCase {
    const char* argument;  // JSON text
    const char* message;   // fragment of the error line
};

class CallbackListBrokenArgumentTest : public CallbackListTest,
                                       public ::testing::WithParamInterface<BrokenArgumentCase> {};

TEST_P(CallbackListBrokenArgumentTest, ReportsTheFaultAtItsJsonPathAndKeepsNoArgument) {
    const BrokenArgumentCase& c = GetParam();
    const std::vector<GameObject*> roots = Build(std::string(R"({"objects": [{"name": "B", "components": [
        {"type": "CallbackListProbe"},
        {"type": "CallbackListHolder", "fields": {"response": {"calls": [
            {"target": {"$ref": "B", "component": "CallbackListProbe"}, "method": "Ping", "argument": )") +
                                                 c.argument + "}]}}}]}]}");
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
    // The path counts from zero: the probe is component 0, so the holder is components/1, and its
    // first entry is calls/0.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "inline.json: /objects/0/components/1/fields/response/calls/0/argument: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    // The entry itself stays in the list; at(0) would throw otherwise. Its argument is as empty as
    // if the key had been left out.
    const auto& entry = roots[0]->GetComponent<CallbackListHolder>()->response.calls.at(0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry.argument));
}

// 3000000000 is above the largest 32-bit int, 2147483647, and 1e40 is above the largest float,
// about 3.4e38. Both are refused instead of being wrapped or turned into infinity.
INSTANTIATE_TEST_SUITE_P(Arguments, CallbackListBrokenArgumentTest,
                         ::testing::Values(BrokenArgumentCase{"[1]", "expected null, a number, a string or a bool"},
                                           BrokenArgumentCase{R"({"x": 1})", "expected null, a number"},
                                           BrokenArgumentCase{"3000000000", "out of range"},
                                           BrokenArgumentCase{"1e40", "out of range"}));

TEST_F(CallbackListTest, CopiedHierarchyTargetsItsOwnComponents) {
    GameObject& original = GameObject::Create("Button");
    GameObject& panel = GameObject::Create("Panel");
    panel.GetTransform().SetParent(&original.GetTransform());
    auto& inside = panel.AddComponent<CallbackListProbe>("inside");
    CallbackListProbe& outside = Probe("outside");
    auto& holder = original.AddComponent<CallbackListHolder>();
    holder.response.Add(inside, "Ping");
    holder.response.Add(outside, "Ping");

    GameObject& copy = GameObject::Instantiate(original);

    const auto& copied = copy.GetComponent<CallbackListHolder>()->response;
    ASSERT_EQ(copied.Count(), 2u);
    auto* copiedInside = copy.GetTransform().Children().at(0)->Owner().GetComponent<CallbackListProbe>();
    EXPECT_EQ(copied.calls[0].target.Get(), copiedInside);
    // Without this check the comparison above would also pass if the two hierarchies shared one
    // probe.
    EXPECT_NE(copiedInside, &inside);
    EXPECT_EQ(copied.calls[1].target.Get(), &outside);  // outside the copy: still the same target
    EXPECT_EQ(holder.response.calls[0].target.Get(), &inside);
}

TEST_F(CallbackListTest, ObjectEntriesShowAndHideTheirObject) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"name": "Hud", "components": [{"type": "CallbackListHolder", "fields": {"response": {"calls": [
            {"object": {"$ref": "Hud/Panel"}, "method": "SetActive", "argument": true},
            {"object": {"$ref": "Hud/Banner"}, "method": "SetActive", "argument": false},
            {"object": {"$ref": "Hud/Banner"}, "method": "Destroy"},
            {"object": {"$ref": "Hud/Banner"}, "method": "SetActive", "argument": 1}
        ]}}}],
         "children": [{"name": "Panel", "active": false}, {"name": "Banner"}]}
    ]})");
    ASSERT_EQ(roots.size(), 1u);
    // An unknown method and a wrongly typed argument load without an error; they are reported when
    // the list is invoked.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
    GameObject& panel = roots[0]->GetTransform().Children().at(0)->Owner();
    GameObject& banner = roots[0]->GetTransform().Children().at(1)->Owner();
    ASSERT_FALSE(panel.ActiveSelf());

    roots[0]->GetComponent<CallbackListHolder>()->response.Invoke();

    EXPECT_TRUE(panel.ActiveSelf());
    // The last entry passes 1 to SetActive for the banner. Had it been taken as true, the banner
    // would be active again.
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no callable method 'Destroy'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "takes a bool; the callback gives an int"));
}

TEST_F(CallbackListTest, ObjectEntriesFollowACopyAndReportAGoneObject) {
    GameObject& original = GameObject::Create("Hud");
    GameObject& panel = GameObject::Create("Panel");
    panel.GetTransform().SetParent(&original.GetTransform());
    auto& holder = original.AddComponent<CallbackListHolder>();
    // The target is a child of the object to be copied, so the copy's entry must be redirected to
    // the copied panel.
    holder.response.AddSetActive(panel, false);

    GameObject& copy = GameObject::Instantiate(original);
    GameObject& copiedPanel = copy.GetTransform().Children().at(0)->Owner();
    copy.GetComponent<CallbackListHolder>()->response.Invoke();
    EXPECT_FALSE(copiedPanel.ActiveSelf());
    EXPECT_TRUE(panel.ActiveSelf());

    GameObject::Destroy(panel);
    engine.RunFrame();  // destruction takes effect at the end of the frame
    EXPECT_THROW(holder.response.Invoke(), engine::NullReferenceError);
}

}  // namespace
