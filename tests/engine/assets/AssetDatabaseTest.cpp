#include "engine/assets/AssetDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/debug/LogCapture.h"

namespace {

using namespace engine;

// OnLoaded counts its calls and copies the name it sees, so a test can tell how often loading ran
// and whether the name was already set by then.
class DbEvent : public DataAsset {
public:
    void OnLoaded() override {
        ++loadedCalls;
        nameAtLoad = Name();
    }
    std::string label;
    // The WrongValue file expects this 1 to survive a bad value, while Start sets 3, which proves
    // that a good value is read.
    int priority = 1;
    int loadedCalls = 0;
    std::string nameAtLoad;
};

// Adds no members: it is there to show that a request for DbEvent also accepts a derived type,
// while a request for this type leaves plain DbEvents out.
class DbSpecialEvent : public DbEvent {};

// The pure virtual function makes this type impossible to create. It is still registered, so that
// a file naming it gets the "cannot be created" error and not "unknown data asset type".
class DbAbstractEvent : public DataAsset {
public:
    virtual void Fire() = 0;
};

// Holds a reference to another asset type, one to its own type so that assets can form a circle,
// and one to a GameObject, which the tests fill with a template.
class DbTheme : public DataAsset {
public:
    Color tint;
    Ref<DbEvent> event;
    Ref<DbTheme> next;
    Ref<GameObject> prop;
};

// A registered type that is a component: the database must refuse it as an asset although its name
// is known.
class DbMarker : public Component {};

}  // namespace

// The strings are the keys allowed under "fields" in a file. A key that is not listed, such as
// "lable", is reported as an unknown field on DbEvent.
VEX_REGISTER(DbEvent) {
    type.Field("label", &DbEvent::label);
    type.Field("priority", &DbEvent::priority);
}
VEX_REGISTER(DbSpecialEvent) {
    type.Base<DbEvent>();
}
VEX_REGISTER(DbAbstractEvent) {}
VEX_REGISTER(DbTheme) {
    type.Field("tint", &DbTheme::tint);
    type.Field("event", &DbTheme::event);
    type.Field("next", &DbTheme::next);
    type.Field("prop", &DbTheme::prop);
}
VEX_REGISTER(DbMarker) {}

namespace {

// The macro is joined to the literal after it, so it must expand to a string literal and not to a
// variable.
const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/loader";
// Built from ROOT, so it must stay below it: constants in one source file are initialised from top
// to bottom.
const std::string RESOURCES = ROOT + "/resources";

// Keeps the order of the list, so comparing the result checks sorting as well as content.
std::vector<std::string> PathsOf(const auto& assets) {
    std::vector<std::string> paths;
    for (const DataAsset* asset : assets) paths.push_back(asset->ResourcePath());
    return paths;
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> Errors() const { return log_.Texts(LogLevel::Error); }

    AssetDatabase& Assets() { return engine_.Assets(); }

    // Declared before the engine, so it is constructed first and destroyed last, and messages from
    // engine start-up fall within its lifetime.
    LogCapture log_;
    Engine engine_{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(AssetDatabaseTest, LoadsAnAssetOnceWithItsIdentity) {
    DbEvent* start = Assets().Load<DbEvent>("Db/Events/Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->label, "start");
    EXPECT_EQ(start->priority, 3);
    EXPECT_EQ(start->ResourcePath(), "Db/Events/Start");
    EXPECT_EQ(start->Name(), "Start");
    EXPECT_EQ(start->nameAtLoad, "Start");  // identity is set before OnLoaded
    // The same pointer with loadedCalls still at 1 shows that the second request was answered
    // without loading the file again.
    EXPECT_EQ(Assets().Load<DbEvent>("Db/Events/Start"), start);
    EXPECT_EQ(start->loadedCalls, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AssetDatabaseTest, AssetsReferToSharedAssetsTemplatesAndEachOther) {
    DbTheme* beach = Assets().Load<DbTheme>("Db/Themes/Beach");
    DbTheme* night = Assets().Load<DbTheme>("Db/Themes/Night");
    DbTheme* spawner = Assets().Load<DbTheme>("Db/Themes/Spawner");
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(night, nullptr);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(beach->tint, (Color{1, 0.5f, 0, 1}));

    // Start is wanted three times here: by Beach, by Night and by this call. All three end at one
    // object, and its load count stays 1.
    DbEvent* start = Assets().Load<DbEvent>("Db/Events/Start");
    EXPECT_EQ(beach->event.Get(), start);
    EXPECT_EQ(night->event.Get(), start);
    EXPECT_EQ(start->loadedCalls, 1);

    // Night -> Dawn -> Night: the circle closes on the asset being loaded.
    DbTheme* dawn = Assets().Load<DbTheme>("Db/Themes/Dawn");
    ASSERT_NE(dawn, nullptr);
    EXPECT_EQ(night->next.Get(), dawn);
    EXPECT_EQ(dawn->next.Get(), night);

    ASSERT_TRUE(spawner->prop.IsSet());
    // The reference leads to the shared template itself, not to a copy of it.
    EXPECT_EQ(spawner->prop.Get(), Assets().LoadTemplate("Db/Prop"));
    EXPECT_TRUE(spawner->prop->IsTemplate());
    EXPECT_EQ(spawner->prop->Tag(), "prop");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AssetDatabaseTest, LoadAllOrdersByResourcePathAndKeepsTheRequestedType) {
    // Subfolders are searched and derived types count. Sorting uses the path without ".json": "A"
    // comes before "A-1" as its prefix, whereas with the extension "A-1.json" would come first,
    // since '-' sorts before '.'.
    const std::vector<DbEvent*> events = Assets().LoadAll<DbEvent>("Db/Mixed");
    // Byte-wise: '-' < '/' < lower case; the theme, the template and the text file are left out.
    EXPECT_EQ(PathsOf(events),
              (std::vector<std::string>{"Db/Mixed/A", "Db/Mixed/A-1", "Db/Mixed/A/Inner", "Db/Mixed/b/C"}));
    // One unreadable file costs one error and its own place in the list; the other files are still
    // returned.
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(errors[0].starts_with("ASSETS: " + RESOURCES + "/Db/Mixed/Broken.json: not valid JSON: ")) << errors[0];

    // A trailing slash is accepted in a folder name, although "Events/" is not valid as the path
    // of an asset.
    EXPECT_EQ(Assets().LoadAll<DbEvent>("Db/Mixed/"), events);  // loaded once; the broken file is not reported again
    EXPECT_EQ(PathsOf(Assets().LoadAll<DbSpecialEvent>("Db/Mixed")),
              (std::vector<std::string>{"Db/Mixed/A-1", "Db/Mixed/b/C"}));
    EXPECT_EQ(PathsOf(Assets().LoadAll<DbTheme>("Db/Mixed")), (std::vector<std::string>{"Db/Mixed/B"}));
    // An unknown folder gives an empty list without an error, so the count below is still 1.
    EXPECT_TRUE(Assets().LoadAll<DbEvent>("Db/NoSuchFolder").empty());
    EXPECT_EQ(Errors().size(), 1u);
    // Load and LoadAll hand out the same objects.
    EXPECT_EQ(Assets().Load<DbEvent>("Db/Mixed/A"), events[0]);
}

TEST_F(AssetDatabaseTest, AddRegistersAnAssetMadeInCode) {
    auto made = std::make_unique<DbEvent>();
    made->label = "made";
    // Taken before the move, because std::move leaves made empty once the database has the asset.
    DbEvent* first = made.get();
    Assets().Add("Code/Made", std::move(made));
    EXPECT_EQ(Assets().Load<DbEvent>("Code/Made"), first);
    EXPECT_EQ(first->Name(), "Made");
    EXPECT_EQ(first->ResourcePath(), "Code/Made");

    const Ref<DbEvent> handle(first);
    // Adding under a path already in use replaces the asset. The handle then reads as unset, which
    // the raw pointer first could not show.
    Assets().Add("Code/Made", std::make_unique<DbSpecialEvent>());
    EXPECT_FALSE(handle.IsSet());
    EXPECT_NE(dynamic_cast<DbSpecialEvent*>(Assets().Load<DbEvent>("Code/Made")), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A request with the wrong type fails with one error but does not mark the file as bad: its own
// type and the base type DataAsset still get it.
TEST_F(AssetDatabaseTest, AWrongTypeRequestDoesNotSpoilTheRightOne) {
    EXPECT_EQ(Assets().Load<DbEvent>("Db/Themes/Beach"), nullptr);
    EXPECT_NE(Assets().Load<DbTheme>("Db/Themes/Beach"), nullptr);
    EXPECT_NE(Assets().Load<DataAsset>("Db/Themes/Beach"), nullptr);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"ASSETS: " + RESOURCES + "/Db/Themes/Beach.json: is a DbTheme, not a DbEvent"});
}

struct BrokenAsset {
    const char* name;
    const char* path;
    std::string error;  // "{resources}" stands for the resources folder
    // The default fits rows where nothing loads. Rows whose file is still usable supply their own
    // check.
    std::function<void(DbEvent*)> check = [](DbEvent* asset) { EXPECT_EQ(asset, nullptr); };
    // Set where the message ends in the JSON parser's own wording, which the test does not pin
    // down.
    bool prefixOnly = false;
};

// GoogleTest finds this overload by argument type and shows the row's name on a failure instead of
// its raw bytes.
void PrintTo(const BrokenAsset& broken, std::ostream* out) {
    *out << broken.name;
}

class BrokenAssetTest : public AssetDatabaseTest, public ::testing::WithParamInterface<BrokenAsset> {};

// Loads twice to show that a failure is remembered as well: the second call gives the same result
// and adds no error.
TEST_P(BrokenAssetTest, ReportsTheFileOnceAndLoadsWhatItCan) {
    const BrokenAsset& broken = GetParam();
    DbEvent* first = Assets().Load<DbEvent>(broken.path);
    DbEvent* second = Assets().Load<DbEvent>(broken.path);
    EXPECT_EQ(first, second);

    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    std::string expected = "ASSETS: " + broken.error;
    // Rows about an invalid path have no placeholder, since their message quotes the path and
    // names no file.
    if (const std::size_t at = expected.find("{resources}"); at != std::string::npos)
        expected.replace(at, std::string("{resources}").size(), RESOURCES);
    if (broken.prefixOnly)
        EXPECT_TRUE(errors[0].starts_with(expected)) << errors[0];
    else
        EXPECT_EQ(errors[0], expected);
    broken.check(first);
}

// A fault in the whole file, such as bad JSON or an unusable type, gives null. A fault in one
// field or an extra key is reported with its place in the file, such as /fields/priority, and the
// rest of the asset still loads.
const BrokenAsset BROKEN_ASSETS[] = {
    {.name = "NotJson",
     .path = "Db/Broken/NotJson",
     .error = "{resources}/Db/Broken/NotJson.json: not valid JSON: ",
     .prefixOnly = true},
    {.name = "WrongTopLevelShape",
     .path = "Db/Broken/Array",
     .error = "{resources}/Db/Broken/Array.json: expected a data asset: {\"type\": \"TypeName\", \"fields\": {...}}"},
    {.name = "NoType",
     .path = "Db/Broken/NoType",
     .error = "{resources}/Db/Broken/NoType.json: expected a data asset: {\"type\": \"TypeName\", \"fields\": {...}}"},
    {.name = "UnknownType",
     .path = "Db/Broken/UnknownType",
     .error = "{resources}/Db/Broken/UnknownType.json: /type: unknown data asset type \"DbNope\""},
    {.name = "ComponentTypeAsAsset",
     .path = "Db/Broken/ComponentType",
     .error = "{resources}/Db/Broken/ComponentType.json: /type: unknown data asset type \"DbMarker\""},
    {.name = "AbstractType",
     .path = "Db/Broken/Abstract",
     .error =
         "{resources}/Db/Broken/Abstract.json: /type: data asset type \"DbAbstractEvent\" cannot be created (it is "
         "abstract)"},
    {.name = "UnknownFieldIsSkipped",
     .path = "Db/Broken/UnknownField",
     .error = "{resources}/Db/Broken/UnknownField.json: /fields/lable: unknown field \"lable\" on DbEvent",
     .check =
         [](DbEvent* asset) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the next lines
             // away from a null pointer.
             ASSERT_NE(asset, nullptr);
             EXPECT_EQ(asset->label, "typo kept");
             EXPECT_EQ(asset->loadedCalls, 1);
         }},
    {.name = "WrongValueKeepsTheDefault",
     .path = "Db/Broken/WrongValue",
     .error = "{resources}/Db/Broken/WrongValue.json: /fields/priority: expected an integer",
     .check =
         [](DbEvent* asset) {
             ASSERT_NE(asset, nullptr);
             EXPECT_EQ(asset->priority, 1);
             EXPECT_EQ(asset->label, "bad priority");
         }},
    {.name = "UnknownTopLevelKey",
     .path = "Db/Broken/ExtraKey",
     .error = "{resources}/Db/Broken/ExtraKey.json: /comment: unknown key \"comment\"",
     .check = [](DbEvent* asset) { ASSERT_NE(asset, nullptr); }},
    {.name = "Missing", .path = "Db/Nope", .error = "{resources}/Db/Nope.json: not found"},
    {.name = "OfAnotherType",
     .path = "Db/Themes/Beach",
     .error = "{resources}/Db/Themes/Beach.json: is a DbTheme, not a DbEvent"},
    {.name = "TemplateFile", .path = "Db/Prop", .error = "{resources}/Db/Prop.json: is a template, not a data asset"},
    {.name = "PathLeavingTheResources", .path = "../scenes/Menu", .error = "\"../scenes/Menu\": invalid resource path"},
    {.name = "AbsolutePath", .path = "/etc/passwd", .error = "\"/etc/passwd\": invalid resource path"},
};

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenAssetTest, ::testing::ValuesIn(BROKEN_ASSETS),
                         [](const ::testing::TestParamInfo<BrokenAsset>& info) {
                             return std::string(info.param.name);
                         });

// The repeated "Db/Nope" is reported once. "Db//Prop" is refused and not tidied into the existing
// "Db/Prop", which still loads afterwards.
TEST_F(AssetDatabaseTest, TemplateLookupFaultsAreReportedOnce) {
    EXPECT_EQ(Assets().LoadTemplate("Db/Nope"), nullptr);
    EXPECT_EQ(Assets().LoadTemplate("Db/Nope"), nullptr);
    EXPECT_EQ(Assets().LoadTemplate("Db/Events/Start"), nullptr);
    EXPECT_EQ(Assets().LoadTemplate("Db//Prop"), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "ASSETS: " + RESOURCES + "/Db/Nope.json: not found",
                            "ASSETS: " + RESOURCES + "/Db/Events/Start.json: is a data asset, not a template",
                            "ASSETS: \"Db//Prop\": invalid resource path",
                        }));
    EXPECT_NE(Assets().LoadTemplate("Db/Prop"), nullptr);
}

struct PathCase {
    const char* path;
    bool valid;
};

class ResourcePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcePathTest, AcceptsOnlyPlainRelativePaths) {
    EXPECT_EQ(AssetDatabase::IsValidResourcePath(GetParam().path), GetParam().valid) << GetParam().path;
}

// The rule works on the parts between slashes: none may be empty, "." or "..", and a backslash is
// refused. Spaces, dashes and dots inside a name are fine, as in "A/b c/D-1.e".
INSTANTIATE_TEST_SUITE_P(Paths, ResourcePathTest,
                         ::testing::Values(PathCase{"Events/StartEvent", true}, PathCase{"Single", true},
                                           PathCase{"A/b c/D-1.e", true}, PathCase{"", false},
                                           PathCase{"/Events", false}, PathCase{"Events/", false},
                                           PathCase{"A//B", false}, PathCase{"A/./B", false}, PathCase{"A/../B", false},
                                           PathCase{"..", false}, PathCase{"A\\B", false}));

}  // namespace
