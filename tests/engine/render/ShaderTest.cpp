// Shaders: the global values every material reads by name, and the built-in shader names.
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "support/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Vector4;

using ShaderTest = render_test::ScratchAssetsTest;

TEST_F(ShaderTest, GlobalShaderValuesKeepTheirValueByName) {
    engine::Shader::ClearGlobals();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 0.0f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ActorPosition"), Vector4::Zero());

    engine::Shader::SetGlobalFloat("_InteractionRadius", 2.0f);
    engine::Shader::SetGlobalVector("_ActorPosition", {1, 2, 3, 0});
    engine::Shader::SetGlobalColor("_Tint", Color::Red());
    engine::Shader::SetGlobalFloat("_InteractionRadius", 2.5f);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 2.5f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ActorPosition"), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(engine::Shader::GetGlobalColor("_Tint"), Color::Red());
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_interactionradius"), 0.0f);  // names are exact
    EXPECT_EQ(engine::Shader::GlobalFloats().size(), 1u);
    EXPECT_EQ(engine::Shader::GlobalVectors().size(), 2u);

    engine::Shader::ClearGlobals();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_InteractionRadius"), 0.0f);
    EXPECT_TRUE(engine::Shader::IsBuiltIn("Transparent"));
    EXPECT_FALSE(engine::Shader::IsBuiltIn("Standard"));
}

}  // namespace
