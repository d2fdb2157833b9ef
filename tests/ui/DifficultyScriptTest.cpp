#include "ui/DifficultyScript.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/math/Color32.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "progress/PrefSave.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using engine::Color32;

// Three clearly different colours, compared with their alpha. AUTHORED is the colour of an image
// the chooser has not touched, so it tells an untouched button from one marked as not chosen.
constexpr Color32 CHOSEN{0, 0, 0, 252};
constexpr Color32 OTHER{255, 150, 0, 250};
constexpr Color32 AUTHORED{255, 255, 255, 255};

class DifficultyScriptTest : public hudtest::HudTest {
protected:
    // The chooser of a level's HUD, after its first frame; `stored` is in the preference store
    // before it (none: a first launch).
    void ShowChooser(std::optional<int> stored) {
        // Has to come before the HUD's first frame, which reads the preference. With no value the
        // key is not written, as on a first launch.
        if (stored) PrefSave::SetInt(Helpers::GAME_DIFFICULTY_STRING, *stored);
        MakeRun();
        BuildHud();
        engine_->RunFrame();
    }

    static engine::Image& ImageOf(const engine::Button& button) {
        return *button.Owner().GetComponent<engine::Image>();
    }
    // The colours of the easy, medium and hard buttons.
    [[nodiscard]] std::array<Color32, 3> Colours() const {
        return {static_cast<Color32>(ImageOf(*hud_.difficulty->EasyBtn).color),
                static_cast<Color32>(ImageOf(*hud_.difficulty->MediumBtn).color),
                static_cast<Color32>(ImageOf(*hud_.difficulty->HardBtn).color)};
    }
    static std::array<Color32, 3> ChosenColours(int difficulty) {
        std::array<Color32, 3> colours{OTHER, OTHER, OTHER};
        colours.at(static_cast<std::size_t>(difficulty - 1)) = CHOSEN;
        return colours;
    }
    [[nodiscard]] float Published() const { return hud_.difficulty->Difficulty->Value; }
    // What the store holds, as written (reading through PrefSave would apply its range check).
    static int Stored() { return engine::Prefs::GetInt(Helpers::GAME_DIFFICULTY_STRING, -100); }
};

// A first launch must also write its default, so the store holds 1 without any press.
TEST_F(DifficultyScriptTest, AFirstLaunchChoosesAndStoresEasy) {
    ShowChooser(std::nullopt);
    EXPECT_EQ(Stored(), 1);
    EXPECT_FLOAT_EQ(Published(), 1.0f);
    EXPECT_EQ(Colours(), ChosenColours(1));
    EXPECT_EQ(hud_.difficulty->getDifficulty(), 1);
}

class DifficultyStoredTest : public DifficultyScriptTest, public ::testing::WithParamInterface<int> {};

// Starting up with a valid choice must not alter it, so the stored number is compared again after
// the frame.
TEST_P(DifficultyStoredTest, TheStoredChoiceIsShownAndPublishedOnTheFirstFrame) {
    const int difficulty = GetParam();
    ShowChooser(difficulty);
    EXPECT_FLOAT_EQ(Published(), static_cast<float>(difficulty));
    EXPECT_EQ(Colours(), ChosenColours(difficulty));
    EXPECT_EQ(Stored(), difficulty);
    EXPECT_EQ(hud_.difficulty->getDifficulty(), difficulty);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyStoredTest, ::testing::Values(1, 2, 3));

TEST_F(DifficultyScriptTest, TheButtonsChooseStoreAndPublish) {
    ShowChooser(std::nullopt);
    // The first launch has chosen easy, so starting with hard makes every press a real change. The
    // presses go through the buttons themselves, which also covers their connection to the
    // chooser.
    const std::vector<std::pair<engine::Button*, int>> presses = {{hud_.difficulty->HardBtn.Get(), 3},
                                                                  {hud_.difficulty->MediumBtn.Get(), 2},
                                                                  {hud_.difficulty->EasyBtn.Get(), 1}};
    for (const auto& [button, difficulty] : presses) {
        SCOPED_TRACE(difficulty);
        button->Press();
        EXPECT_EQ(Stored(), difficulty);
        EXPECT_FLOAT_EQ(Published(), static_cast<float>(difficulty));
        EXPECT_EQ(Colours(), ChosenColours(difficulty));
    }
}

// Starts from medium so that there is a visible choice to keep. Each unknown number replaces the
// stored and published value while the medium button stays marked, so the colours may differ from
// the value in force.
TEST_F(DifficultyScriptTest, AnUnknownValueIsPublishedAndStoredButLeavesTheColours) {
    ShowChooser(2);
    for (int difficulty : {0, 4, -1}) {
        SCOPED_TRACE(difficulty);
        hud_.difficulty->setDifficulty(difficulty);
        EXPECT_EQ(Stored(), difficulty);
        EXPECT_FLOAT_EQ(Published(), static_cast<float>(difficulty));
        EXPECT_EQ(Colours(), ChosenColours(2));
    }
}

// A stored difficulty the game does not have would scale the physics: it reads as easy.
TEST_F(DifficultyScriptTest, AnUnknownStoredValueFallsBackToEasy) {
    ShowChooser(7);
    EXPECT_EQ(Stored(), 1);
    EXPECT_FLOAT_EQ(Published(), 1.0f);
    EXPECT_EQ(Colours(), ChosenColours(1));
}

// Shows that the chooser colours the graphic a button tints and not simply the image beside the
// button. No frame is run first, because the chooser's first frame would already colour the medium
// button's own image and spoil the check for AUTHORED.
TEST_F(DifficultyScriptTest, AButtonTintingAnotherImageHasThatImageColoured) {
    MakeRun();
    BuildHud();
    // The medium button's picture is a child of its object, the graphic it tints.
    engine::GameObject& picture = hudtest::MakeInactive("Picture", &hud_.difficulty->MediumBtn->Owner());
    picture.SetActive(true);
    auto& image = picture.AddComponent<engine::Image>();
    hud_.difficulty->MediumBtn->targetGraphic = &image;

    hud_.difficulty->setDifficulty(2);
    EXPECT_EQ(static_cast<Color32>(image.color), CHOSEN);
    EXPECT_EQ(static_cast<Color32>(ImageOf(*hud_.difficulty->MediumBtn).color), AUTHORED);
    // Choosing another difficulty must reach the same child picture, so marking and unmarking use
    // the same graphic.
    hud_.difficulty->setDifficulty(3);
    EXPECT_EQ(static_cast<Color32>(image.color), OTHER);
}

}  // namespace
}  // namespace vexmoor
