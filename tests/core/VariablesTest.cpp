#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BoolReference.h"
#include "core/BoolVariable.h"
#include "core/FloatReference.h"
#include "core/FloatVariable.h"
#include "core/GameObjectVariable.h"
#include "core/IntVariable.h"
#include "core/VectorVariable.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::BoolReference;
using vexmoor::BoolVariable;
using vexmoor::FloatReference;
using vexmoor::FloatVariable;
using vexmoor::GameObjectVariable;
using vexmoor::IntVariable;
using vexmoor::VectorVariable;

// The failure traces print these as integers by position, so 0 is SetValue and 3 is
// ApplyChangeFromVariable; reordering them changes what a trace means.
enum class Operation { SetValue, SetValueFromVariable, ApplyChange, ApplyChangeFromVariable };

// One write into a numeric variable: start value, operation, operand, expected value.
template <class T>
struct NumericCase {
    T start;
    Operation operation;
    T operand;
    T expected;
};

// Runs one case on a fresh variable and returns what it then holds. Callers must name Variable, as
// it cannot be deduced; T follows from the case.
template <class Variable, class T>
T Apply(const NumericCase<T>& c) {
    Variable variable(c.start);
    // Being const, this compiles only while the overloads that take a variable accept a const one.
    const Variable other(c.operand);
    switch (c.operation) {
        case Operation::SetValue:
            variable.SetValue(c.operand);
            break;
        case Operation::SetValueFromVariable:
            variable.SetValue(other);
            break;
        case Operation::ApplyChange:
            variable.ApplyChange(c.operand);
            break;
        case Operation::ApplyChangeFromVariable:
            variable.ApplyChange(other);
            break;
    }
    EXPECT_EQ(other.Value, c.operand) << "the operand variable is only read";
    return variable.Value;
}

TEST(FloatVariableTest, WritesFollowTheirOperation) {
    const NumericCase<float> cases[] = {
        {0.0f, Operation::SetValue, 2.5f, 2.5f},
        {7.0f, Operation::SetValue, -1.25f, -1.25f},
        {7.0f, Operation::SetValueFromVariable, 0.5f, 0.5f},
        {1.5f, Operation::ApplyChange, 2.0f, 3.5f},
        {1.5f, Operation::ApplyChange, -4.0f, -2.5f},
        {3.0f, Operation::ApplyChangeFromVariable, 0.25f, 3.25f},
        {3.0f, Operation::ApplyChangeFromVariable, -3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", operation " << static_cast<int>(c.operation)
                                        << ", operand " << c.operand);
        // ApplyChange adds its operand, so a start of 1.5 and an operand of -4 give -2.5. The
        // comparison allows for float rounding of a few units in the last place.
        EXPECT_FLOAT_EQ((Apply<FloatVariable>(c)), c.expected);
    }
}

TEST(IntVariableTest, WritesFollowTheirOperation) {
    // The last row lands exactly on the largest 32-bit value: 2147483000 + 647 = 2147483647. An
    // operand of 648 would no longer fit the type.
    const NumericCase<std::int32_t> cases[] = {
        {0, Operation::SetValue, 40, 40},
        {9, Operation::SetValueFromVariable, -3, -3},
        {100, Operation::ApplyChange, 25, 125},
        {100, Operation::ApplyChange, -150, -50},
        {10, Operation::ApplyChangeFromVariable, 5, 15},
        {2147483000, Operation::ApplyChange, 647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", operation " << static_cast<int>(c.operation)
                                        << ", operand " << c.operand);
        EXPECT_EQ((Apply<IntVariable>(c)), c.expected);
    }
}

TEST(NumericVariableTest, StartAtZeroOrTheGivenValue) {
    EXPECT_EQ(FloatVariable().Value, 0.0f);
    EXPECT_EQ(FloatVariable(1.5f).Value, 1.5f);
    EXPECT_EQ(IntVariable().Value, 0);
    EXPECT_EQ(IntVariable(-8).Value, -8);
}

TEST(BoolVariableTest, WritesAndReadsAsItsValue) {
    BoolVariable brake;
    // Reads through the conversion to bool, not through Value, and shows that a new variable
    // starts out false.
    EXPECT_FALSE(brake);
    brake.SetValue(true);
    EXPECT_TRUE(brake);
    BoolVariable released;
    // Nothing was written to released, so it still holds false and copying from it clears brake.
    brake.SetValue(released);
    EXPECT_FALSE(brake.Value);
    brake.Value = true;  // writers may assign directly
    // Copy initialisation needs an implicit conversion; the EXPECT macros above would also accept
    // an explicit one.
    const bool read = brake;
    EXPECT_TRUE(read);
}

TEST(VectorVariableTest, WritesAndReadsAsItsValue) {
    VectorVariable spawn;
    // The cast makes the macro compare two Vector3 values instead of a VectorVariable with a
    // Vector3.
    EXPECT_EQ(static_cast<Vector3>(spawn), Vector3::Zero());
    spawn.SetValue(Vector3{1, 2, 3});
    const Vector3 read = spawn;
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(read, (Vector3{1, 2, 3}));
    VectorVariable other;
    other.Value = {-4, 0, 0.5f};
    spawn.SetValue(other);
    EXPECT_EQ(spawn.Value, (Vector3{-4, 0, 0.5f}));
}

TEST(GameObjectVariableTest, HoldsAnObjectUntilItIsDestroyed) {
    // Constructed before the objects, since Create is given no engine or world to put them in.
    engine::Engine engine({.headless = true});
    GameObject& player = GameObject::Create("Player");
    GameObject& other = GameObject::Create("Other");

    GameObjectVariable current(&player);
    EXPECT_EQ(current.Value.Get(), &player);
    current.SetValue(&other);
    EXPECT_EQ(current.Value.Get(), &other);
    EXPECT_EQ(GameObjectVariable().Value, nullptr);

    GameObject::Destroy(other);
    // The handle is checked after a whole frame has run, so the test does not depend on what it
    // reads between Destroy and that frame.
    engine.RunFrame();
    EXPECT_EQ(current.Value, nullptr);
    // Going through the arrow of a cleared handle throws instead of following a null pointer. The
    // cast to void discards the result that is never produced.
    EXPECT_THROW((void)current.Value->Name(), engine::NullReferenceError);
}

// --- reference records

// How a reference is configured, and what reading it gives (nullopt: the null-reference error).
template <class T>
struct ReferenceCase {
    const char* name;
    bool useConstant;
    // Given in every row, even where it must be ignored: the float row "no variable" holds 2.5 and
    // still expects the error.
    T constant;
    std::optional<T> variable;  // a variable with this value is set, or none
    std::optional<T> expected;
};

// Reads each configured reference in two ways, by Value() and by conversion to T. Both must agree,
// either on the value or on throwing.
template <class Reference, class Variable, class T>
void CheckReferences(const std::vector<ReferenceCase<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variable variable;
        Reference reference;
        reference.UseConstant = c.useConstant;
        reference.ConstantValue = c.constant;
        if (c.variable) {
            variable.Value = *c.variable;
            // Set only when the row has a variable; otherwise the pointer keeps its null default.
            // The variable is declared before the reference, so it outlives it within the
            // iteration.
            reference.Variable = &variable;
        }
        if (c.expected) {
            EXPECT_EQ(reference.Value(), *c.expected);
            const T converted = reference;
            EXPECT_EQ(converted, *c.expected);
        } else {
            EXPECT_THROW((void)reference.Value(), engine::NullReferenceError);
            EXPECT_THROW((void)static_cast<T>(reference), engine::NullReferenceError);
        }
    }
}

TEST(FloatReferenceTest, ReadsTheConstantOrTheVariable) {
    // The template arguments are spelled out because none of them can be deduced from a braced
    // list.
    CheckReferences<FloatReference, FloatVariable, float>({
        {"constant", true, 2.5f, std::nullopt, 2.5f},
        {"constant wins over a set variable", true, 2.5f, 9.0f, 2.5f},
        {"variable", false, 2.5f, 9.0f, 9.0f},
        {"no variable", false, 2.5f, std::nullopt, std::nullopt},
    });
}

TEST(BoolReferenceTest, ReadsTheConstantOrTheVariable) {
    // Where a row sets both sources they differ, so reading the wrong one fails: constant false
    // with variable true gives false when the constant is used, and true when it is not.
    CheckReferences<BoolReference, BoolVariable, bool>({
        {"constant", true, true, std::nullopt, true},
        {"constant wins over a set variable", true, false, true, false},
        {"variable", false, false, true, true},
        {"no variable", false, true, std::nullopt, std::nullopt},
    });
}

TEST(ReferenceRecordTest, StartAsAZeroConstant) {
    // Const on purpose: reading a reference must not need write access to it.
    const FloatReference number;
    EXPECT_TRUE(number.UseConstant);
    EXPECT_EQ(number.Value(), 0.0f);
    EXPECT_EQ(number.Variable, nullptr);
    const BoolReference flag;
    EXPECT_TRUE(flag.UseConstant);
    EXPECT_FALSE(flag.Value());
    EXPECT_EQ(flag.Variable, nullptr);
}

// The reference keeps no copy of the number. Value() looks at the variable on each call, so it
// gives 4 and then, after a change of 1, gives 5 without being set again.
TEST(ReferenceRecordTest, VariableReadsAreLive) {
    FloatVariable speed;
    FloatReference reference;
    reference.UseConstant = false;
    reference.Variable = &speed;
    speed.Value = 4.0f;
    EXPECT_EQ(reference.Value(), 4.0f);
    speed.ApplyChange(1.0f);
    EXPECT_EQ(reference.Value(), 5.0f);
}

// --- authored assets and authored references

// A component that reads tunables the way game components do.
class VariablesTestReader : public engine::Component {
public:
    FloatReference speed;
    BoolReference brake;
};

// The field names given here are the keys that the JSON in AuthoredReferencesShareTheLoadedAsset
// uses, and the class name is its "type". Renaming one side alone breaks that test.
VEX_REGISTER(VariablesTestReader) {
    type.Field("speed", &VariablesTestReader::speed);
    type.Field("brake", &VariablesTestReader::brake);
}

class SharedVariablesTest : public ::testing::Test {
protected:
    // Throws when the asset is missing, because the ASSERT macros return without a value and so
    // cannot be used in a function that returns a reference. GoogleTest reports the exception as a
    // failure of the running test.
    template <class T>
    T& Load(const std::string& path) {
        T* asset = engine.Assets().Load<T>(path);
        if (asset == nullptr) throw std::runtime_error("asset " + path + " did not load");
        return *asset;
    }

    // Declared ahead of the engine, so it is there before the engine starts and is destroyed after
    // it.
    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR}};
};

TEST_F(SharedVariablesTest, ShippedVariablesLoadWithTheirAuthoredValues) {
    const std::pair<const char*, float> floats[] = {
        {"BarrelSpeed", 0.0f},   {"BarrelAngularSpeed", 0.0f}, {"Difficulty", 1.0f},
        {"CollisionTime", 0.0f}, {"SlowMotionTime", 3.0f},     {"NumberOfOpenSkins", 0.0f},
    };
    for (const auto& [name, value] : floats) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load<FloatVariable>(std::string("Variables/") + name).Value, value);
    }
    EXPECT_EQ(Load<VectorVariable>("Variables/SpawnPosition").Value, Vector3::Zero());
    EXPECT_FALSE(Load<BoolVariable>("Variables/BrakePressed").Value);
    EXPECT_EQ(Load<IntVariable>("Variables/TotalCoins").Value, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

TEST_F(SharedVariablesTest, AuthoredReferencesShareTheLoadedAsset) {
    // "brake" leaves out UseConstant, which keeps its default of true although a variable is
    // given. Plain gives no fields, so its references must read as zero and false.
    const char* text = R"({"objects": [
        {"name": "Rider", "components": [{"type": "VariablesTestReader", "fields": {
            "speed": {"UseConstant": false, "Variable": {"$asset": "Variables/Difficulty"}},
            "brake": {"ConstantValue": true, "Variable": {"$asset": "Variables/BrakePressed"}}}}]},
        {"name": "Plain", "components": [{"type": "VariablesTestReader"}]}
    ]})";
    const std::optional<nlohmann::json> document = engine::FileLoadContext::ParseJson(text, "inline.json");
    // The document is dereferenced below, so a parse failure has to end the test here.
    ASSERT_TRUE(document);
    engine::World& world = engine.GetWorld();
    // The objects are built between BeginBuild and EndBuild, and EndBuild is handed the roots that
    // the loader returned.
    world.BeginBuild();
    engine::ObjectLoader loader(engine.Assets(), world, "inline.json");
    const std::vector<GameObject*> roots = loader.BuildScene(*document);
    world.EndBuild(roots);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);

    const auto& rider = *roots[0]->GetComponent<VariablesTestReader>();
    auto& difficulty = Load<FloatVariable>("Variables/Difficulty");
    // Compares addresses, not values: equal numbers would not prove that the component and the
    // test share one asset.
    EXPECT_EQ(rider.speed.Variable.Get(), &difficulty);
    // The asset is authored as 1, so reading 3 through the rider can only come from this write.
    difficulty.Value = 3.0f;  // the difficulty chooser writes; every reader sees it
    EXPECT_EQ(rider.speed.Value(), 3.0f);
    EXPECT_TRUE(rider.brake.UseConstant);
    EXPECT_TRUE(rider.brake.Value());  // the constant, though a variable is set

    const auto& plain = *roots[1]->GetComponent<VariablesTestReader>();
    EXPECT_EQ(plain.speed.Value(), 0.0f);
    EXPECT_FALSE(plain.brake.Value());
}

}  // namespace
