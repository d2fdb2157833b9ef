#include "ui/LevelNumberStartUI.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector3.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector3;

// The banner pops up over 0.5 s, 30 frames of the headless clock.
constexpr int POP_FRAMES = 30;
// Scale gained per frame: 1.5 / 30 = 0.05.
constexpr float STEP = 1.5f / POP_FRAMES;

class LevelNumberStartUITest : public hudtest::HudTest {
protected:
    // Shows the HUD for a run; the banner comes up with it.
    void ShowHud() {
        MakeRun();
        BuildHud();
        PublishSpawnPoint();
    }

    [[nodiscard]] const engine::Text& BannerText() const { return *hud_.banner->GetComponent<engine::Text>(); }
    // The pop-up has to grow evenly on all three axes, so one number stands for the whole scale.
    [[nodiscard]] float Scale() const {
        const Vector3& scale = hud_.banner->GetTransform().LocalScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
        return scale.x;
    }
};

TEST_F(LevelNumberStartUITest, TheLevelNamePopsUpFromNothingAtAnEvenPace) {
    PlayLevelNamed("Beach Course");
    MakeRun();
    BuildHud();
    EXPECT_EQ(BannerText().text, "Beach Course");
    EXPECT_EQ(Scale(), 0.0f) << "hidden before its first frame";
    engine_->RunFrames(POP_FRAMES / 2);
    // 15 frames of 0.05 make 0.75; the tolerance of one step allows for the first frame counting
    // or not.
    EXPECT_NEAR(Scale(), 0.75f, STEP * 1.01f);
    // 32 frames in all, two more than the pop-up needs, so this also shows that the scale stops at
    // 1.5.
    engine_->RunFrames(POP_FRAMES / 2 + 2);
    EXPECT_EQ(Scale(), 1.5f);
    EXPECT_TRUE(hud_.banner->ActiveSelf());
}

TEST_F(LevelNumberStartUITest, ShownAgainDuringThePopUpItStartsAgainFromNothing) {
    PlayLevelNamed("Beach Course");
    ShowHud();
    engine_->RunFrames(POP_FRAMES / 2);
    ASSERT_GT(Scale(), 0.5f);
    hud_.overlay->SetActive(false);  // the run starts
    hud_.overlay->SetActive(true);   // and a new spawn shows the overlay again
    EXPECT_EQ(Scale(), 0.0f);
    engine_->RunFrame();
    // One step exactly, 0.05: a pop-up resumed from the middle would stand near 0.8.
    EXPECT_NEAR(Scale(), STEP, STEP * 0.01f);
    engine_->RunFrames(POP_FRAMES + 2);
    EXPECT_EQ(Scale(), 1.5f);
}

struct NameCase {
    const char* name;
    bool shown;
};

class LevelNameTest : public LevelNumberStartUITest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LevelNameTest, OnlyALevelNamedExactlyTutorialHasNoBanner) {
    PlayLevelNamed(GetParam().name);
    ShowHud();
    // The text is filled in even for the banner that stays hidden.
    EXPECT_EQ(BannerText().text, GetParam().name);
    EXPECT_EQ(hud_.banner->ActiveSelf(), GetParam().shown);
    engine_->RunFrames(POP_FRAMES + 2);
    EXPECT_EQ(Scale(), GetParam().shown ? 1.5f : 0.0f);

    // Every spawn shows the banner again, and the tutorial's hides itself again.
    StartRun();
    Lose();
    hud_.ui->RestartLevelButton();
    PublishSpawnPoint();
    EXPECT_EQ(hud_.banner->ActiveSelf(), GetParam().shown);
    EXPECT_LE(Scale(), STEP * 1.01f) << "popping up from nothing again";
}

INSTANTIATE_TEST_SUITE_P(Names, LevelNameTest,
                         ::testing::Values(NameCase{"Tutorial", false}, NameCase{"tutorial", true},
                                           NameCase{"Tutorial 2", true}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // GoogleTest allows no spaces in test names, so "Tutorial 2" becomes
                             // "Tutorial2".
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace vexmoor
