#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Keeps the copies of a networked object in step with its owner: the owning client sends the pose
// of `Body` (and of each of `Parts` relative to it) every frame; on the other clients the copy's
// bodies are made kinematic and `Body` is shown where the owner had it
// NetworkRoomService::INTERPOLATION_DELAY ago on the shared clock, the parts as last sent. On a
// networked template's root.
class RoomTransformView : public engine::Component {
public:
    // At most this many parts go along with the body (each takes seven of a state's parameters).
    static constexpr int MAX_PARTS = 4;

    void LateUpdate() override;

    // --- designer-set
    engine::Ref<engine::GameObject> Body;                // what moves (none: this object)
    std::vector<engine::Ref<engine::GameObject>> Parts;  // moving with it, sent relative to it

private:
    void Send(unsigned view);
    void Show(unsigned view);
    [[nodiscard]] engine::GameObject& BodyObject() const;
    bool puppet_ = false;  // the bodies were made kinematic for the network to move them
};

}  // namespace vexmoor
