#include "ui/ShopCoinsAnimation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "support/EngineUiTestSupport.h"

namespace vexmoor {
namespace {

using engine::Vector2;

constexpr int COINS = 5;

// The idle overlay: a reward label and five coin images, all hidden; coins start half transparent
// and tinted, somewhere else, so that a run visibly resets them.
class ShopCoinsAnimationTest : public ui_test::UiTest {
protected:
    ShopCoinsAnimationTest() {
        for (int i = 0; i < COINS; ++i) {
            engine::GameObject& coin = MakeElement("Coin" + std::to_string(i), overlay, {0, 0, 60, 60});
            auto& rect = *coin.GetComponent<engine::RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
            rect.anchoredPosition = {500.0f, -500.0f};
            coin.GetComponent<engine::Image>()->color = {1.0f, 0.5f, 0.0f, 0.5f};
            coin.SetActive(false);
            coins[i] = &rect;
            animation.rectTransforms.emplace_back(&rect);
        }
        animation._CoinsText = &label;
        overlay.SetActive(false);
        engine.RunFrame();
    }

    engine::Image& CoinImage(int i) const { return *coins[i]->GetComponent<engine::Image>(); }
    bool CoinShown(int i) const { return coins[i]->Owner().ActiveSelf(); }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& overlay = MakeElement("CoinsOverlay", canvas.Owner(), {0, 0, 1280, 720}, false);
    engine::Text& label = MakeElement("CoinsText", overlay, {600, 400, 200, 80}, false).AddComponent<engine::Text>();
    ShopCoinsAnimation& animation = overlay.AddComponent<ShopCoinsAnimation>();
    std::array<engine::RectTransform*, COINS> coins{};
};

TEST_F(ShopCoinsAnimationTest, ARunShowsTheLabelAndResetsTheCoinsBeforeLaunchingThem) {
    animation.RunAnimation(50);

    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_EQ(label.text, "+50");
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 0.1f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().y, 0.1f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().z, 0.1f);
    EXPECT_EQ(animation.counter, 0);
    EXPECT_FLOAT_EQ(animation.delay, 0.5f);  // one interval per coin scheduled
    EXPECT_TRUE(animation.IsInvoking("StartAnim"));
    for (int i = 0; i < COINS; ++i) {
        EXPECT_FALSE(CoinShown(i)) << "coin " << i;  // launched by the scheduled calls
        EXPECT_EQ(coins[i]->anchoredPosition, animation.initPos) << "coin " << i;
        EXPECT_EQ(CoinImage(i).color, engine::Color::White()) << "coin " << i;
    }
}

TEST_F(ShopCoinsAnimationTest, CoinsLaunchATenthApartFlyToTheTargetFadeAndTheOverlayHidesAfterTheLast) {
    animation.RunAnimation(50);

    std::array<int, COINS> launchFrame;
    launchFrame.fill(-1);
    std::vector<Vector2> firstCoin;  // coin 0's position after each frame from its launch on
    std::vector<float> firstAlpha;
    int hiddenAt = -1;
    for (int frame = 1; frame <= 120 && hiddenAt < 0; ++frame) {
        engine.RunFrame();
        for (int i = 0; i < COINS; ++i)
            if (launchFrame[i] < 0 && CoinShown(i)) launchFrame[i] = frame;
        if (launchFrame[0] > 0) {
            firstCoin.push_back(coins[0]->anchoredPosition);
            firstAlpha.push_back(CoinImage(0).color.a);
        }
        if (!overlay.ActiveSelf()) hiddenAt = frame;
    }

    // A zero delay fires in the next frame; then one coin every 0.1 s (6 frames) from the request.
    ASSERT_EQ(launchFrame[0], 1);
    for (int i = 1; i < COINS; ++i) EXPECT_EQ(launchFrame[i], 6 * i) << "coin " << i;
    EXPECT_EQ(animation.counter, COINS);

    // Each frame the coin covers min(1, dt * 7) of what is left, until it is within 50 pixels.
    const Vector2 target = animation.finalPos;
    const float share = 7.0f / 60.0f;
    const Vector2 expectedFirstStep = animation.initPos + (target - animation.initPos) * share;
    EXPECT_NEAR(firstCoin[0].x, expectedFirstStep.x, 0.01f);
    EXPECT_NEAR(firstCoin[0].y, expectedFirstStep.y, 0.01f);
    std::size_t arrived = 0;
    while (arrived < firstCoin.size() && Vector2::Distance(firstCoin[arrived], target) > 50.0f) ++arrived;
    ASSERT_LT(arrived, firstCoin.size()) << "coin 0 never came within 50 pixels";
    EXPECT_GT(Vector2::Distance(firstCoin[arrived], target), 40.0f);  // stops as soon as it is close
    for (std::size_t k = 1; k <= arrived; ++k) {
        const Vector2 expected = firstCoin[k - 1] + (target - firstCoin[k - 1]) * share;
        EXPECT_NEAR(firstCoin[k].x, expected.x, 0.05f) << "step " << k;
        EXPECT_NEAR(firstCoin[k].y, expected.y, 0.05f) << "step " << k;
    }
    for (std::size_t k = arrived + 1; k < firstCoin.size(); ++k) EXPECT_EQ(firstCoin[k], firstCoin[arrived]);

    // 0.05 of alpha per frame, white throughout.
    EXPECT_NEAR(firstAlpha[0], 0.95f, 1e-4f);
    EXPECT_NEAR(firstAlpha[9], 0.5f, 1e-4f);

    // The overlay and every coin hide once the last coin (launched 0.4 s after the first) has
    // faded out, about 20 frames after its launch.
    ASSERT_GT(hiddenAt, 0) << "the overlay never hid";
    EXPECT_GE(hiddenAt - launchFrame[COINS - 1], 20);
    EXPECT_LE(hiddenAt - launchFrame[COINS - 1], 21);
    for (int i = 0; i < COINS; ++i) EXPECT_FALSE(CoinShown(i)) << "coin " << i;
    EXPECT_LE(CoinImage(COINS - 1).color.a, 0.0f);
}

TEST_F(ShopCoinsAnimationTest, ARequestDuringARunIsIgnoredAndTheNextRunWorksAgain) {
    animation.RunAnimation(50);
    engine.RunFrames(9);  // coins 0 and 1 are out
    ASSERT_EQ(animation.counter, 2);
    animation.RunAnimation(99);
    EXPECT_EQ(label.text, "+50");
    EXPECT_EQ(animation.counter, 2);

    engine.RunFrames(60);
    ASSERT_FALSE(overlay.ActiveSelf());
    EXPECT_EQ(animation.counter, COINS);  // no coin launched twice
    EXPECT_FALSE(animation.IsInvoking("StartAnim"));

    animation.RunAnimation(20);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_EQ(label.text, "+20");
    engine.RunFrame();
    EXPECT_TRUE(CoinShown(0));
    EXPECT_FALSE(CoinShown(1));
}

}  // namespace
}  // namespace vexmoor
