#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A floor piece that gives way: held fixed (every axis of its own dynamic body frozen) until
// something touches it, and loose 0.2 s later, falling and tumbling for good.
class DropGround : public engine::Component {
public:
    static constexpr float RELEASE_DELAY = 0.2f;  // seconds from a contact to Release

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Lets the body go: no constraint is left on it.
    void Release();

    engine::Ref<engine::Rigidbody> rb;  // this piece's own body, from the first frame
};

}  // namespace vexmoor
