// The whole level-complete panel, from the finish line to the second payout: the results, the
// barrel chooser and the payout panel of one panel template, spawned by the HUD's part on the
// level-finished event.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/GameEvent.h"
#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "support/BottomPanelTestSupport.h"
#include "support/PanelTestSupport.h"
#include "ui/BottomPanel.h"
#include "ui/ChooseBarrel.h"
#include "ui/NextLevelPanelScript.h"

namespace vexmoor {
namespace {

using adtest::BottomPanelTest;
using engine::GameObject;
using namespace std::chrono_literals;

class LevelCompletePanelTest : public BottomPanelTest {
protected:
    void SetUp() override {
        BottomPanelTest::SetUp();
        ChooseFirstTheme();
        GameData::GetInstance()._QualityLevel(1);
        SpawnVariable().SetValue({0.0f, 1.0f, 0.0f});
        manager = &MakeManager([this](MyGameManager& m) {
            m.TestLevel = &MakeTemplate("EmptyCourse");
            m.PlayerObject = &MakeTemplate("StandInPlayer");
        });
        engine_->RunFrame();

        GameObject& panel = MakeTemplate("NextLevelUI");
        auto& results = panel.AddComponent<NextLevelPanelScript>();
        results._Difficulty.ConstantValue = 3.0f;
        results._TotalCoins = totalCoins;
        results.RunInterstitial = &AddEvent("RunInterstitial");
        using TextField = engine::Ref<engine::Text> NextLevelPanelScript::*;
        const std::pair<TextField, const char*> texts[] = {
            {&NextLevelPanelScript::_Time, "Time"},
            {&NextLevelPanelScript::_SkillLevel, "SkillLevel"},
            {&NextLevelPanelScript::_LevelCompleted, "LevelCompleted"},
            {&NextLevelPanelScript::_CoinsEarnedFromLevelMode, "CoinsEarned"},
            {&NextLevelPanelScript::_CoinsCollected, "CoinsCollected"},
        };
        for (const auto& [field, name] : texts)
            results.*field = &MakeTemplateChild(panel, name).AddComponent<engine::Text>();
        results.Stars = &MakeTemplateChild(panel, "Stars").AddComponent<engine::Image>();
        results.StarsInPanel = &MakeTemplateChild(panel, "StarsInPanel").AddComponent<engine::Image>();
        results._NewBestTime = &MakeTemplateChild(panel, "NewBestTime");

        GameObject& barrels = MakeTemplateChild(panel, "Barrels");
        auto& chooser = barrels.AddComponent<ChooseBarrel>();
        chooser._TotalCoins = totalCoins;
        for (int i = 0; i < 2; ++i) {
            chooser.Barrels.emplace_back(&MakeTemplateChild(barrels, "Barrel" + std::to_string(i)));
            GameObject& holder = MakeTemplateChild(barrels, "Reward" + std::to_string(i));
            holder.SetActive(false);
            chooser.textBehind.emplace_back(&MakeTemplateChild(holder, "Label").AddComponent<engine::Text>());
        }
        chooser.coins.resize(2);
        chooser.TotalCoinsText = &MakeTemplateChild(barrels, "Total").AddComponent<engine::Text>();
        chooser.BottomPanel = &AddBottomPanel(panel).Owner();

        GameObject& hud = GameObject::Create("Hud");
        spawner = &hud.AddComponent<testsupport::PanelSpawner>();
        spawner->panelTemplate = &panel;
        Listen(Asset<GameEvent>("Events/LevelFinished"), *spawner, "Spawn");
    }

    GameObject& Finish(float levelTime, int collected) {
        manager->SetGameRunning();
        manager->_LevelTime = levelTime;
        manager->CollectedCoins = collected;
        manager->SetGameStatus(GameStatus::LevelFinished, false);
        return spawner->spawned.Checked();
    }

    static engine::Text& TextOf(const GameObject& panel, std::string_view path) {
        return *panel.GetTransform().Find(path)->Owner().GetComponent<engine::Text>();
    }

    MyGameManager* manager = nullptr;
    testsupport::PanelSpawner* spawner = nullptr;
};

TEST_F(LevelCompletePanelTest, HardRunWithSevenCoinsAndAFifteenCoinBarrelPaysFiftyTwoOnceAndAgainForAWatchedAd) {
    MakeLoadedAds();
    GameObject& panel = Finish(20.0f, 7);
    engine_->RunFrame();  // the barrels draw their rewards
    ChooseBarrel& chooser = *panel.GetComponentInChildren<ChooseBarrel>();
    chooser.coins[0] = 15;
    EXPECT_EQ(TextOf(panel, "CoinsCollected").text, "+7 Collected");
    EXPECT_EQ(TextOf(panel, "CoinsEarned").text, "+30");
    EXPECT_EQ(Balance(), 0) << "nothing is paid before a barrel is picked";

    ASSERT_TRUE(chooser.CallMethod("BarrelClicked", 0));
    engine_->RunFrames(4 * 60);
    BottomPanel& bottom = *panel.GetComponentInChildren<BottomPanel>();
    ASSERT_TRUE(bottom.Owner().ActiveSelf());
    EXPECT_EQ(TextOf(panel, "Barrels/Total").text, "52");
    EXPECT_EQ(Balance(), 52);
    EXPECT_TRUE(bottom.WatchAd->ActiveSelf());
    EXPECT_TRUE(bottom.Counter->ActiveSelf());
    engine_->RunFrames(60);
    EXPECT_EQ(Balance(), 52) << "paid once";

    ASSERT_TRUE(bottom.CallMethod("WatchAdForCoins"));
    EXPECT_EQ(presenter.formats, std::vector<AdFormat>{AdFormat::Rewarded});
    EXPECT_FALSE(bottom.WatchAd->ActiveSelf()) << "one offer per panel";
    presenter.Reward();
    presenter.Close();
    EXPECT_TRUE(RunFramesUntil([] { return Balance() == 104; }));
    engine_->RunFrames(10);
    EXPECT_EQ(Balance(), 104);

    GameData::ResetForTests();  // read back from the save file
    EXPECT_EQ(Balance(), 104);
}

}  // namespace
}  // namespace vexmoor
