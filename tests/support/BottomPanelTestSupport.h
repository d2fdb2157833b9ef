// Shared set-up of the level-complete panel's payout tests: the ad test set-up with a presenter
// that holds each ad until the test reports for it, a total-coins variable, and the payout panel
// (ad offer, countdown, reward listener) built into a panel template.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/IntVariable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "support/AdTestSupport.h"
#include "ui/BottomPanel.h"
#include "ui/NextLevelButtonCounter.h"

namespace vexmoor::adtest {

class BottomPanelTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        service.SetPresenter(&presenter);
        Assets().Add("Test/Payout/TotalCoins", std::make_unique<IntVariable>());
        totalCoins = &Asset<IntVariable>("Test/Payout/TotalCoins");
    }

    // The payout panel of a level-complete panel template: the ad offer, the countdown and the
    // listener for the ad's reward, all hidden until the barrels are revealed.
    BottomPanel& AddBottomPanel(engine::GameObject& parent) {
        engine::GameObject& object = MakeTemplateChild(parent, "BottomPanel");
        object.SetActive(false);
        BottomPanel& bottom = object.AddComponent<BottomPanel>();
        bottom._TotalCoins = totalCoins;
        bottom.WatchAd = &MakeTemplateChild(object, "WatchAd");
        engine::GameObject& counter = MakeTemplateChild(object, "Counter");
        NextLevelButtonCounter& countdown = counter.AddComponent<NextLevelButtonCounter>();
        countdown.counterText = &counter.AddComponent<engine::Text>();
        bottom.Counter = &counter;
        Listen(*completed, bottom, "RewardedWatchedForCoins", &object);
        return bottom;
    }

    // A shown copy of a template holding only the payout panel, with `total` coins to pay, after
    // its first frame.
    BottomPanel& ShowPayout(int total) {
        engine::GameObject& root = MakeTemplate("PayoutOnly");
        AddBottomPanel(root);
        totalCoins->Value = total;
        engine::GameObject& copy = engine::GameObject::Instantiate(root);
        BottomPanel& bottom = *copy.GetComponentInChildren<BottomPanel>(true);
        bottom.Owner().SetActive(true);
        engine_->RunFrame();
        return bottom;
    }

    static int Balance() { return GameData::GetInstance()._Coins(); }

    ManualPresenter presenter;
    IntVariable* totalCoins = nullptr;
};

}  // namespace vexmoor::adtest
