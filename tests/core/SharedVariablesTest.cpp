// The shipped variable assets and the references that scenes author to them, loaded through the
// real asset database and scene loader: what every reader of a tunable shares.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BoolReference.h"
#include "core/BoolVariable.h"
#include "core/FloatReference.h"
#include "core/FloatVariable.h"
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
using vexmoor::IntVariable;
using vexmoor::VectorVariable;

// A component that reads tunables the way game components do.
class VariablesTestReader : public engine::Component {
public:
    FloatReference speed;
    BoolReference brake;
};

VEX_REGISTER(VariablesTestReader) {
    type.Field("speed", &VariablesTestReader::speed);
    type.Field("brake", &VariablesTestReader::brake);
}

class SharedVariablesTest : public ::testing::Test {
protected:
    template <class T>
    T& Load(const std::string& path) {
        T* asset = engine.Assets().Load<T>(path);
        if (asset == nullptr) throw std::runtime_error("asset " + path + " did not load");
        return *asset;
    }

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
    const char* text = R"({"objects": [
        {"name": "Rider", "components": [{"type": "VariablesTestReader", "fields": {
            "speed": {"UseConstant": false, "Variable": {"$asset": "Variables/Difficulty"}},
            "brake": {"ConstantValue": true, "Variable": {"$asset": "Variables/BrakePressed"}}}}]},
        {"name": "Plain", "components": [{"type": "VariablesTestReader"}]}
    ]})";
    const std::optional<nlohmann::json> document = engine::FileLoadContext::ParseJson(text, "inline.json");
    ASSERT_TRUE(document);
    engine::World& world = engine.GetWorld();
    world.BeginBuild();
    engine::ObjectLoader loader(engine.Assets(), world, "inline.json");
    const std::vector<GameObject*> roots = loader.BuildScene(*document);
    world.EndBuild(roots);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);

    const auto& rider = *roots[0]->GetComponent<VariablesTestReader>();
    auto& difficulty = Load<FloatVariable>("Variables/Difficulty");
    EXPECT_EQ(rider.speed.Variable.Get(), &difficulty);
    difficulty.Value = 3.0f;  // the difficulty chooser writes; every reader sees it
    EXPECT_EQ(rider.speed.Value(), 3.0f);
    EXPECT_TRUE(rider.brake.UseConstant);
    EXPECT_TRUE(rider.brake.Value());  // the constant, though a variable is set

    const auto& plain = *roots[1]->GetComponent<VariablesTestReader>();
    EXPECT_EQ(plain.speed.Value(), 0.0f);
    EXPECT_FALSE(plain.brake.Value());
}

}  // namespace
