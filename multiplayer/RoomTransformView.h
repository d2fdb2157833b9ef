#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "services/rooms/RoomClient.h"

namespace vexmoor {

// Keeps the copies of a networked object in step with its owner: the owning client sends the pose
// of `Body` (and of each of `Parts` relative to it) every frame; on the other clients the copy's
// bodies are made kinematic and `Body` is shown where the owner had it
// NetworkRoomService::INTERPOLATION_DELAY ago on the shared clock, the parts as last sent. When a
// puppet's view is handed to this client, its bodies are given back to the physics as they were,
// moving at the pace the network last showed, and this client sends from then on. On a networked
// template's root.
class RoomTransformView : public engine::Component {
public:
    // At most this many parts go along with the body (each takes seven of a state's parameters).
    static constexpr int MAX_PARTS = 4;

    void LateUpdate() override;

    // --- designer-set
    engine::Ref<engine::GameObject> Body;                // what moves (none: this object)
    std::vector<engine::Ref<engine::GameObject>> Parts;  // moving with it, sent relative to it
    float SendsPerSecond = 30;                           // the owner's states a second, at most

private:
    void Send(unsigned view);
    void Show(unsigned view);
    void BecomePuppet();
    void TakeOver();
    [[nodiscard]] engine::GameObject& BodyObject() const;
    double nextSend_ = 0;  // shared clock
    std::optional<rooms::ViewState> lastSent_;
    bool repeated_ = false;  // the last state sent was the same as the one before
    bool puppet_ = false;    // the bodies were made kinematic for the network to move them
    // The bodies made kinematic for that, with whether each was kinematic before.
    std::vector<std::pair<engine::Ref<engine::Rigidbody>, bool>> madeKinematic_;
    // Where the puppet was last shown, when (shared clock), and how fast it moved to get there.
    std::optional<engine::Vector3> shownAt_;
    double shownTime_ = 0;
    engine::Vector3 shownVelocity_ = engine::Vector3::Zero();
};

}  // namespace vexmoor
