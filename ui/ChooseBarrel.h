#pragma once

#include <array>
#include <vector>

#include "core/IntVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The bonus barrels of the level-complete panel: each barrel hides a random coin reward; the
// player picks one, it spins while the rewards are revealed one after the other, its reward goes
// into the panel's coin total, and the payout panel appears with the final total. Its animations
// and waits run on real time: the panel is shown over a game the finish has stopped.
class ChooseBarrel : public engine::Component {
public:
    static constexpr int REWARD_TABLE_SIZE = 66;
    // Rewards with their weights: 2 eleven times, 5 ten times, ..., 50 once, so small rewards are
    // the likeliest. An entry is drawn uniformly.
    static constexpr std::array<int, REWARD_TABLE_SIZE> REWARD_TABLE = [] {
        constexpr int rewards[] = {2, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
        std::array<int, REWARD_TABLE_SIZE> table{};
        int next = 0;
        int copies = 11;
        for (int reward : rewards) {
            for (int i = 0; i < copies; ++i) table[next++] = reward;
            --copies;
        }
        return table;
    }();

    // The picked barrel: grows to this scale and spins this far about the up axis.
    static constexpr float PICK_SCALE = 1.35f;
    static constexpr float PICK_SCALE_SECONDS = 1.0f;
    static constexpr float PICK_SPIN_DEGREES = 7200.0f;
    static constexpr float PICK_SPIN_MIN_SECONDS = 1.0f;
    static constexpr float PICK_SPIN_MAX_SECONDS = 2.0f;

    void Start() override;

    // Button handler of barrel `b`: only the first pick of a panel counts. An index outside the
    // barrels or their rewards is logged and ignored.
    void BarrelClicked(int b);
    // The reveal after barrel `b` was picked with a spin of `rand` seconds: its reward shortly
    // after the spin ends, the others 1.1 s later, then the total and the payout panel 0.5 s later.
    engine::Coroutine Foo(int b, float rand);

    // --- designer-set
    std::vector<engine::Ref<engine::GameObject>> Barrels;  // barrel i's button calls BarrelClicked(i)
    // Reward label i belongs to barrel i; its parent object stays hidden until revealed.
    std::vector<engine::Ref<engine::Text>> textBehind;
    // Reward of each barrel; the designer sizes it (at least as long as textBehind), the first
    // frame fills it.
    std::vector<int> coins;
    engine::Ref<engine::GameObject> BottomPanel;  // the payout panel, hidden until the reveal ends
    engine::Ref<IntVariable> _TotalCoins;
    engine::Ref<engine::Text> TotalCoinsText;

    // --- code-set
    bool IsAnyClicked = false;
    std::array<int, REWARD_TABLE_SIZE> values = REWARD_TABLE;

private:
    // The hidden object that shows reward label `index`.
    [[nodiscard]] engine::GameObject& RewardHolder(std::size_t index) const;
};

}  // namespace vexmoor
