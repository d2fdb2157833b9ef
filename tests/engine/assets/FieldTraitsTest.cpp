#include "engine/assets/FieldTraits.h"

#include <gtest/gtest.h>

#include <cstdint>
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
#include "src/assets/ObjectLoader.h"
#include "src/debug/LogCapture.h"

namespace {

using namespace engine;

// JSON gives an enum as its number, so these values are part of the input format: 2 is read as
// Angry, while the string "Angry" is an error.
enum class FieldMood { Calm = 0, Tense = 1, Angry = 2 };

// A plain value nested inside a component, alone or in a list. Its defaults of 0 and 1 show which
// parts a JSON object left out.
struct FieldRange {
    VEX_RECORD;
    float low = 0;
    float high = 1;
};

// The asset type that the event field accepts; its label shows that the file behind a reference
// was really read.
class FieldEvent : public DataAsset {
public:
    std::string label;
};

// A valid asset of a type unrelated to FieldEvent, used to provoke the type mismatch error on the
// event field.
class FieldOtherAsset : public DataAsset {};

// One field of every kind the loader reads, each with a default that no test value uses.
class FieldKinds : public Component {
public:
    bool flag = false;
    int count = 7;
    // Narrower than int, so the limits of the field's own type are tested: 255 fits, while 256 and
    // -1 are out of range.
    std::uint8_t level = 3;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "default";
    FieldMood mood = FieldMood::Tense;
    Vector3 offset{4, 5, 6};
    Quaternion turn;
    // An alpha of 0.4 tells two cases apart: a three-number colour must give alpha 1, not keep
    // this value.
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    Color32 paint{1, 2, 3, 4};
    // Not empty, so that replacing differs from appending: [1, 2, 3] must not become [9, 1, 2, 3],
    // and [] must clear it.
    std::vector<int> numbers{9};
    std::vector<std::string> names;
    // std::vector<bool> packs its items and returns proxies, not bool references, so a loader
    // cannot fill its items in place as it can with other vectors.
    std::vector<bool> switches;
    FieldRange range;
    std::vector<FieldRange> ranges;
    // Has the same type as spawnable below. The tests point this one at an object in the scene and
    // the other at a template.
    Ref<GameObject> target;
    // Refers to a component, so the JSON must name both an object and a component type on it.
    Ref<FieldKinds> peer;
    Ref<FieldEvent> event;
    Ref<GameObject> spawnable;
};

}  // namespace

// The type name given here also appears in messages, as in: unknown field "middle" on FieldRange.
VEX_REGISTER(FieldRange) {
    type.Field("low", &FieldRange::low);
    type.Field("high", &FieldRange::high);
}
VEX_REGISTER(FieldEvent) {
    type.Field("label", &FieldEvent::label);
}
VEX_REGISTER(FieldOtherAsset) {}
// A new member of FieldKinds needs a line here as well, or JSON that names it is reported as an
// unknown field.
VEX_REGISTER(FieldKinds) {
    type.Field("flag", &FieldKinds::flag);
    type.Field("count", &FieldKinds::count);
    type.Field("level", &FieldKinds::level);
    type.Field("speed", &FieldKinds::speed);
    type.Field("precise", &FieldKinds::precise);
    type.Field("label", &FieldKinds::label);
    type.Field("mood", &FieldKinds::mood);
    type.Field("offset", &FieldKinds::offset);
    type.Field("turn", &FieldKinds::turn);
    type.Field("tint", &FieldKinds::tint);
    type.Field("paint", &FieldKinds::paint);
    type.Field("numbers", &FieldKinds::numbers);
    type.Field("names", &FieldKinds::names);
    type.Field("switches", &FieldKinds::switches);
    type.Field("range", &FieldKinds::range);
    type.Field("ranges", &FieldKinds::ranges);
    type.Field("target", &FieldKinds::target);
    type.Field("peer", &FieldKinds::peer);
    type.Field("event", &FieldKinds::event);
    type.Field("spawnable", &FieldKinds::spawnable);
}

namespace {

// Not a file on disk: the JSON is built in memory, and this label stands where a file name would
// be in error messages.
constexpr const char* LABEL = "inline/Fields.json";
const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/loader";

// Compares with a newly made component instead of repeated literals, so a default changed in the
// class needs no change here. It is also the standard check for fault rows, where a bad value must
// leave the fields as they were.
void ExpectDefaults(const FieldKinds& kinds) {
    const FieldKinds defaults;
    EXPECT_EQ(kinds.flag, defaults.flag);
    EXPECT_EQ(kinds.count, defaults.count);
    EXPECT_EQ(kinds.level, defaults.level);
    EXPECT_EQ(kinds.speed, defaults.speed);
    EXPECT_EQ(kinds.precise, defaults.precise);
    EXPECT_EQ(kinds.label, defaults.label);
    EXPECT_EQ(kinds.mood, defaults.mood);
    EXPECT_EQ(kinds.offset, defaults.offset);
    EXPECT_EQ(kinds.turn, defaults.turn);
    EXPECT_EQ(kinds.tint, defaults.tint);
    EXPECT_EQ(kinds.paint.r, defaults.paint.r);
    EXPECT_EQ(kinds.paint.a, defaults.paint.a);
    EXPECT_EQ(kinds.numbers, defaults.numbers);
    EXPECT_EQ(kinds.names, defaults.names);
    EXPECT_EQ(kinds.switches, defaults.switches);
    EXPECT_EQ(kinds.range.low, defaults.range.low);
    EXPECT_EQ(kinds.range.high, defaults.range.high);
    // The list of records and the references start out empty, so they are tested directly.
    EXPECT_TRUE(kinds.ranges.empty());
    EXPECT_FALSE(kinds.target.IsSet());
    EXPECT_FALSE(kinds.peer.IsSet());
    EXPECT_FALSE(kinds.event.IsSet());
    EXPECT_FALSE(kinds.spawnable.IsSet());
}

// A headless engine over the test assets; Load builds a one-object scene ("Probe", with a sibling
// "Other") whose FieldKinds component takes the given field values.
class FieldTraitsTest : public ::testing::Test {
protected:
    // The argument is pasted in as it stands, so it must be a complete JSON object; "{}" sets
    // nothing. The result belongs to the world inside engine_ and must not be kept beyond the
    // test.
    const FieldKinds* Load(const std::string& fieldsJson) {
        const std::string text = R"({"objects": [{"name": "Probe", "components": [{"type": "FieldKinds", "fields": )" +
                                 fieldsJson + R"(}]}, {"name": "Other", "components": [{"type": "FieldKinds"}]}]})";
        const std::optional<nlohmann::json> document = FileLoadContext::ParseJson(text, LABEL);
        // An EXPECT, because a fatal ASSERT can only be used in a function returning void. After a
        // parse failure the code goes on with a null document.
        EXPECT_TRUE(document.has_value()) << text;
        World& world = engine_.GetWorld();
        world.BeginBuild();
        ObjectLoader loader(engine_.Assets(), world, LABEL);
        // Other stands after Probe in the text, so a "$ref" to it points forward. Such references
        // are resolved by the time Load returns.
        const std::vector<GameObject*> roots = loader.BuildScene(document.value_or(nlohmann::json()));
        world.EndBuild(roots);
        EXPECT_EQ(roots.size(), 2u);
        // Takes the first root, Probe, which is why expected errors start with
        // /objects/0/components/0. Callers must check for null before using the result.
        return roots.empty() ? nullptr : roots[0]->GetComponent<FieldKinds>();
    }

    [[nodiscard]] std::vector<std::string> Errors() const { return log_.Texts(LogLevel::Error); }

    // Constructed before the engine and destroyed after it, so the capture spans the engine's
    // whole life.
    LogCapture log_;
    Engine engine_{{.headless = true, .assetsRoot = ROOT}};
};

// One accepted input: fields is the text given to Load, and check looks at the component that came
// out.
struct ValueCase {
    const char* name;
    const char* fields;
    std::function<void(const FieldKinds&)> check;
};

void PrintTo(const ValueCase& value, std::ostream* out) {
    *out << value.name;
}

class FieldValueTest : public FieldTraitsTest, public ::testing::WithParamInterface<ValueCase> {};

// The error list is compared before the value, so a value that is read correctly but with a
// complaint fails too.
TEST_P(FieldValueTest, ReadsTheValueWithoutErrors) {
    const FieldKinds* kinds = Load(GetParam().fields);
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    GetParam().check(*kinds);
}

// Compares rotations by the angle between them, because q and -q are the same rotation and
// rounding shifts single components.
float AngleTo(const Quaternion& q, const Quaternion& expected) {
    return Quaternion::Angle(q, expected);
}

// Numbers convert where nothing is lost: 12.0 is accepted for an int and 3 for a float. The fault
// table has the counterpart, 1.5 for an int. Names of rows become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldValueTest,
    ::testing::Values(
        ValueCase{"Bool", R"({"flag": true})", [](const FieldKinds& k) { EXPECT_TRUE(k.flag); }},
        ValueCase{"Int", R"({"count": -42})", [](const FieldKinds& k) { EXPECT_EQ(k.count, -42); }},
        ValueCase{"IntFromWholeFloat", R"({"count": 12.0})", [](const FieldKinds& k) { EXPECT_EQ(k.count, 12); }},
        ValueCase{"NarrowIntAtItsLimit", R"({"level": 255})", [](const FieldKinds& k) { EXPECT_EQ(k.level, 255); }},
        ValueCase{"Float", R"({"speed": 2.25})", [](const FieldKinds& k) { EXPECT_FLOAT_EQ(k.speed, 2.25f); }},
        ValueCase{"FloatFromInteger", R"({"speed": 3})", [](const FieldKinds& k) { EXPECT_FLOAT_EQ(k.speed, 3.0f); }},
        ValueCase{"Double", R"({"precise": 0.1})", [](const FieldKinds& k) { EXPECT_DOUBLE_EQ(k.precise, 0.1); }},
        ValueCase{"String", R"({"label": "barrel"})", [](const FieldKinds& k) { EXPECT_EQ(k.label, "barrel"); }},
        ValueCase{"EnumByInteger", R"({"mood": 2})", [](const FieldKinds& k) { EXPECT_EQ(k.mood, FieldMood::Angry); }},
        ValueCase{"Vector3", R"({"offset": [1, -2, 3.5]})",
                  [](const FieldKinds& k) {
                      // The extra parentheses are needed: the macro would otherwise split its
                      // arguments at the commas inside the braces.
                      EXPECT_EQ(k.offset, (Vector3{1, -2, 3.5f}));
                  }},
        ValueCase{"QuaternionFromEulerDegrees", R"({"turn": [0, 90, 0]})",
                  [](const FieldKinds& k) {
                      // Three numbers are read as Euler angles in degrees, four as quaternion
                      // components in the order x, y, z, w.
                      EXPECT_LT(AngleTo(k.turn, Quaternion::AngleAxis(90, Vector3::Up())), 0.01f);
                      // Fixes the direction of the turn: +90 degrees about the up axis takes
                      // forward (0, 0, 1) to x = 1. A turn the other way would give -1.
                      const Vector3 forward = k.turn * Vector3{0, 0, 1};
                      EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
                  }},
        ValueCase{"QuaternionFromComponentsIsNormalised", R"({"turn": [0, 0, 2, 2]})",
                  [](const FieldKinds& k) {
                      // The length of [0, 0, 2, 2] is the root of 8, about 2.828. Dividing by it
                      // gives z = w = 0.707, the sine and cosine of 45 degrees, which is a turn of
                      // 90 degrees about z.
                      EXPECT_LT(AngleTo(k.turn, Quaternion::AngleAxis(90, Vector3{0, 0, 1})), 0.01f);
                      // The dot product with itself is the squared length; without normalising it
                      // would be 8.
                      EXPECT_NEAR(Quaternion::Dot(k.turn, k.turn), 1.0f, 1e-5f);
                  }},
        ValueCase{"Color", R"({"tint": [1, 0.5, 0.25, 0.5]})",
                  [](const FieldKinds& k) {
                      EXPECT_EQ(k.tint, (Color{1, 0.5f, 0.25f, 0.5f}));
                  }},
        ValueCase{"ColorWithoutAlphaIsOpaque", R"({"tint": [0, 1, 0]})",
                  [](const FieldKinds& k) {
                      // A missing alpha means opaque, not "keep the default", so the result is 1
                      // and not 0.4.
                      EXPECT_EQ(k.tint, (Color{0, 1, 0, 1}));
                  }},
        ValueCase{"Color32", R"({"paint": [255, 128, 0, 64]})",
                  [](const FieldKinds& k) {
                      // Channels are whole numbers from 0 to 255, unlike those of tint, which are
                      // fractions with 1 as opaque.
                      EXPECT_EQ(k.paint.r, 255);
                      EXPECT_EQ(k.paint.g, 128);
                      EXPECT_EQ(k.paint.b, 0);
                      EXPECT_EQ(k.paint.a, 64);
                  }},
        ValueCase{"Color32WithoutAlphaIsOpaque", R"({"paint": [10, 20, 30]})",
                  [](const FieldKinds& k) { EXPECT_EQ(k.paint.a, 255); }},
        ValueCase{"ListOfNumbersReplacesTheDefault", R"({"numbers": [1, 2, 3]})",
                  [](const FieldKinds& k) {
                      EXPECT_EQ(k.numbers, (std::vector<int>{1, 2, 3}));
                  }},
        ValueCase{"EmptyListClears", R"({"numbers": []})", [](const FieldKinds& k) { EXPECT_TRUE(k.numbers.empty()); }},
        ValueCase{"ListOfStrings", R"({"names": ["a", "b"]})",
                  [](const FieldKinds& k) {
                      EXPECT_EQ(k.names, (std::vector<std::string>{"a", "b"}));
                  }},
        ValueCase{"ListOfBools", R"({"switches": [true, false, true]})",
                  [](const FieldKinds& k) {
                      EXPECT_EQ(k.switches, (std::vector<bool>{true, false, true}));
                  }},
        ValueCase{"RecordKeepsFieldsItDoesNotName", R"({"range": {"high": 5}})",
                  [](const FieldKinds& k) {
                      // The JSON names only high, and low keeps its 0: a record is filled in, not
                      // replaced as a list is.
                      EXPECT_EQ(k.range.low, 0.0f);
                      EXPECT_EQ(k.range.high, 5.0f);
                  }},
        ValueCase{"ListOfRecords", R"({"ranges": [{"low": 1}, {"high": 3}]})",
                  [](const FieldKinds& k) {
                      ASSERT_EQ(k.ranges.size(), 2u);
                      EXPECT_EQ(k.ranges[0].low, 1.0f);
                      // The first item names only low, so its high is the default of FieldRange.
                      // The second item's 3 does not reach it.
                      EXPECT_EQ(k.ranges[0].high, 1.0f);
                      EXPECT_EQ(k.ranges[1].high, 3.0f);
                  }},
        ValueCase{"NullReference", R"({"target": null})", [](const FieldKinds& k) { EXPECT_FALSE(k.target.IsSet()); }},
        ValueCase{"ObjectReference", R"({"target": {"$ref": "Other"}})",
                  [](const FieldKinds& k) {
                      // The text in "$ref" is matched against object names in the scene.
                      ASSERT_TRUE(k.target.IsSet());
                      EXPECT_EQ(k.target->Name(), "Other");
                  }},
        ValueCase{"ComponentReference", R"({"peer": {"$ref": "Other", "component": "FieldKinds"}})",
                  [](const FieldKinds& k) {
                      ASSERT_TRUE(k.peer.IsSet());
                      // Both objects have a FieldKinds, so the owner's name proves that the
                      // reference did not end at Probe's own component.
                      EXPECT_EQ(k.peer->Owner().Name(), "Other");
                  }},
        ValueCase{"AssetReference", R"({"event": {"$asset": "Fields/Start"}})",
                  [](const FieldKinds& k) {
                      ASSERT_TRUE(k.event.IsSet());
                      // The label comes from the asset file, while the name is the last part of
                      // the resource path "Fields/Start".
                      EXPECT_EQ(k.event->label, "start");
                      EXPECT_EQ(k.event->Name(), "Start");
                  }},
        ValueCase{"TemplateReferenceNamesTheTemplateRoot", R"({"spawnable": {"$template": "Fields/Piece"}})",
                  [](const FieldKinds& k) {
                      ASSERT_TRUE(k.spawnable.IsSet());
                      EXPECT_EQ(k.spawnable->Name(), "Piece");
                      EXPECT_TRUE(k.spawnable->IsTemplate());
                      ASSERT_NE(k.spawnable->GetComponent<FieldKinds>(), nullptr);
                      // The template file sets 99, whereas the default is 7, so the template's own
                      // fields were loaded too.
                      EXPECT_EQ(k.spawnable->GetComponent<FieldKinds>()->count, 99);
                  }}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// An empty object is valid input: fields that are not named are left alone and not reported as
// missing.
TEST_F(FieldTraitsTest, AbsentFieldsKeepTheirDefaults) {
    const FieldKinds* kinds = Load("{}");
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ExpectDefaults(*kinds);
}

TEST_F(FieldTraitsTest, TemplateReferenceCanBeSpawned) {
    const FieldKinds* kinds = Load(R"({"spawnable": {"$template": "Fields/Piece"}})");
    ASSERT_NE(kinds, nullptr);
    ASSERT_TRUE(kinds->spawnable.IsSet());
    // Spawn takes the template by reference and returns a separate live object. It keeps the name
    // but not the template flag, and its address differs.
    GameObject& copy = engine_.GetWorld().Spawn(*kinds->spawnable);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(copy.Name(), "Piece");
    EXPECT_NE(&copy, kinds->spawnable.Get());
}

// One rejected input with its message. The error text starts with the field's place, so "offset/1"
// means the second item of offset.
struct FaultCase {
    const char* name;
    const char* fields;
    const char* error;  // the line after "<file>: /objects/0/components/0/fields/"
    // Extra checks; by default every field still has its default value.
    std::function<void(const FieldKinds&)> check = ExpectDefaults;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class FieldFaultTest : public FieldTraitsTest, public ::testing::WithParamInterface<FaultCase> {};

// The whole list is compared, so a second message caused by the first fault would also fail the
// test. The component must still exist, because one bad field does not stop the object from being
// built.
TEST_P(FieldFaultTest, ReportsOneErrorAtTheValueAndKeepsTheDefault) {
    const FieldKinds* kinds = Load(GetParam().fields);
    ASSERT_NE(kinds, nullptr);
    // For the first row this gives "ASSETS: inline/Fields.json:
    // /objects/0/components/0/fields/flag: expected true or false".
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string("ASSETS: ") + LABEL + ": /objects/0/components/0/fields/" +
                                                 GetParam().error});
    GetParam().check(*kinds);
}

// Types are not guessed: 1 is no bool and "7" is no int. A number must also fit its field, so
// 1e300 fails for a float, whose limit is about 3.4e38. References are checked against the field's
// type, so an object field refuses "$asset". Rows with an extra key or a stray "index" report it
// but still resolve the reference, and therefore bring their own check.
INSTANTIATE_TEST_SUITE_P(
    Faults, FieldFaultTest,
    ::testing::Values(
        FaultCase{"BoolFromNumber", R"({"flag": 1})", "flag: expected true or false"},
        FaultCase{"IntFromFraction", R"({"count": 1.5})", "count: expected an integer"},
        FaultCase{"IntFromString", R"({"count": "7"})", "count: expected an integer"},
        FaultCase{"IntOutOfRange", R"({"count": 1e10})", "count: out of range [-2147483648, 2147483647]"},
        FaultCase{"NarrowIntOutOfRange", R"({"level": 256})", "level: out of range [0, 255]"},
        FaultCase{"NegativeIntoUnsigned", R"({"level": -1})", "level: out of range [0, 255]"},
        FaultCase{"FloatFromString", R"({"speed": "fast"})", "speed: expected a number"},
        FaultCase{"FloatBeyondFloatRange", R"({"speed": 1e300})", "speed: out of range"},
        FaultCase{"StringFromNumber", R"({"label": 5})", "label: expected a string"},
        FaultCase{"EnumFromString", R"({"mood": "Angry"})", "mood: expected an integer"},
        FaultCase{"VectorTooShort", R"({"offset": [1, 2]})", "offset: expected an array of 3 numbers"},
        FaultCase{"VectorItemNotANumber", R"({"offset": [1, "x", 3]})", "offset/1: expected a number"},
        FaultCase{"RotationWrongLength", R"({"turn": [1, 2]})",
                  "turn: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
        FaultCase{"ZeroQuaternion", R"({"turn": [0, 0, 0, 0]})", "turn: a zero quaternion is not a rotation"},
        FaultCase{"ColorWrongLength", R"({"tint": [1, 2]})", "tint: expected an array of 3 or 4 numbers"},
        FaultCase{"Color32ChannelOutOfRange", R"({"paint": [256, 0, 0]})", "paint/0: out of range [0, 255]"},
        FaultCase{"Color32ChannelFraction", R"({"paint": [0, 0.5, 0]})", "paint/1: expected an integer"},
        FaultCase{"ListFromNumber", R"({"numbers": 3})", "numbers: expected an array"},
        FaultCase{"ListItemOfWrongKind", R"({"numbers": [1, "two", 3]})", "numbers/1: expected an integer",
                  [](const FieldKinds& k) {
                      // The bad item becomes 0 and is not dropped, so later items keep their
                      // index: 3 stays at position 2. The list counts as read, so the default {9}
                      // is gone.
                      EXPECT_EQ(k.numbers, (std::vector<int>{1, 0, 3}));
                  }},
        FaultCase{"RecordFromNumber", R"({"range": 4})", "range: expected an object of field values"},
        FaultCase{"RecordUnknownField", R"({"range": {"middle": 1}})",
                  "range/middle: unknown field \"middle\" on FieldRange"},
        FaultCase{"UnknownField", R"({"sped": 2})", "sped: unknown field \"sped\" on FieldKinds"},
        FaultCase{"ReferenceFromString", R"({"event": "Fields/Start"})",
                  "event: expected null, {\"$ref\": \"Path/To/Object\"}, {\"$asset\": \"Resource/Path\"} or "
                  "{\"$template\": \"Resource/Path\"}"},
        FaultCase{"ReferenceWithTwoKinds", R"({"target": {"$ref": "Other", "$asset": "Fields/Start"}})",
                  "target: expected null, {\"$ref\": \"Path/To/Object\"}, {\"$asset\": \"Resource/Path\"} or "
                  "{\"$template\": \"Resource/Path\"}"},
        FaultCase{"ReferenceWithUnknownKeyStillResolves", R"({"target": {"$ref": "Other", "extra": 1}})",
                  "target/extra: unknown key \"extra\" in a reference",
                  [](const FieldKinds& k) { EXPECT_TRUE(k.target.IsSet()); }},
        FaultCase{"ObjectReferenceIntoAssetField", R"({"event": {"$ref": "Other"}})",
                  "event: a data asset field takes {\"$asset\": ...}, not \"$ref\""},
        FaultCase{"AssetIntoObjectField", R"({"target": {"$asset": "Fields/Start"}})",
                  "target: a GameObject field takes {\"$ref\": ...} or {\"$template\": ...}, not \"$asset\""},
        FaultCase{"AssetIntoComponentField", R"({"peer": {"$asset": "Fields/Start"}})",
                  "peer: \"$asset\" needs a data asset field"},
        FaultCase{"TemplateIntoComponentField", R"({"peer": {"$template": "Fields/Piece"}})",
                  "peer: \"$template\" needs a GameObject field"},
        FaultCase{"ObjectIntoComponentField", R"({"peer": {"$ref": "Other"}})",
                  "peer: \"Other\" is an object; the field needs a FieldKinds (name it with \"component\")"},
        FaultCase{"IndexWithoutComponent", R"({"target": {"$ref": "Other", "index": 1}})",
                  "target/index: \"index\" needs \"component\"",
                  [](const FieldKinds& k) { EXPECT_TRUE(k.target.IsSet()); }},
        FaultCase{"MissingAsset", R"({"event": {"$asset": "Fields/Nope"}})", "event: unknown asset \"Fields/Nope\""},
        FaultCase{"AssetOfAnotherType", R"({"event": {"$asset": "Fields/Other"}})",
                  "event: asset \"Fields/Other\" is a FieldOtherAsset, not a FieldEvent"},
        FaultCase{"TemplateIntoAssetField", R"({"event": {"$asset": "Fields/Piece"}})",
                  "event: \"Fields/Piece\" is a template, not a data asset"},
        FaultCase{"AssetPathLeavingTheResources", R"({"event": {"$asset": "../scenes/Menu"}})",
                  "event: invalid resource path \"../scenes/Menu\""},
        FaultCase{"MissingTemplate", R"({"spawnable": {"$template": "Fields/Nope"}})",
                  "spawnable: unknown template \"Fields/Nope\""},
        FaultCase{"AssetAsTemplate", R"({"spawnable": {"$template": "Fields/Start"}})",
                  "spawnable: \"Fields/Start\" is a data asset, not a template"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
