#include "src/assets/ObjectLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/debug/LogCapture.h"
#include "support/Near.h"

namespace {

using vexmoor::testsupport::Within;
using namespace engine;

// A data asset for the sharing tests. Both label and holder are registered, so a file can set
// them. The holder field exists so that an asset file can attempt a scene reference, which the
// loader must refuse.
class LoaderEvent : public DataAsset {
public:
    void OnLoaded() override { ++loadedCalls; }
    std::string label;
    Ref<GameObject> holder;
    // Not registered as a field, so a file cannot set it by name. It counts OnLoaded calls, which
    // lets a test tell one shared load from two separate ones.
    int loadedCalls = 0;
};

// Carries one field for each kind of value under test: a plain integer, a reference to an object,
// a reference to a component, a list of references and a reference to an asset. The id also serves
// to recognise which marker a lookup returned.
class LoaderMarker : public Component {
public:
    int id = 0;
    Ref<GameObject> link;
    Ref<LoaderMarker> peer;
    std::vector<Ref<LoaderMarker>> peers;
    Ref<LoaderEvent> event;
};

// Derived from the marker to check two things: that inherited fields are read, and that a
// reference asking for the base type accepts a derived component.
class LoaderSubMarker : public LoaderMarker {
public:
    float extra = 0;
};

// Deliberately unrelated to LoaderMarker, so that a reference can name a component which exists
// but has the wrong type for the field.
class LoaderOther : public Component {
public:
    int value = 0;
};

}  // namespace

// The registered strings are the spellings that the JSON must use. Renaming one here without
// changing the test texts and data files turns it into an unknown field.
VEX_REGISTER(LoaderEvent) {
    type.Field("label", &LoaderEvent::label);
    type.Field("holder", &LoaderEvent::holder);
}
VEX_REGISTER(LoaderMarker) {
    type.Field("id", &LoaderMarker::id);
    type.Field("link", &LoaderMarker::link);
    type.Field("peer", &LoaderMarker::peer);
    type.Field("peers", &LoaderMarker::peers);
    type.Field("event", &LoaderMarker::event);
}
VEX_REGISTER(LoaderSubMarker) {
    // The extra field is the only one registered here; id, link and the others reach the derived
    // type through this base link. The reference test relies on it when it sets id to 3 on a
    // LoaderSubMarker.
    type.Base<LoaderMarker>();
    type.Field("extra", &LoaderSubMarker::extra);
}
VEX_REGISTER(LoaderOther) {
    type.Field("value", &LoaderOther::value);
}

namespace {

// Only a name for error messages: the scene text is passed in as a string, and nothing is read
// from this path. Build gives it to both the parser and the loader, so parse errors and build
// errors begin alike.
constexpr const char* LABEL = "inline/Loader.json";
// The two literals are joined at compile time, so the macro must expand to a string literal and
// not to a variable.
const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/loader";

// The object at "a/b/c" below `root` (nullptr when absent).
GameObject* At(GameObject* root, std::string_view path) {
    // Null passes straight through, so lookups can be nested, as in Marker(At(cp1,
    // "Banner/Pole")), and a missing object gives nullptr for an assertion to report.
    if (root == nullptr) return nullptr;
    if (path.empty()) return root;
    Transform* found = root->GetTransform().Find(path);
    return found != nullptr ? &found->Owner() : nullptr;
}

// Finds the marker at the given position among the object's LoaderMarker components. Derived
// LoaderSubMarkers count and other types do not, so on an object with a LoaderMarker and then a
// LoaderSubMarker, index 1 is the latter. Returns nullptr for a null object or an index past the
// end; the index must not be negative, since only the upper bound is checked.
LoaderMarker* Marker(GameObject* object, int index = 0) {
    if (object == nullptr) return nullptr;
    const std::vector<LoaderMarker*> markers = object->GetComponents<LoaderMarker>();
    return index < static_cast<int>(markers.size()) ? markers[static_cast<std::size_t>(index)] : nullptr;
}

// A headless engine over the test assets; Build parses a scene text and builds it into the live
// world as one batch, the way scene loading does.
class ObjectLoaderTest : public ::testing::Test {
protected:
    std::vector<GameObject*> Build(const std::string& text) {
        const std::optional<nlohmann::json> document = FileLoadContext::ParseJson(text, LABEL);
        // Leaves before BeginBuild, so text that does not parse never opens a batch that would
        // stay without its EndBuild. Callers see an empty list, the same as for a scene without
        // roots.
        if (!document) return {};
        World& world = engine_.GetWorld();
        world.BeginBuild();
        ObjectLoader loader(engine_.Assets(), world, LABEL);
        std::vector<GameObject*> roots = loader.BuildScene(*document);
        // EndBuild needs the roots that BuildScene returned, so it has to come after it, and the
        // loader must be finished by then.
        world.EndBuild(roots);
        return roots;
    }

    // Tests compare this with an empty vector instead of calling empty(), so that a failure prints
    // the unexpected lines.
    [[nodiscard]] std::vector<std::string> Errors() const { return log_.Texts(LogLevel::Error); }

    // Must stay declared before engine_. Members are constructed in this order and destroyed in
    // reverse, so the capture is in place before the engine starts and outlasts its shutdown.
    LogCapture log_;
    Engine engine_{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(ObjectLoaderTest, BuildsNamesTagsActivityPlacementComponentsAndChildren) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"name": "Barrel", "tag": "barrel", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "LoaderMarker", "fields": {"id": 1}},
                        {"type": "LoaderOther", "enabled": false, "fields": {"value": 5}}],
         "children": [{"name": "Lid", "active": false, "rotation": [0, 0, 0.7071068, 0.7071068]}, {"name": "Hoop"}]},
        {"name": "Plain"}
    ]})");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(roots.size(), 2u);
    GameObject& barrel = *roots[0];
    EXPECT_EQ(barrel.Name(), "Barrel");
    EXPECT_EQ(barrel.Tag(), "barrel");
    EXPECT_TRUE(Within(barrel.GetTransform().LocalPosition(), {1, 2, 3}, 1e-4f));
    EXPECT_LT(Quaternion::Angle(barrel.GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_TRUE(Within(barrel.GetTransform().LocalScale(), {2, 2, 2}, 1e-4f));
    ASSERT_EQ(barrel.Components().size(), 2u);
    EXPECT_EQ(Marker(&barrel)->id, 1);
    ASSERT_NE(barrel.GetComponent<LoaderOther>(), nullptr);
    EXPECT_EQ(barrel.GetComponent<LoaderOther>()->value, 5);
    EXPECT_FALSE(barrel.GetComponent<LoaderOther>()->Enabled());
    EXPECT_TRUE(Marker(&barrel)->Enabled());

    ASSERT_EQ(barrel.GetTransform().ChildCount(), 2);
    GameObject& lid = barrel.GetTransform().GetChild(0)->Owner();
    GameObject& hoop = barrel.GetTransform().GetChild(1)->Owner();
    EXPECT_EQ(lid.Name(), "Lid");
    EXPECT_EQ(hoop.Name(), "Hoop");
    EXPECT_FALSE(lid.ActiveSelf());
    EXPECT_FALSE(lid.ActiveInHierarchy());
    EXPECT_TRUE(hoop.ActiveInHierarchy());
    EXPECT_LT(Quaternion::Angle(lid.GetTransform().LocalRotation(), Quaternion::AngleAxis(90, {0, 0, 1})), 0.01f);

    const GameObject& plain = *roots[1];
    EXPECT_EQ(plain.Tag(), "Untagged");
    EXPECT_TRUE(plain.ActiveSelf());
    EXPECT_TRUE(Within(plain.GetTransform().LocalPosition(), Vector3::Zero(), 1e-4f));
    EXPECT_EQ(plain.GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_TRUE(Within(plain.GetTransform().LocalScale(), Vector3::One(), 1e-4f));
    EXPECT_TRUE(plain.Components().empty());
    EXPECT_EQ(plain.GetTransform().ChildCount(), 0);
}

// First refers to Second/Inner, which comes later in the text, so references cannot be resolved
// while the objects are still being read; the targets have to exist first. Paths start at a root's
// name, and a component reference adds a type and an optional index that defaults to the first
// match.
TEST_F(ObjectLoaderTest, ResolvesReferencesForwardBackwardAndToComponents) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"name": "First", "components": [{"type": "LoaderMarker", "fields": {
            "id": 1,
            "link": {"$ref": "Second/Inner"},
            "peer": {"$ref": "Second", "component": "LoaderMarker", "index": 1},
            "peers": [{"$ref": "First", "component": "LoaderMarker"}, null,
                      {"$ref": "Second/Inner", "component": "LoaderSubMarker"}]}}]},
        {"name": "Second",
         "components": [{"type": "LoaderMarker", "fields": {"id": 2, "link": {"$ref": "First"}}},
                        {"type": "LoaderSubMarker", "fields": {"id": 3, "extra": 0.5}}],
         "children": [{"name": "Inner", "components": [{"type": "LoaderSubMarker", "fields": {"id": 4}}]}]}
    ]})");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(roots.size(), 2u);
    GameObject* first = roots[0];
    GameObject* second = roots[1];
    GameObject* inner = At(second, "Inner");
    // Asserted before the comparisons below, which dereference these markers.
    ASSERT_NE(Marker(first), nullptr);
    ASSERT_NE(Marker(second, 1), nullptr);
    ASSERT_NE(Marker(inner), nullptr);

    EXPECT_EQ(Marker(first)->link.Get(), inner);              // forward, below a later root
    // Second holds a LoaderMarker at position 0 and a LoaderSubMarker at position 1, so asking for
    // LoaderMarker with index 1 must yield the latter.
    EXPECT_EQ(Marker(first)->peer.Get(), Marker(second, 1));  // a derived type counts as its base
    EXPECT_EQ(Marker(second)->link.Get(), first);             // backward
    ASSERT_EQ(Marker(first)->peers.size(), 3u);
    EXPECT_EQ(Marker(first)->peers[0].Get(), Marker(first));
    // A null entry keeps its place in the list as an unset reference. Dropping it would shift
    // Inner's marker from slot 2 to slot 1.
    EXPECT_FALSE(Marker(first)->peers[1].IsSet());
    EXPECT_EQ(Marker(first)->peers[2].Get(), Marker(inner));
    // Fields of the base type are read on the derived one.
    auto* sub = dynamic_cast<LoaderSubMarker*>(Marker(second, 1));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->id, 3);
    // Exact comparison works because 0.5 has an exact float representation.
    EXPECT_EQ(sub->extra, 0.5f);
}

TEST_F(ObjectLoaderTest, NestedTemplateInstancesAreCopiesWithTheirOwnReferences) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [{"name": "Course",
        "components": [{"type": "LoaderMarker", "fields": {
            "link": {"$ref": "Course/CP2/Banner/Pole"},
            "peer": {"$ref": "Course/CP1/Banner/Cloth", "component": "LoaderMarker", "index": 1}}}],
        "children": [
            {"template": "Loader/Templates/Checkpoint", "name": "CP1", "position": [10, 0, 0]},
            {"template": "Loader/Templates/Checkpoint", "name": "CP2", "position": [20, 0, 0], "active": false}
        ]}]})");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(roots.size(), 1u);
    GameObject* course = roots[0];
    GameObject* cp1 = At(course, "CP1");
    GameObject* cp2 = At(course, "CP2");
    ASSERT_NE(cp1, nullptr);
    ASSERT_NE(cp2, nullptr);
    EXPECT_TRUE(Within(cp1->GetTransform().LocalPosition(), {10, 0, 0}, 1e-4f));
    EXPECT_FALSE(cp2->ActiveSelf());
    EXPECT_TRUE(cp1->ActiveInHierarchy());

    // The checkpoint's own nested flag, with the checkpoint's override on its pole.
    GameObject* banner = At(cp1, "Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Tag(), "flag");
    EXPECT_TRUE(Within(banner->GetTransform().LocalPosition(), {0, 2, 0}, 1e-4f));
    ASSERT_NE(Marker(At(cp1, "Banner/Pole")), nullptr);
    EXPECT_EQ(Marker(At(cp1, "Banner/Pole"))->id, 20);
    EXPECT_FALSE(At(cp1, "Banner/Cloth")->ActiveSelf());

    // References inside the template point at this copy's objects.
    ASSERT_NE(Marker(cp1), nullptr);
    EXPECT_EQ(Marker(cp1)->id, 10);
    EXPECT_EQ(Marker(cp1)->link.Get(), At(cp1, "Banner/Pole"));
    EXPECT_EQ(Marker(cp1)->peer.Get(), Marker(At(cp1, "Banner/Cloth"), 1));
    EXPECT_EQ(Marker(cp2)->link.Get(), At(cp2, "Banner/Pole"));

    // References from the scene continue through the instances' objects.
    EXPECT_EQ(Marker(course)->link.Get(), At(cp2, "Banner/Pole"));
    ASSERT_NE(Marker(course)->peer.Get(), nullptr);
    EXPECT_EQ(Marker(course)->peer->id, 4);
    EXPECT_EQ(&Marker(course)->peer->Owner(), At(cp1, "Banner/Cloth"));
}

// Instancing must not add to the template world. The count is taken after the first scene and has
// to be unchanged after an identical second one.
TEST_F(ObjectLoaderTest, TemplatesAreBuiltOnceIntoTheTemplateWorld) {
    const std::string scene = R"({"objects": [{"template": "Loader/Templates/Checkpoint", "name": "A"},
                                              {"template": "Loader/Templates/Checkpoint", "name": "B"}]})";
    ASSERT_EQ(Build(scene).size(), 2u);
    World& templates = engine_.Assets().TemplateWorld();
    const std::size_t templateObjects = templates.ObjectCount();
    // Flag (3 objects) and Checkpoint (its root and a copy of Flag).
    EXPECT_EQ(templateObjects, 7u);
    ASSERT_EQ(Build(scene).size(), 2u);
    EXPECT_EQ(templates.ObjectCount(), templateObjects);

    GameObject* checkpoint = engine_.Assets().LoadTemplate("Loader/Templates/Checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_TRUE(checkpoint->IsTemplate());
    // The template's own reference must stay within the template and not follow one of the
    // instances made from it.
    EXPECT_EQ(Marker(checkpoint)->link.Get(), At(checkpoint, "Banner/Pole"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ObjectLoaderTest, OverridesChangeTheInstanceAndNotTheTemplate) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"template": "Loader/Templates/Flag", "name": "Start", "rotation": [0, 0, 90], "scale": [1, 3, 1],
         "overrides": [
            {"path": "", "tag": "start", "components": [{"type": "LoaderMarker", "fields": {"id": 100}}]},
            {"path": "Cloth", "active": true, "name": "Sail",
             "components": [{"type": "LoaderMarker", "index": 1, "enabled": false,
                             "fields": {"id": 400, "link": {"$ref": "Start/Pole"}}}]},
            {"path": "Pole", "components": [{"type": "LoaderMarker", "fields": {"event": {"$asset": "Loader/Events/Shared"}}}]}
         ]}]})");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(roots.size(), 1u);
    GameObject* start = roots[0];
    EXPECT_EQ(start->Name(), "Start");
    EXPECT_EQ(start->Tag(), "start");
    EXPECT_EQ(Marker(start)->id, 100);
    EXPECT_LT(Quaternion::Angle(start->GetTransform().LocalRotation(), Quaternion::Euler(0, 0, 90)), 0.01f);
    EXPECT_TRUE(Within(start->GetTransform().LocalScale(), {1, 3, 1}, 1e-4f));
    EXPECT_TRUE(Within(start->GetTransform().LocalPosition(), Vector3::Zero(), 1e-4f));

    GameObject* sail = At(start, "Sail");
    ASSERT_NE(sail, nullptr);
    EXPECT_TRUE(sail->ActiveInHierarchy());
    ASSERT_NE(Marker(sail, 1), nullptr);
    EXPECT_EQ(Marker(sail, 0)->id, 3);
    EXPECT_TRUE(Marker(sail, 0)->Enabled());
    EXPECT_EQ(Marker(sail, 1)->id, 400);
    EXPECT_FALSE(Marker(sail, 1)->Enabled());
    EXPECT_EQ(Marker(sail, 1)->link.Get(), At(start, "Pole"));
    ASSERT_TRUE(Marker(At(start, "Pole"))->event.IsSet());
    EXPECT_EQ(Marker(At(start, "Pole"))->event->label, "shared");

    GameObject* flag = engine_.Assets().LoadTemplate("Loader/Templates/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Tag(), "flag");
    EXPECT_EQ(Marker(flag)->id, 1);
    GameObject* cloth = At(flag, "Cloth");
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->ActiveSelf());
    EXPECT_EQ(Marker(cloth, 1)->id, 4);
    EXPECT_TRUE(Marker(cloth, 1)->Enabled());
    EXPECT_FALSE(Marker(At(flag, "Pole"))->event.IsSet());
}

// Sharing is shown by pointer equality, and the single load by the OnLoaded counter. A direct Load
// from code must give the same object as the fields did.
TEST_F(ObjectLoaderTest, AnAssetIsLoadedOnceAndSharedByEveryField) {
    const std::vector<GameObject*> roots = Build(R"({"objects": [
        {"name": "A", "components": [{"type": "LoaderMarker", "fields": {"event": {"$asset": "Loader/Events/Shared"}}}]},
        {"name": "B", "components": [{"type": "LoaderMarker", "fields": {"event": {"$asset": "Loader/Events/Shared"}}}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    LoaderEvent* shared = Marker(roots[0])->event.Get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Marker(roots[1])->event.Get(), shared);
    EXPECT_EQ(shared->loadedCalls, 1);
    EXPECT_EQ(engine_.Assets().Load<LoaderEvent>("Loader/Events/Shared"), shared);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// --- broken content: one error line each, the rest of the file still loads

// A chain of `levels` objects, each the only child of the one before; `deepest` is added to the
// last object's keys.
std::string Nested(int levels, std::string_view deepest = "") {
    // Left without its closing brace so that more keys can follow. Nested(2) gives {"name":
    // "Deep0", "children": [{"name": "Deep1"}]}. The deepest text goes in before the closing
    // brackets, so it has to begin with a comma.
    std::string text = R"({"name": "Deep0")";
    for (int i = 1; i < levels; ++i) text += R"(, "children": [{"name": "Deep)" + std::to_string(i) + "\"";
    text += deepest;
    for (int i = 1; i < levels; ++i) text += "}]";
    return text + "}";
}

std::string Repeat(std::string_view part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

// One row of the table below, and one test when instantiated. A row that leaves out check still
// goes through the common checks on the error line and the healthy root.
struct BrokenCase {
    const char* name;
    // Since the healthy root takes index 0, pointers in the expected errors start at /objects/1.
    std::string objects;  // what follows the healthy first root, or a whole document when raw
    std::string error;    // "{scene}" and "{resources}" stand for the scene label and the resources folder
    // Runs only for rows that are not raw, after the first root has been verified.
    std::function<void(const std::vector<GameObject*>&)> check = nullptr;
    bool raw = false;         // `objects` is the whole scene text; nothing is expected to be built
    bool prefixOnly = false;  // the error ends with the JSON parser's own wording
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as BrokenCase. Without it, a failure would print the struct as raw bytes.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.name;
}

class BrokenInputTest : public ObjectLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

std::string Expand(std::string text) {
    // The placeholders keep the table free of machine-dependent paths; they are filled in when a
    // test runs.
    const std::pair<std::string, std::string> replacements[] = {{"{scene}", LABEL},
                                                                {"{resources}", ROOT + "/resources"}};
    // The search resumes behind the inserted text, so a replacement that happened to contain its
    // own placeholder could not cause an endless loop.
    for (const auto& [from, to] : replacements)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// Shared body for the table's rows. It asserts the exact error count, then the wording, then that
// the healthy root was built in full despite its broken neighbour, and last whatever the row
// itself adds.
TEST_P(BrokenInputTest, ReportsOneErrorWithFileAndPointerAndBuildsTheRest) {
    const BrokenCase& broken = GetParam();
    // Its two components are also targets for the broken rows: one row asks for a marker at index
    // 3, which is absent, and another points a LoaderMarker reference at the LoaderOther.
    const std::string healthy =
        R"({"name": "Survivor", "components": [{"type": "LoaderMarker", "fields": {"id": 42}}, {"type": "LoaderOther"}]})";
    const std::vector<GameObject*> roots =
        Build(broken.raw ? broken.objects : R"({"objects": [)" + healthy + ", " + broken.objects + "]}");

    const std::vector<std::string> errors = Errors();
    // Stops here unless there is exactly one line, because errors[0] is read next. A second,
    // follow-on error for the same mistake is a failure too.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    const std::string expected = "ASSETS: " + Expand(broken.error);
    if (broken.prefixOnly)
        EXPECT_EQ(errors[0].substr(0, expected.size()), expected);
    else
        EXPECT_EQ(errors[0], expected);

    // A raw document has no healthy root to look for, so the test ends once nothing was built.
    if (broken.raw) {
        EXPECT_TRUE(roots.empty());
        return;
    }
    // Only a lower bound, as some rows lose the second root and others keep it; a row that cares
    // states the exact size in its check.
    ASSERT_GE(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "Survivor");
    ASSERT_NE(Marker(roots[0]), nullptr);
    EXPECT_EQ(Marker(roots[0])->id, 42);
    if (broken.check) broken.check(roots);
}

// Each error names the file, then the path of keys and indices to the bad value. In the NotJson
// row the text is 33 characters long and ends too early, so the parser complains at column 34.
// Errors inside a template or asset name that file and not the scene, with a path that starts at
// its own top level.
const BrokenCase BROKEN_CASES[] = {
    {.name = "NotJson",
     .objects = R"({"objects": [{"name": "Survivor"})",
     .error = "{scene}: not valid JSON: parse error at line 1, column 34",
     .raw = true,
     .prefixOnly = true},
    {.name = "TemplateDocumentAsScene",
     .objects = R"({"object": {"name": "Survivor"}})",
     .error = "{scene}: expected a scene: {\"objects\": [...]}",
     .raw = true},
    {.name = "ObjectsNotAnArray",
     .objects = R"({"objects": {"name": "Survivor"}})",
     .error = "{scene}: /objects: expected an array of objects",
     .raw = true},
    {.name = "ObjectNotAnObject",
     .objects = "5",
     .error = "{scene}: /objects/1: expected an object",
     .check = [](const auto& roots) { EXPECT_EQ(roots.size(), 1u); }},
    {.name = "UnknownKey",
     .objects = R"({"name": "B", "postion": [1, 2, 3]})",
     .error = "{scene}: /objects/1/postion: unknown key \"postion\"",
     .check = [](const auto& roots) { EXPECT_EQ(roots.size(), 2u); }},
    {.name = "MissingName",
     .objects = R"({"tag": "nameless"})",
     .error = "{scene}: /objects/1: missing \"name\"",
     .check =
         [](const auto& roots) {
             ASSERT_EQ(roots.size(), 2u);
             // Without a name the object is still built under a fallback name, and its other keys
             // are applied.
             EXPECT_EQ(roots[1]->Name(), "GameObject");
             EXPECT_EQ(roots[1]->Tag(), "nameless");
         }},
    {.name = "UnknownComponentTypeIsSkipped",
     .objects = R"({"name": "B", "components": [{"type": "Nope"}, {"type": "LoaderMarker", "fields": {"id": 7}}]})",
     .error = "{scene}: /objects/1/components/0/type: unknown component type \"Nope\"",
     .check =
         [](const auto& roots) {
             ASSERT_EQ(roots.size(), 2u);
             // The unknown component leaves no empty slot; the marker after it is the only
             // component.
             ASSERT_EQ(roots[1]->Components().size(), 1u);
             EXPECT_EQ(Marker(roots[1])->id, 7);
         }},
    {.name = "DataAssetTypeAsComponent",
     .objects = R"({"name": "B", "components": [{"type": "LoaderEvent"}]})",
     .error = "{scene}: /objects/1/components/0/type: unknown component type \"LoaderEvent\""},
    {.name = "UnknownFieldIsSkipped",
     .objects = R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"idd": 3, "id": 8}}]})",
     .error = "{scene}: /objects/1/components/0/fields/idd: unknown field \"idd\" on LoaderMarker",
     .check = [](const auto& roots) { EXPECT_EQ(Marker(roots.at(1))->id, 8); }},
    {.name = "WrongValueTypeKeepsTheDefault",
     .objects = R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"id": "eight"}}]})",
     .error = "{scene}: /objects/1/components/0/fields/id: expected an integer",
     .check = [](const auto& roots) { EXPECT_EQ(Marker(roots.at(1))->id, 0); }},
    {.name = "MissingAsset",
     .objects =
         R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"event": {"$asset": "Loader/Events/Nope"}}}]})",
     .error = "{scene}: /objects/1/components/0/fields/event: unknown asset \"Loader/Events/Nope\"",
     .check = [](const auto& roots) { EXPECT_FALSE(Marker(roots.at(1))->event.IsSet()); }},
    {.name = "DanglingReference",
     .objects =
         R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"link": {"$ref": "Survivor/Ghost"}}}]})",
     .error = "{scene}: /objects/1/components/0/fields/link: no object \"Survivor/Ghost\" in this file",
     .check = [](const auto& roots) { EXPECT_FALSE(Marker(roots.at(1))->link.IsSet()); }},
    {.name = "ReferenceToAMissingComponent",
     .objects =
         R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"peer": {"$ref": "Survivor", "component": "LoaderMarker", "index": 3}}}]})",
     .error = "{scene}: /objects/1/components/0/fields/peer: \"Survivor\" has no component LoaderMarker at index 3"},
    {.name = "ReferenceToAComponentOfAnotherType",
     .objects =
         R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"peer": {"$ref": "Survivor", "component": "LoaderOther"}}}]})",
     .error =
         "{scene}: /objects/1/components/0/fields/peer: component LoaderOther of \"Survivor\" is not a LoaderMarker",
     .check = [](const auto& roots) { EXPECT_FALSE(Marker(roots.at(1))->peer.IsSet()); }},
    {.name = "ReferenceInsideAnAssetFile",
     .objects =
         R"({"name": "B", "components": [{"type": "LoaderMarker", "fields": {"event": {"$asset": "Loader/Broken/RefInAsset"}}}]})",
     .error =
         "{resources}/Loader/Broken/RefInAsset.json: /fields/holder: a data asset file cannot refer to scene objects "
         "(\"$ref\")",
     .check =
         [](const auto& roots) {
             // Only the refused field is lost: the asset itself loads, and its label is read.
             ASSERT_TRUE(Marker(roots.at(1))->event.IsSet());
             EXPECT_EQ(Marker(roots.at(1))->event->label, "kept");
             EXPECT_FALSE(Marker(roots.at(1))->event->holder.IsSet());
         }},
    {.name = "SelfIncludingTemplate",
     .objects = R"({"template": "Loader/Broken/SelfInclude"})",
     .error = "{resources}/Loader/Broken/SelfInclude.json: /object/children/0/template: template cycle: "
              "Loader/Broken/SelfInclude > Loader/Broken/SelfInclude",
     .check =
         [](const auto& roots) {
             ASSERT_EQ(roots.size(), 2u);
             EXPECT_EQ(roots[1]->Name(), "Loop");
             EXPECT_EQ(Marker(roots[1])->id, 5);
             // Only the child that would include the template again is dropped, while its sibling
             // Tail is kept.
             ASSERT_EQ(roots[1]->GetTransform().ChildCount(), 1);
             EXPECT_EQ(roots[1]->GetTransform().GetChild(0)->Owner().Name(), "Tail");
         }},
    {.name = "TemplatesIncludingEachOther",
     .objects = R"({"template": "Loader/Broken/CycleA"})",
     .error = "{resources}/Loader/Broken/CycleB.json: /object/children/0/template: template cycle: "
              "Loader/Broken/CycleA > Loader/Broken/CycleB > Loader/Broken/CycleA",
     .check =
         [](const auto& roots) {
             ASSERT_EQ(roots.size(), 2u);
             EXPECT_NE(At(roots[1], "B/BChild"), nullptr);
             // CycleB's attempt to include CycleA is left out, so B ends up with just BChild.
             EXPECT_EQ(At(roots[1], "B")->GetTransform().ChildCount(), 1);
         }},
    {.name = "TemplateFileNotJson",
     .objects = R"({"template": "Loader/Broken/NotJson"})",
     .error = "{resources}/Loader/Broken/NotJson.json: not valid JSON: ",
     .check = [](const auto& roots) { EXPECT_EQ(roots.size(), 1u); },
     .prefixOnly = true},
    {.name = "UnknownTemplate",
     .objects = R"({"template": "Loader/Nope", "name": "B"})",
     .error = "{scene}: /objects/1/template: unknown template \"Loader/Nope\"",
     .check = [](const auto& roots) { EXPECT_EQ(roots.size(), 1u); }},
    {.name = "OverridePathNotInTheTemplate",
     .objects =
         R"({"template": "Loader/Templates/Flag", "overrides": [{"path": "Mast", "tag": "x"}, {"path": "Pole", "tag": "pole"}]})",
     .error = "{scene}: /objects/1/overrides/0/path: no object \"Mast\" in template \"Loader/Templates/Flag\"",
     .check = [](const auto& roots) { EXPECT_EQ(At(roots.at(1), "Pole")->Tag(), "pole"); }},
    {.name = "OverrideOfAMissingComponent",
     .objects =
         R"({"template": "Loader/Templates/Flag", "overrides": [{"path": "Pole", "components": [{"type": "LoaderOther"}]}]})",
     .error = "{scene}: /objects/1/overrides/0/components/0: \"Pole\" has no component LoaderOther"},
    {.name = "FieldSetTwiceInOneFile",
     .objects = R"({"template": "Loader/Templates/Flag", "overrides": [
                      {"path": "", "components": [{"type": "LoaderMarker", "fields": {"id": 1000}}]},
                      {"path": "", "components": [{"type": "LoaderMarker", "fields": {"id": 2000}}]}]})",
     .error = "{scene}: /objects/1/overrides/1/components/0/fields/id: field \"id\" is set twice in this file",
     .check = [](const auto& roots) { EXPECT_EQ(Marker(roots.at(1))->id, 1000); }},
    {.name = "ExcessiveNesting",
     .objects = Nested(300),
     .error = "{scene}: /objects/1" + Repeat("/children/0", ObjectLoader::MAX_OBJECT_DEPTH) +
              ": objects nested deeper than 256 levels",
     .check =
         [](const auto& roots) {
             ASSERT_EQ(roots.size(), 2u);
             // Counts the root as level 1. Of the 300 levels in the text, 256 are built. The
             // expected pointer has 256 children steps below that root, which names level 257, the
             // first one that does not fit.
             int levels = 1;
             for (Transform* t = &roots[1]->GetTransform(); t->ChildCount() > 0; t = t->GetChild(0)) ++levels;
             EXPECT_EQ(levels, ObjectLoader::MAX_OBJECT_DEPTH);
         }},
    {.name = "TemplateInstanceTooDeep",
     // The instance itself would fit at depth 256, but its template adds a level below it.
     .objects = Nested(ObjectLoader::MAX_OBJECT_DEPTH - 1, R"(, "children": [{"template": "Loader/Templates/Flag"}])"),
     .error = "{scene}: /objects/1" + Repeat("/children/0", ObjectLoader::MAX_OBJECT_DEPTH - 1) +
              ": objects nested deeper than 256 levels"},
};

// The name function turns each row's name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenInputTest, ::testing::ValuesIn(BROKEN_CASES),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Uses the loader directly on a separate world, without Build and its BeginBuild and EndBuild
// pair. A template document has a single "object" where a scene has an "objects" list. The world
// is declared before the loader that works on it, so it is destroyed after it.
TEST_F(ObjectLoaderTest, BuildsIntoATemplateWorldWithoutCallbacks) {
    World templates(false);
    ObjectLoader loader(engine_.Assets(), templates, LABEL);
    const std::optional<nlohmann::json> document = FileLoadContext::ParseJson(
        R"({"object": {"name": "Root", "components": [{"type": "LoaderMarker", "fields": {"link": {"$ref": "Root/Child"}}}],
                       "children": [{"name": "Child"}]}})",
        LABEL);
    ASSERT_TRUE(document.has_value());
    GameObject* root = loader.BuildTemplate(*document);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsTemplate());
    // The file does not switch the root off; it is inactive because it lives in a template world.
    EXPECT_FALSE(root->ActiveInHierarchy());
    // As in a scene, the path begins with the root's own name, so Root/Child is the child and not
    // a grandchild.
    EXPECT_EQ(Marker(root)->link.Get(), At(root, "Child"));
    EXPECT_EQ(loader.ErrorCount(), 0);
}

}  // namespace
