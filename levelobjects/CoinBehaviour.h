#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class MyGameManager;

// A coin on the course: any bone of the rider (an object named "mixamo...") touching its trigger
// collects it once, counted by the run manager; it then flies up and away and is hidden half a
// second later. All coins of a scene spin in step: the first to run a frame leads (1 degree a
// frame about the world vertical), the others copy its rotation.
class CoinBehaviour : public engine::Component {
public:
    static constexpr float SPIN_DEGREES_PER_FRAME = 1.0f;  // a fixed step, not scaled by frame time
    static constexpr float HIDE_DELAY = 0.5f;              // seconds from collection to hiding
    static constexpr const char* BONE_PREFIX = "mixamo";

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Hides the coin (it stays in the level's hierarchy). Scheduled HIDE_DELAY after collection.
    void DestroyObject();

    // --- designer-set
    engine::Ref<engine::AudioSource> coinSound;  // played once when the coin is touched
    // The visible coin that spins (a scene object: a transform is not a referable object).
    engine::Ref<engine::GameObject> coinTransform;

    bool isCollected = false;  // the fly-away has started
    bool isTriggered = false;  // touched and counted
    engine::Ref<MyGameManager> gameManager;
    int instanceId = -1;  // unique per coin of the process, from creation on

    // Shared by every coin of the process.
    static inline int CopyFromInstanceId = -1;  // the spin leader's instanceId; -1: none
    static inline engine::Quaternion CoinRotation = engine::Quaternion::Identity();

    static void ResetForTests();

private:
    static inline int nextInstanceId_ = 0;
};

}  // namespace vexmoor
