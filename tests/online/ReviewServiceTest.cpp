#include "online/ReviewService.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/Prefs.h"
#include "src/debug/LogCapture.h"
#include "support/OnlineTestSupport.h"
#include "support/ReviewTestSupport.h"

namespace vexmoor {
namespace {

using ReviewServiceTest = testsupport::OnlineTest;

TEST_F(ReviewServiceTest, ARequestCompletesWithoutErrorOnTheNextFrame) {
    ReviewService service;
    const std::shared_ptr<ReviewOperation> request = service.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    engine_->RunFrame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->GetResult().has_value());
    EXPECT_GT(request->GetResult()->id, 0u);
}

TEST_F(ReviewServiceTest, ALaunchWithoutACardInTheSceneCompletesAtOnceSayingSo) {
    ReviewService service;
    const auto request = service.RequestReviewFlow();
    engine_->RunFrame();
    engine::LogCapture log;
    const auto launch = service.LaunchReviewFlow(*request->GetResult());
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(log.Count("ADS: no rating card in the scene"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(ReviewService::StoredAnswer().has_value()) << "nobody answered";
}

TEST_F(ReviewServiceTest, ALaunchWithInformationNoRequestGaveFails) {
    ReviewService service;
    testsupport::RatingCardScene rating;
    for (const ReviewInfo info : {ReviewInfo{0}, ReviewInfo{7}}) {
        const auto launch = service.LaunchReviewFlow(info);
        EXPECT_TRUE(launch->IsDone()) << info.id;
        EXPECT_EQ(launch->Error(), ReviewErrorCode::InvalidRequest) << info.id;
    }
    EXPECT_FALSE(rating.Shown());
}

TEST_F(ReviewServiceTest, ALaunchFindsTheInactiveCardShowsItAndCompletesAtTheAnswer) {
    ReviewService service;
    testsupport::RatingCardScene rating;
    const auto request = service.RequestReviewFlow();
    engine_->RunFrame();
    const auto launch = service.LaunchReviewFlow(*request->GetResult());

    EXPECT_TRUE(rating.Shown());
    engine_->RunFrames(5);
    EXPECT_FALSE(launch->IsDone());
    rating.component.Rate(3);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
}

TEST_F(ReviewServiceTest, TheAnswerIsKeptWithItsTimeAndReadBack) {
    DeviceClock::Set(std::chrono::sys_days{std::chrono::year{2027} / 1 / 1} + std::chrono::hours(8) +
                     std::chrono::minutes(37) + std::chrono::seconds(50));
    struct Case {
        int stars;
        const char* stored;
    };
    const Case cases[] = {
        {4, "4 2027-01-01T08:37:50Z"}, {0, "later 2027-01-01T08:37:50Z"}, {1, "1 2027-01-01T08:37:50Z"}};
    for (const Case& c : cases) {
        ReviewService::StoreAnswer({.stars = c.stars, .when = DeviceClock::Now()});
        engine::Prefs::Reload();  // from the file
        EXPECT_EQ(engine::Prefs::GetString("ReviewAnswer"), c.stored);
        const std::optional<ReviewAnswer> back = ReviewService::StoredAnswer();
        ASSERT_TRUE(back.has_value()) << c.stored;
        EXPECT_EQ(back->stars, c.stars);
        EXPECT_EQ(back->when, DeviceClock::Now());
    }
}

TEST_F(ReviewServiceTest, AStoredAnswerThatIsNotOursReadsAsNone) {
    for (const char* foreign : {"", "4", "six 2027-01-01T08:37:50Z", "6 2027-01-01T08:37:50Z", "4 yesterday",
                                "4 2027-01-01T08:37:50Z trailing", "4x 2027-01-01T08:37:50Z"}) {
        engine::Prefs::SetString("ReviewAnswer", foreign);
        EXPECT_FALSE(ReviewService::StoredAnswer().has_value()) << "'" << foreign << "'";
    }
    engine::Prefs::SetInt("ReviewAnswer", 4);
    EXPECT_FALSE(ReviewService::StoredAnswer().has_value()) << "a number";
}

}  // namespace
}  // namespace vexmoor
