// Materials: named colours and texture offsets, copies of their properties, and loading them from
// their asset files.
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Material;
using engine::Vector2;

const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/render";

TEST(MaterialTest, MainColourAnswersToBothMainColourNames) {
    Material material;
    EXPECT_EQ(material.GetColor("_Color"), Color::White());

    material.SetColor("_BaseColor", Color::Red());
    EXPECT_EQ(material.color, Color::Red());
    EXPECT_EQ(material.GetColor("_Color"), Color::Red());

    material.color = Color::Blue();
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::Blue());
    EXPECT_TRUE(material.colors.empty());  // the main colour is not a named entry
}

TEST(MaterialTest, NamedColoursAndTextureOffsetsAreKeptByName) {
    Material material;
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Clear());
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2::Zero());

    material.SetColor("_EmissionColor", Color::Green());
    material.SetColor("_RimColor", Color::Yellow());
    material.SetColor("_EmissionColor", Color::Cyan());
    material.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    material.SetTextureOffset("_DetailTex", {1.0f, 0.0f});

    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Cyan());
    EXPECT_EQ(material.GetColor("_RimColor"), Color::Yellow());
    EXPECT_EQ(material.GetColor("_rimcolor"), Color::Clear());  // names are exact
    EXPECT_EQ(material.color, Color::White());
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(material.GetTextureOffset("_DetailTex"), (Vector2{1.0f, 0.0f}));
    EXPECT_EQ(material.colors.size(), 2u);
}

TEST(MaterialTest, CopyPropertiesFromTakesEveryPropertyButNotTheIdentity) {
    Material source;
    source.SetIdentity("Materials/Source", "Source");
    source.color = Color::Red();
    source.mainTexture = "textures/bark.png";
    source.SetColor("_EmissionColor", Color::Green());
    source.SetTextureOffset("_MainTex", {0.25f, 0.75f});

    Material target;
    target.SetIdentity("Materials/Target", "Target");
    target.CopyPropertiesFrom(source);

    EXPECT_EQ(target.color, Color::Red());
    EXPECT_EQ(target.mainTexture, "textures/bark.png");
    EXPECT_EQ(target.GetColor("_EmissionColor"), Color::Green());
    EXPECT_EQ(target.GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(target.Name(), "Target");
    EXPECT_EQ(target.ResourcePath(), "Materials/Target");

    target.SetColor("_EmissionColor", Color::Black());  // a copy, not a share
    EXPECT_EQ(source.GetColor("_EmissionColor"), Color::Green());
}

TEST(MaterialTest, MaterialsReadTheMainTextureOffsetFromBaseMapFirst) {
    Material material;
    EXPECT_EQ(material.shader, "Lit");
    EXPECT_EQ(material.MainTextureOffset(), Vector2::Zero());
    EXPECT_EQ(material.MainTextureScale(), Vector2::One());
    material.SetTextureOffset("_MainTex", {0.25f, 0.0f});
    EXPECT_EQ(material.MainTextureOffset(), (Vector2{0.25f, 0.0f}));
    material.SetTextureOffset("_BaseMap", {0.75f, 0.5f});
    EXPECT_EQ(material.MainTextureOffset(), (Vector2{0.75f, 0.5f}));
    material.SetTextureScale("_MainTex", {2.0f, 3.0f});
    EXPECT_EQ(material.MainTextureScale(), (Vector2{2.0f, 3.0f}));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.0f);
    material.SetFloat("_Glossiness", 0.5f);
    material.shader = "Unlit";

    Material copy;
    copy.CopyPropertiesFrom(material);
    EXPECT_EQ(copy.shader, "Unlit");
    EXPECT_EQ(copy.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(copy.MainTextureScale(), (Vector2{2.0f, 3.0f}));
    EXPECT_EQ(copy.MainTextureOffset(), (Vector2{0.75f, 0.5f}));
}

class MaterialLoadTest : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }
    [[nodiscard]] std::string FileOf(const std::string& resourcePath) const {
        return ROOT + "/resources/" + resourcePath + ".json";
    }

    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(MaterialLoadTest, ReadsNamedColoursAndOffsetsFromObjects) {
    const Material* glow = engine.Assets().Load<Material>("Materials/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Name(), "Glow");
    EXPECT_EQ(glow->color, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(glow->mainTexture, "textures/glow.png");
    EXPECT_EQ(glow->GetColor("_EmissionColor"), (Color{0.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(glow->GetColor("_RimColor"), (Color{0.25f, 0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(glow->colors.size(), 2u);
    EXPECT_EQ(glow->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(glow->GetTextureOffset("_DetailTex"), (Vector2{0.0f, 1.0f}));

    const Material* plain = engine.Assets().Load<Material>("Materials/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->color, Color::Blue());
    EXPECT_TRUE(plain->colors.empty());
    EXPECT_TRUE(plain->textureOffsets.empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A faulty map is reported with the file and the JSON location of the fault.
struct MaterialFaultCase {
    std::string name;
    std::string location;
};

class MaterialFaultTest : public MaterialLoadTest, public ::testing::WithParamInterface<MaterialFaultCase> {};

TEST_P(MaterialFaultTest, ReportsTheFileAndTheFaultyEntry) {
    const std::string path = "Materials/Broken/" + GetParam().name;
    static_cast<void>(engine.Assets().Load<Material>(path));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "ASSETS: " + FileOf(path) + ": " + GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaterialFaultTest,
    ::testing::Values(MaterialFaultCase{"ColorsList", "/fields/colors: expected an object"},
                      MaterialFaultCase{"BadEntry", "/fields/colors/_RimColor/1: expected a number"},
                      MaterialFaultCase{"BadOffset",
                                        "/fields/textureOffsets/_MainTex: expected an array of 2 numbers"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
