#pragma once

#include "core/GameEvent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A body of still water (a canal, a tank) whose level rises and falls like a tide between Bottom
// and Top, with a scrolling surface texture. Its trigger collider is the water: the barrel falling
// in loses the run, any other body falling in is removed a second later, and every entry of a
// collider with a body splashes (Animations placed and shown, WaterTouchEvent raised, the splash
// played at a loudness that follows the body's mass).
//
// The water moves as a kinematic body when the object has a Rigidbody (so the physics sees the
// trigger where it is drawn), else by its transform.
class MyWaterScript : public engine::Component {
public:
    static constexpr const char* TEXTURE_PROPERTY = "_BaseMap";
    static constexpr float TURN_MARGIN = 0.1f;        // the tide turns this close to Bottom or Top (m)
    static constexpr float SINK_DELAY = 1.0f;         // seconds from entry to removal of what fell in
    static constexpr float SPLASH_HEIGHT = 52.5f;     // world height the splash is always shown at
    static constexpr float FULL_VOLUME_MASS = 15.0f;  // kg: a body this heavy splashes at volume scale 1
    static constexpr int SPLASH_PARTICLES = 30;       // spray thrown by Animations' particles per entry
    static constexpr float MIN_PITCH = 0.9f;
    static constexpr float MAX_PITCH = 1.1f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // --- designer-set
    float scrollSpeedX = 0.0f;  // texture widths per second of game time
    float scrollSpeedY = 0.0f;
    engine::Vector3 Bottom;  // world positions the water moves between
    engine::Vector3 Top;
    float _Time = 0.0f;       // 1/s: share of the way to the target covered per second
    bool IsGoingDown = true;  // moving towards Bottom
    // True: Bottom and Top are given in the parent's space (a piece's root) and become world
    // positions on the first frame, so a placed basin keeps its tide where it stands. False (the
    // default): they are world positions as given.
    bool TideRelativeToParent = false;
    engine::Ref<engine::GameObject> Animations;  // the splash effect, with an audio source
    engine::Ref<GameEvent> WaterTouchEvent;      // raised at each entry; none: nothing raised
    engine::Ref<engine::AudioClip> WaterSplashClip;

    // --- found in code
    engine::Ref<engine::AudioSource> WaterSplashSource;  // Animations' audio source, on first use
    engine::Ref<engine::Renderer> r;                     // this object's, from the first step that has one
    engine::Ref<engine::Material> mat;                   // the renderer's shared material, as last scrolled

private:
    void ReportMissing(const char* what, const char* consequence);
    bool reported_ = false;  // one error per water body for its broken set-up
};

}  // namespace vexmoor
