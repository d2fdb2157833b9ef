#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace vexmoor {

class MyGameManager;

// Death view: when the run is lost, the animated rider is hidden and a ragdoll takes its place,
// posed bone for bone like the rider and moving with the rider's last velocity. In an online room
// only the client that owns the player makes the swap and tells the others, which just hide
// their copy of the rider. On the player.
class RagDollChangeScript : public engine::Component {
public:
    RagDollChangeScript() = default;
    RagDollChangeScript(const RagDollChangeScript& other) = default;

    void Awake() override;
    void Update() override;

    // Makes the swap (once the run is lost; once per player).
    void ToggleDead();
    // Remote call from the client whose player died: `id` is that player's view identifier.
    void SendDeath(int id);
    // Hides the animated rider (its steering, animation and damage particles stop with it).
    void ToggleDeadNetwork();

    // Sets every descendant of `destination` to the world pose of the descendant of `source` at the
    // same child index, and gives those with a body `velocity`. The damage particles (tagged
    // "PSDamage") have no counterpart and are skipped; a level whose child counts differ is
    // logged and left as authored. The two roots themselves are not moved.
    static void CopyTransformData(const engine::Transform& source, engine::Transform& destination,
                                  engine::Vector3 velocity);

    // --- designer-set
    engine::Ref<engine::GameObject> AnimatedModel;  // the animated rider
    engine::Ref<engine::GameObject> Ragdoll;        // same bone hierarchy, bones with bodies; tagged "Ragdoll"
    // The player's view identifier when the player is not a networked copy (0 offline); a copy
    // spawned through the room goes by its room view instead.
    int viewId = 0;

    // --- on creation
    engine::Ref<MyGameManager> myGameManager;

    // --- set by code
    bool toggledead = false;  // the swap has been made

private:
    // The view this player goes by in the room (its RoomView), or viewId when it has none.
    [[nodiscard]] int OwnViewId() const;
    void SwapToRagdoll();
};

}  // namespace vexmoor
