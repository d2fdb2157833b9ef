#pragma once

#include "core/GameEvent.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// One ground piece of the descending challenge. On its first frame it prepares the next piece: a
// copy of `Ground`, as a sibling of this piece, scaled to `Scale` with a random width, lowered by
// 2 or 3 and stepped sideways, and kept inactive. The first touch of anything lands on the piece:
// the shared level rises, `AddLevel` is raised, the next piece appears (and prepares the one after
// it), and from the second landing on the oldest piece still present (the parent's second child)
// is removed. The higher the level, the narrower the pieces.
//
// The pieces' parent keeps a first child that is not a piece (the challenge's start), so that the
// piece removed is always the one before the piece just landed on.
class ChallengeDownGroundScript : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Starts the count again (the challenge's restart). `Direction` goes on as it is.
    void Restart();

    // The width range (both ends included) and side-step range of the next piece at `level`.
    struct Draw {
        int minWidth;
        int maxWidth;
        int minStep;
        int maxStep;
    };
    [[nodiscard]] static Draw RangesFor(int level);

    // --- designer-set
    // What the next piece is copied from: normally the piece itself, so that every piece is a copy
    // of the one before (a template works too).
    engine::Ref<engine::GameObject> Ground;
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};  // the next piece's local scale; x is drawn here
    engine::Ref<GameEvent> AddLevel;          // raised at each first landing

    engine::Ref<engine::GameObject> GroundClone2;  // the next piece, inactive until this one is landed on
    bool isCollided = false;

    // Shared by every piece of the process, across scene loads.
    static inline int Level = 0;      // pieces landed on since the last Restart
    static inline int Direction = 0;  // >= 2: the next piece goes towards +x; below: towards -x

    static void ResetForTests();

private:
    static void AdvanceDirection();
};

}  // namespace vexmoor
