#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

namespace vexmoor {

// A text showing the player's coin balance. When the balance changes it counts towards it, at
// least one coin a frame and faster as it goes on, then writes the shown value back as the
// balance and saves the record once.
class CoinsCounter : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int coins = 0;                         // the value shown
    GameData* _GamDataInstance = nullptr;  // the process's save record, taken on creation
    bool isRunning = false;                // a count towards the balance is under way
    float speed = 0.1f;                    // growth of tParam per second of game time
    float tParam = 0.0f;                   // 0 to 1 along the count; 0 when idle
    engine::Ref<engine::Text> coinText;    // the text on the same object, taken on creation

private:
    void Show();
};

}  // namespace vexmoor
