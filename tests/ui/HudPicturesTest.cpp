// The level HUD drawn in a real window on a virtual display: the level-start overlay, the
// game-over panel, the level-complete panel and an interstitial card over the level, each
// checked where its main control is drawn. With VEXMOOR_SCREENSHOT_DIR set the pictures are kept
// there (the README's come from here); otherwise they go to the test's own folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/IntVariable.h"
#include "engine/core/Engine.h"
#include "engine/platform/Network.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "online/AdCardPresenter.h"
#include "progress/GameData.h"
#include "support/LevelPicturesSupport.h"
#include "ui/GameOverUIManager.h"
#include "ui/UIManager.h"

namespace vexmoor {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::ScreenCapture;

class HudPicturesTest : public testsupport::LevelPicturesTest {
protected:
    HudPicturesTest() : LevelPicturesTest("vexmoor-hud") {}
};

// The HUD's button green over whatever lies behind it.
constexpr Color32 BUTTON_GREEN{64, 184, 92, 255};
// The panels' card colour over the dimmed game.
constexpr Color32 CARD{26, 31, 51, 255};

TEST_F(HudPicturesTest, TheOverlayThePanelsAndAnAdCardAsDrawn) {
    GameData::GetInstance()._Coins(1250);
    Load(Helpers::MEDIUM_MODE);
    engine_->RunFrames(45);  // the camera well into its fly-by
    ExpectNear(LeftPartOf(Hud("LevelStarting/StartButton")), BUTTON_GREEN, 12, "start button");
    Picture("level-start.png");

    StartRun();
    Carry({testsupport::CHECKPOINT_X, 1.0f, 0.0f});
    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Shown("GameOver"); }, 60 * 10));
    // As after three free continues, offline: the ad continue and the coin continue side by side.
    engine::Network::SetReachabilityOverride(false);
    auto& gameOver = *Hud("GameOver").GetComponent<GameOverUIManager>();
    engine_->RunFrame();  // the panel's first frame gives it its three
    gameOver.ContinueCount = 0;
    gameOver.SetUIContinue();
    engine_->RunFrames(40);  // the camera settles on the fall
    ExpectNear(LeftPartOf(Hud("GameOver/Card/CheckpointRestart/Continue")), BUTTON_GREEN, 12, "continue button");
    ASSERT_TRUE(Shown("GameOver/Card/CheckpointRestart/CoinsContinue"));
    Picture("game-over.png");

    Tap(Hud("GameOver/Card/CheckpointRestart/CoinsContinue"));
    engine::Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(GameData::GetInstance()._Coins(), 1250 - Helpers::CONTINUE_COST);
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameSpawning && Manager().currentPlayer; }, 60));
    StartRun();
    Carry({testsupport::FINISH_X, 1.0f, 0.0f});
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::LevelFinished; }, 60 * 5));
    GameObject& panel = EnteredPanel();
    Tap(Below(panel, "Card/Barrels/Barrel1"));
    ASSERT_TRUE(RunUntil([&] { return Below(panel, "Card/BottomPanel").ActiveInHierarchy(); }, 60 * 5));
    engine_->RunFrames(30);
    ExpectNear(LeftPartOf(Below(panel, "Card")), CARD, 10, "level-complete card");
    EXPECT_TRUE(Below(panel, "Card/BottomPanel/Next/Counter").ActiveInHierarchy()) << "the countdown covers Next";
    Picture("level-complete.png");

    // An interstitial as the ads service shows it: a card over everything, the panel included.
    const std::shared_ptr<engine::Texture> before = ScreenCapture::ReadPixels();
    AdCardPresenter cards;
    cards.Present(
        AdFormat::Interstitial, [] {}, [] {});
    ASSERT_NE(cards.ShowingCard(), nullptr);
    engine_->RunFrames(5);
    const std::shared_ptr<engine::Texture> after = ScreenCapture::ReadPixels();
    ASSERT_EQ(before->Pixels().size(), after->Pixels().size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after->Pixels().size(); ++i) changed += after->Pixels()[i] != before->Pixels()[i];
    EXPECT_GT(changed, after->Pixels().size() / 2) << "the card covers most of the screen";
    Picture("interstitial.png");
}

}  // namespace
}  // namespace vexmoor
