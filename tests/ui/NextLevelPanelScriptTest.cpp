#include "ui/NextLevelPanelScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/IntVariable.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"
#include "support/PanelTestSupport.h"

namespace vexmoor {

namespace {

// Differs from every fill a difficulty sets (1, 0.68, 0.66, 0.31, 0.33), so an image the panel
// left alone can be told apart.
constexpr float AUTHORED_FILL = 0.5f;

// A level run that reaches the finish line, and a results panel template as the HUD holds it,
// spawned by the level-finished event like the HUD does.
class NextLevelPanelScriptTest : public testsupport::LevelTest {
protected:
    // The order matters: the test assets must exist before BuildTemplate wires them into the
    // script, and the template before the spawner is given it.
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
        GameData::GetInstance()._QualityLevel(1);  // no frame-rate probe
        SpawnVariable().SetValue({0.0f, 1.0f, 0.0f});
        manager = &MakeManager([this](MyGameManager& m) {
            m.TestLevel = &MakeTemplate("EmptyCourse");
            m.PlayerObject = &MakeTemplate("StandInPlayer");
        });
        engine_->RunFrame();  // the player spawns

        Assets().Add("Test/Panel/RunInterstitial", std::make_unique<GameEvent>());
        Assets().Add("Test/Panel/TotalCoins", std::make_unique<IntVariable>());
        // Borrowed: the asset store took ownership of the variable above, and the panel script
        // gets this same object, so tests see the total it writes.
        totalCoins = &Asset<IntVariable>("Test/Panel/TotalCoins");
        BuildTemplate();

        engine::GameObject& hud = engine::GameObject::Create("Hud");
        spawner = &hud.AddComponent<testsupport::PanelSpawner>();
        spawner->panelTemplate = panelTemplate;
        Listen(Asset<GameEvent>("Events/LevelFinished"), *spawner, "Spawn");

        engine::GameObject& log = engine::GameObject::Create("InterstitialLog");
        interstitialLog = &log.AddComponent<testsupport::LevelTestEventLog>();
        engine::GameObject& hears = engine::GameObject::Create("HearsRunInterstitial");
        // Kept inactive until the listener has its Event and Response, so that it is first enabled
        // fully wired.
        hears.SetActive(false);
        auto& listener = hears.AddComponent<GameEventListener>();
        listener.Event = &Asset<GameEvent>("Test/Panel/RunInterstitial");
        listener.Response.Add(*interstitialLog, "Heard", std::string("RunInterstitial"));
        hears.SetActive(true);
    }

    // The authored text marks a field the panel never wrote. The child's name is carried over to
    // the spawned panel, where TextOf looks it up.
    engine::Text& AddText(const std::string& name, const std::string& authored) {
        engine::Text& text = MakeTemplateChild(*panelTemplate, name).AddComponent<engine::Text>();
        text.text = authored;
        return text;
    }
    engine::Image& AddImage(const std::string& name) {
        engine::Image& image = MakeTemplateChild(*panelTemplate, name).AddComponent<engine::Image>();
        image.fillAmount = AUTHORED_FILL;
        return image;
    }

    // The script's references point at the template's own children, yet the tests read the
    // children of the spawned panel, so they also rely on instantiating to redirect those
    // references to the copy.
    void BuildTemplate() {
        panelTemplate = &MakeTemplate("NextLevelUI");
        script = &panelTemplate->AddComponent<NextLevelPanelScript>();
        // The default for tests that don't choose a difficulty; 3 is Hard, with a bonus of 30.
        script->_Difficulty.ConstantValue = 3.0f;
        script->_Time = &AddText("Time", "authored time");
        script->_SkillLevel = &AddText("SkillLevel", "authored skill");
        script->_LevelCompleted = &AddText("LevelCompleted", "authored level");
        script->_CoinsEarnedFromLevelMode = &AddText("CoinsEarned", "authored bonus");
        script->_CoinsCollected = &AddText("CoinsCollected", "authored collected");
        script->Stars = &AddImage("Stars");
        script->StarsInPanel = &AddImage("StarsInPanel");
        engine::GameObject& marker = MakeTemplateChild(*panelTemplate, "NewBestTime");
        // Starts hidden, so MarkerShown is true only when the panel itself switched the marker on.
        marker.SetActive(false);
        script->_NewBestTime = &marker;
        script->RunInterstitial = &Asset<GameEvent>("Test/Panel/RunInterstitial");
        script->_TotalCoins = totalCoins;
    }

    // Runs to the finish line in `levelTime` seconds with `collected` coins; returns the panel
    // the level-finished event spawned.
    engine::GameObject& Finish(float levelTime, int collected = 0) {
        manager->SetGameRunning();
        // Time and coins are written after the run has started, so that starting it cannot replace
        // them, and before the status change, because the panel is spawned inside that call and
        // reads them there.
        manager->_LevelTime = levelTime;
        manager->CollectedCoins = collected;
        manager->SetGameStatus(GameStatus::LevelFinished, false);
        EXPECT_NE(spawner->spawned.Get(), nullptr);
        return spawner->spawned.Checked();
    }

    // The next run, as a restart starts it: a new level, and the player once its spawn point is out.
    void Respawn() {
        // The status goes first and the spawn point second; the frame then lets the player appear,
        // ready for the next Finish.
        manager->SetGameStatus(GameStatus::GameSpawning, false);
        SpawnVariable().SetValue({0.0f, 1.0f, 0.0f});
        engine_->RunFrame();
    }

    // `name` must be a child that BuildTemplate gave a Text, as the result of the lookup is used
    // directly.
    static engine::Text& TextOf(const engine::GameObject& panel, std::string_view name) {
        return *panel.GetTransform().Find(name)->Owner().GetComponent<engine::Text>();
    }
    static engine::Image& ImageOf(const engine::GameObject& panel, std::string_view name) {
        return *panel.GetTransform().Find(name)->Owner().GetComponent<engine::Image>();
    }
    static bool MarkerShown(const engine::GameObject& panel) {
        return panel.GetTransform().Find("NewBestTime")->Owner().ActiveSelf();
    }

    // Looked up on each call, so it follows a test that switches the theme.
    static ThemeItem& Theme() { return *ThemesManager::CHOOSEN_THEME; }
    // Each raised request adds one entry to the log; the cast lets the count be compared with
    // plain int literals without a sign mismatch.
    [[nodiscard]] long InterstitialRequests() const { return static_cast<long>(interstitialLog->heard.size()); }

    MyGameManager* manager = nullptr;
    IntVariable* totalCoins = nullptr;
    engine::GameObject* panelTemplate = nullptr;
    NextLevelPanelScript* script = nullptr;
    testsupport::PanelSpawner* spawner = nullptr;
    testsupport::LevelTestEventLog* interstitialLog = nullptr;
};

// --- results

TEST_F(NextLevelPanelScriptTest, TimeTextComparesTheRunWithTheBestTimeStoredBeforeIt) {
    struct Case {
        const char* name;
        std::optional<float> best;  // none: first finish of the level
        float levelTime;
        const char* text;
        bool marker;
        float storedAfter;
    };
    // Only a strictly faster run is a new best: 12.34 against 15 shows the marker and replaces the
    // record, while 15 against 15 keeps it and reads "Best:". A first finish stores its time but
    // has nothing to beat, so no marker appears.
    const std::vector<Case> cases = {
        {"first finish", std::nullopt, 12.34f, "12.34s", false, 12.34f},
        {"new best", 15.0f, 12.34f, "12.34s/15.00s", true, 12.34f},
        {"equal to the best", 15.0f, 15.0f, "15.00s/Best:15.00s", false, 15.0f},
        {"slower", 15.0f, 15.5f, "15.50s/Best:15.00s", false, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save record for each case; otherwise the 12.34 stored by the first would be the
        // best time that later ones meet.
        GameData::ResetForTests(std::make_unique<GameData>());
        // Must be stored before the finish, under level 0 of the current theme, the same key that
        // is read back below.
        if (c.best) GameData::GetInstance().SetEndOfLevelData(LevelData(0, 2, *c.best), Theme());
        Respawn();

        engine::GameObject& panel = Finish(c.levelTime);
        EXPECT_EQ(TextOf(panel, "Time").text, c.text);
        EXPECT_EQ(MarkerShown(panel), c.marker);
        // The result went into the save record only after the panel had read the old best.
        EXPECT_FLOAT_EQ(GameData::GetInstance().GetLevelBestTime(0, Theme()), c.storedAfter);
        engine::GameObject::Destroy(panel);
    }
}

TEST_F(NextLevelPanelScriptTest, TheFirstLevelOfTheFirstThemeIsCalledTutorialOthersTheirTemplateName) {
    struct Case {
        int theme;
        int level;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {0, 0, "Tutorial"},     // whose template is called "Beach 1"
        {0, 1, "Sandbar"},      // same theme, next level
        {1, 0, "Main Street"},  // first level of another theme
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + "/" + std::to_string(c.level));
        ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().at(c.theme);
        LevelManager::LevelCurrentIndexed = c.level;
        ASSERT_NE(LevelManager::GetCurrentLevelItem(), nullptr);  // what the run manager's build loads
        Respawn();

        engine::GameObject& panel = Finish(30.0f);
        EXPECT_EQ(TextOf(panel, "LevelCompleted").text, c.shown);
        engine::GameObject::Destroy(panel);
    }
}

struct DifficultyCase {
    std::string name;
    float difficulty;
    // Also decides which branch of the test runs: without a value, the panel must leave its skill
    // and bonus texts as authored.
    std::optional<std::string> skill;  // none: the authored texts and fills stay
    float stars;
    float starsInPanel;
    int bonus;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << c.name; }
};

class NextLevelPanelDifficultyTest : public NextLevelPanelScriptTest,
                                     public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(NextLevelPanelDifficultyTest, DifficultySetsNameStarsAndBonusOnTopOfTheCollectedCoins) {
    const DifficultyCase& c = GetParam();
    // Set on the template before Finish, so the spawned panel already carries it when it works out
    // its results.
    script->_Difficulty.ConstantValue = c.difficulty;
    // The panel has to overwrite this, not add to it: on Hard with 7 collected the total is 37,
    // not 136.
    totalCoins->Value = 99;  // left over from an earlier panel

    engine::GameObject& panel = Finish(20.0f, 7);
    EXPECT_EQ(TextOf(panel, "CoinsCollected").text, "+7 Collected");
    EXPECT_EQ(totalCoins->Value, 7 + c.bonus);
    if (c.skill) {
        EXPECT_EQ(TextOf(panel, "SkillLevel").text, *c.skill);
        EXPECT_EQ(TextOf(panel, "CoinsEarned").text, "+" + std::to_string(c.bonus));
    } else {
        EXPECT_EQ(TextOf(panel, "SkillLevel").text, "authored skill");
        EXPECT_EQ(TextOf(panel, "CoinsEarned").text, "authored bonus");
    }
    // The two images use slightly different fractions for the same difficulty, such as 0.68 and
    // 0.66 on Medium, so they are checked separately.
    EXPECT_FLOAT_EQ(ImageOf(panel, "Stars").fillAmount, c.stars);
    EXPECT_FLOAT_EQ(ImageOf(panel, "StarsInPanel").fillAmount, c.starsInPanel);
}

// Fractions go to the nearest whole difficulty: 2.6 counts as 3, where cutting it off would give
// Medium, and 1.4 as 1. Values that match none, 0 and 4, leave texts and fills as authored and add
// no bonus, so the total is just the 7 collected coins.
INSTANTIATE_TEST_SUITE_P(Difficulties, NextLevelPanelDifficultyTest,
                         ::testing::Values(DifficultyCase{"Hard", 3.0f, "Hard", 1.0f, 1.0f, 30},
                                           DifficultyCase{"Medium", 2.0f, "Medium", 0.68f, 0.66f, 20},
                                           DifficultyCase{"Easy", 1.0f, "Easy", 0.31f, 0.33f, 10},
                                           DifficultyCase{"NearHard", 2.6f, "Hard", 1.0f, 1.0f, 30},
                                           DifficultyCase{"NearEasy", 1.4f, "Easy", 0.31f, 0.33f, 10},
                                           DifficultyCase{"Zero", 0.0f, std::nullopt, AUTHORED_FILL, AUTHORED_FILL, 0},
                                           DifficultyCase{"AboveHard", 4.0f, std::nullopt, AUTHORED_FILL, AUTHORED_FILL,
                                                          0}),
                         [](const ::testing::TestParamInfo<DifficultyCase>& info) { return info.param.name; });

TEST_F(NextLevelPanelScriptTest, WithoutARunManagerTheResultsFailWithTheNullReferenceError) {
    engine::GameObject::Destroy(manager->Owner());
    engine_->RunFrame();
    engine::LogCapture log;
    // Instantiated directly, because without a manager no finish can raise the event. The error
    // ends up in the log instead of escaping this call, and the time text shows that the script
    // stopped before writing it.
    engine::GameObject& panel = engine::GameObject::Instantiate(*panelTemplate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MyGameManager.GetInstance()"));
    EXPECT_EQ(TextOf(panel, "Time").text, "authored time");
}

// --- interstitial request

TEST_F(NextLevelPanelScriptTest, AsksForAnInterstitialExactlyOnceAboutSixTenthsOfASecondAfterShowing) {
    Finish(20.0f);
    // The delay is bracketed: no request at the first frame past 0.58 s, one by the first past
    // 0.65 s. The 600 further frames, ten seconds, would reveal a repeating request.
    const double shown = engine::Time::GameTimeAsDouble();
    while (engine::Time::GameTimeAsDouble() - shown < 0.58) engine_->RunFrame();
    EXPECT_EQ(InterstitialRequests(), 0);
    while (engine::Time::GameTimeAsDouble() - shown < 0.65) engine_->RunFrame();
    EXPECT_EQ(InterstitialRequests(), 1);
    engine_->RunFrames(600);
    EXPECT_EQ(InterstitialRequests(), 1);
}

// The finish stops the game right after the panel comes up; the request must not wait for it.
TEST_F(NextLevelPanelScriptTest, TheInterstitialDelayRunsOnRealTimeThroughTheFinishFreeze) {
    Finish(20.0f);
    // Stopped only after the panel is up, as in a real finish, so the delay is already running
    // when the scale drops to 0.
    engine::Time::SetTimeScale(0.0f);
    engine_->RunFrames(35);  // 0.58 s
    EXPECT_EQ(InterstitialRequests(), 0);
    // 39 frames in all, 0.65 s at 60 frames per second. Frames are counted here because the test
    // stops game time.
    engine_->RunFrames(4);
    EXPECT_EQ(InterstitialRequests(), 1);
    engine_->RunFrames(600);
    EXPECT_EQ(InterstitialRequests(), 1);
}

}  // namespace
}  // namespace vexmoor
