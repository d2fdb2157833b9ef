#include "online/ReviewCard.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Color.h"
#include "engine/prefs/Prefs.h"
#include "online/ReviewService.h"
#include "src/debug/LogCapture.h"
#include "support/OnlineTestSupport.h"
#include "support/ReviewTestSupport.h"

namespace vexmoor {
namespace {

class ReviewCardTest : public testsupport::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        rating = std::make_unique<testsupport::RatingCardScene>();
        rating->card.SetActive(false);  // the service shows the card along with its overlay
        for (engine::Image* star : rating->stars) star->color = engine::Color::Red();
        launch = std::make_shared<ReviewOperation>();
        rating->component.Show(launch);
    }
    void TearDown() override {
        rating.reset();
        OnlineTest::TearDown();
    }

    [[nodiscard]] int LitStars() const {
        int lit = 0;
        for (const engine::Image* star : rating->stars) lit += star->color.a == 1.0f ? 1 : 0;
        return lit;
    }
    void RunRealSeconds(double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.05) engine_->RunFrameWithDelta(0.05);
    }

    std::unique_ptr<testsupport::RatingCardScene> rating;
    std::shared_ptr<ReviewOperation> launch;
};

TEST_F(ReviewCardTest, ShowingPutsUpTheOverlayAndTheCardWithNoStarLit) {
    EXPECT_TRUE(rating->Shown());
    EXPECT_EQ(LitStars(), 0);
    EXPECT_TRUE(rating->component.Waiting());
    EXPECT_FALSE(launch->IsDone());
}

TEST_F(ReviewCardTest, RatingLightsTheStarsUpToItKeepsTheAnswerAndHidesHalfASecondLater) {
    rating->component.Rate(4);

    EXPECT_EQ(LitStars(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rating->stars[i]->color.a == 1.0f, i < 4) << "star " << i + 1;
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(rating->component.Waiting());
    engine::Prefs::Reload();
    ASSERT_TRUE(ReviewService::StoredAnswer().has_value());
    EXPECT_EQ(ReviewService::StoredAnswer()->stars, 4);

    RunRealSeconds(0.4);
    EXPECT_TRUE(rating->overlay.ActiveSelf()) << "hidden before the player saw the stars";
    RunRealSeconds(0.2);
    EXPECT_FALSE(rating->overlay.ActiveSelf());
}

TEST_F(ReviewCardTest, LaterKeepsThatAnswerAndHidesAtOnce) {
    rating->component.Later();
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(rating->overlay.ActiveSelf());
    ASSERT_TRUE(ReviewService::StoredAnswer().has_value());
    EXPECT_EQ(ReviewService::StoredAnswer()->stars, 0);
}

TEST_F(ReviewCardTest, ANumberThatIsNoRatingIsLoggedAndIgnored) {
    for (const int stars : {0, 6, -1}) {
        engine::LogCapture log;
        rating->component.Rate(stars);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ADS: rating card: " + std::to_string(stars)), 1u);
        EXPECT_FALSE(launch->IsDone()) << stars;
        EXPECT_EQ(LitStars(), 0) << stars;
    }
    EXPECT_FALSE(ReviewService::StoredAnswer().has_value());
}

TEST_F(ReviewCardTest, ShowingAgainEndsTheOlderLaunchAndOutlivesTheLastAnswersHide) {
    rating->component.Rate(2);
    const auto older = std::make_shared<ReviewOperation>();
    rating->component.Show(older);
    const auto newer = std::make_shared<ReviewOperation>();
    rating->component.Show(newer);

    EXPECT_TRUE(older->IsDone());
    EXPECT_FALSE(newer->IsDone());
    EXPECT_EQ(LitStars(), 0);
    RunRealSeconds(1.0);
    EXPECT_TRUE(rating->Shown()) << "the last answer's hide took the new card down";
}

TEST_F(ReviewCardTest, ACardRemovedBeforeTheAnswerCompletesTheLaunch) {
    engine::GameObject::Destroy(rating->overlay);
    engine_->RunFrame();
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(ReviewService::StoredAnswer().has_value());
}

}  // namespace
}  // namespace vexmoor
