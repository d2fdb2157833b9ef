#include "online/IARManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "progress/PrefSave.h"
#include "support/OnlineTestSupport.h"
#include "support/ReviewTestSupport.h"

namespace vexmoor {
namespace {

class IARManagerTest : public testsupport::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        rating = std::make_unique<testsupport::RatingCardScene>();
        engine::GameObject::DontDestroyOnLoad(rating->overlay);
    }
    void TearDown() override {
        rating.reset();
        OnlineTest::TearDown();
    }

    // One arrival at the main menu: the loader activates the object carrying the component.
    IARManager& Arrive() {
        engine::GameObject& holder = engine::GameObject::Create("ReviewManager");
        holder.SetActive(false);
        IARManager& manager = holder.AddComponent<IARManager>();
        holder.SetActive(true);
        engine_->RunFrame();
        return manager;
    }

    // What is stored on disk under the key.
    static int StoredCount() {
        engine::Prefs::Reload();
        return PrefSave::GetInt("TimesLaunched_", 0);
    }

    std::unique_ptr<testsupport::RatingCardScene> rating;
};

TEST_F(IARManagerTest, TheFirstThreeArrivalsStore123AndOnlyTheThirdRequestsTheReview) {
    for (int round = 0; round < 2; ++round) {
        for (int arrival = 1; arrival <= 3; ++arrival) {
            IARManager& manager = Arrive();
            EXPECT_EQ(manager._launchCount, arrival) << "round " << round;
            EXPECT_EQ(StoredCount(), arrival) << "round " << round;
            EXPECT_EQ(manager._reviewManager != nullptr, arrival == 3) << "round " << round << ", arrival " << arrival;
            engine_->RunFrames(3);
            EXPECT_EQ(rating->Shown(), arrival == 3) << "round " << round << ", arrival " << arrival;
        }
        rating->component.Later();
        // Clearing the preference store starts the count over.
        engine::Prefs::DeleteAll();
        ASSERT_TRUE(engine::Prefs::Save());
    }
}

TEST_F(IARManagerTest, ArrivalsAfterTheThirdNeverAskAgain) {
    PrefSave::SetInt("TimesLaunched_", 3);
    for (int arrival = 4; arrival <= 6; ++arrival) {
        IARManager& manager = Arrive();
        engine_->RunFrames(3);
        EXPECT_EQ(manager._launchCount, arrival);
        EXPECT_EQ(manager._reviewManager, nullptr);
        EXPECT_FALSE(rating->Shown());
    }
}

// The sequence waits for the request a frame, holds the result while the card is up, and lets it
// go once the player has answered.
TEST_F(IARManagerTest, TheSequenceWaitsFrameByFrameForTheRequestAndTheAnswer) {
    PrefSave::SetInt("TimesLaunched_", 2);
    engine::GameObject& holder = engine::GameObject::Create("ReviewManager");
    holder.SetActive(false);
    IARManager& manager = holder.AddComponent<IARManager>();
    holder.SetActive(true);
    engine_->RunFrame();  // Start: the request is made, not yet done
    ASSERT_NE(manager._reviewManager, nullptr);
    EXPECT_FALSE(manager._playReviewInfo.has_value());
    EXPECT_FALSE(rating->Shown());

    engine_->RunFrame();  // done: the launch shows the card
    EXPECT_TRUE(manager._playReviewInfo.has_value());
    EXPECT_TRUE(rating->Shown());
    engine_->RunFrames(10);
    EXPECT_TRUE(manager._playReviewInfo.has_value()) << "let go before the player answered";

    rating->component.Rate(5);
    engine_->RunFrame();
    EXPECT_FALSE(manager._playReviewInfo.has_value());
}

}  // namespace
}  // namespace vexmoor
