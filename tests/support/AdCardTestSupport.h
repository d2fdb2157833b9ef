// Shared set-up of the ad card tests: the ad test set-up with the card presenter as the house
// service's presenter (a half-second reward countdown), and taps at the card's buttons.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/AdCard.h"
#include "online/AdCardPresenter.h"
#include "support/AdTestSupport.h"

namespace vexmoor::adtest {

class AdCardTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        cards.rewardCountdown = 500ms;  // 30 frames of 1/60 s
        service.SetPresenter(&cards);
    }

    // Loads an ad of the service and shows it; the card is up when this returns.
    template <class Ad>
    AdCard& Show(Ad& ad) {
        ad.Load();
        EXPECT_TRUE(WaitFor([&] { return ad.IsLoaded(); }));
        ad.Show();
        AdCard* card = cards.ShowingCard();
        EXPECT_NE(card, nullptr);
        return *card;
    }

    std::unique_ptr<RewardedAd> Rewarded() {
        auto ad = service.CreateRewarded("unit");
        ad->OnUserEarnedReward([this] { ++rewards; });
        ad->OnAdClosed([this] { ++closes; });
        return ad;
    }

    void Tap(engine::Vector2 at) {
        engine::InputSystem& input = *engine::InputSystem::Current();
        input.PushTouch(0, at, engine::TouchPhase::Began);
        engine_->RunFrame();
        input.PushTouch(0, at, engine::TouchPhase::Ended);
        engine_->RunFrame();
    }

    static engine::Vector2 CentreOf(const engine::GameObject& object) {
        const engine::Rect rect = object.GetComponent<engine::RectTransform>()->GetScreenRect();
        return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    }

    static std::string TextOf(std::string_view path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        if (object == nullptr) return "<no " + std::string(path) + ">";
        return object->GetComponent<engine::Text>()->text;
    }

    AdCardPresenter cards;
    std::atomic<int> rewards{0};
    std::atomic<int> closes{0};
};

}  // namespace vexmoor::adtest
