#include "levelobjects/MyWaterScript.h"

#include <algorithm>
#include <string>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(MyWaterScript) {
    type.Field("scrollSpeedX", &MyWaterScript::scrollSpeedX)
        .Field("scrollSpeedY", &MyWaterScript::scrollSpeedY)
        .Field("Bottom", &MyWaterScript::Bottom)
        .Field("Top", &MyWaterScript::Top)
        .Field("_Time", &MyWaterScript::_Time)
        .Field("IsGoingDown", &MyWaterScript::IsGoingDown)
        .Field("TideRelativeToParent", &MyWaterScript::TideRelativeToParent)
        .Field("Animations", &MyWaterScript::Animations)
        .Field("WaterTouchEvent", &MyWaterScript::WaterTouchEvent)
        .Field("WaterSplashClip", &MyWaterScript::WaterSplashClip);
}

void MyWaterScript::Start() {
    if (!TideRelativeToParent) return;
    if (const engine::Transform* parent = GetTransform().Parent()) {
        Bottom = parent->TransformPoint(Bottom);
        Top = parent->TransformPoint(Top);
    }
    TideRelativeToParent = false;  // world positions from here on
}

void MyWaterScript::FixedUpdate() {
    if (!r) r = GetComponent<engine::Renderer>();
    if (r) {
        mat = r->sharedMaterial();
        const float t = engine::Time::GameTime();
        if (mat) mat->SetTextureOffset(TEXTURE_PROPERTY, {t * scrollSpeedX, t * scrollSpeedY});
    }

    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    const engine::Vector3 position = body != nullptr ? body->Position() : GetTransform().Position();
    const engine::Vector3 target = IsGoingDown ? Bottom : Top;
    // Eases in: each step covers the same share of what is left.
    const engine::Vector3 next = position + (target - position) * std::min(1.0f, _Time * engine::Time::DeltaTime());
    if (body != nullptr) {
        body->MovePosition(next);
    } else {
        GetTransform().SetPosition(next);
    }
    if (IsGoingDown) {
        if (next.y - TURN_MARGIN <= Bottom.y) IsGoingDown = false;
    } else if (next.y + TURN_MARGIN >= Top.y) {
        IsGoingDown = true;
    }
}

void MyWaterScript::OnTriggerEnter(engine::Collider& other) {
    const engine::Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr) return;  // floors and walls reaching into the water
    const float mass = body->Mass();
    engine::GameObject& entering = other.Owner();

    if (entering.CompareTag(Helpers::BARREL_TAG)) {
        if (MyGameManager* manager = MyGameManager::GetInstance()) manager->SetGameStatus(GameStatus::GameLost, false);
    } else {
        engine::GameObject::Destroy(entering, SINK_DELAY);
    }

    engine::GameObject* splash = Animations.Get();
    if (splash != nullptr) {
        const engine::Vector3 at = entering.GetTransform().Position();
        splash->GetTransform().SetPosition({at.x, SPLASH_HEIGHT, at.z});
        splash->SetActive(true);
        // An effect that is shown already would not start again by being activated: its spray is
        // thrown anew for every entry.
        if (auto* spray = splash->GetComponent<engine::ParticleSystem>()) spray->Emit(SPLASH_PARTICLES);
    } else {
        ReportMissing("Animations is not set", "entries show no splash and make no sound");
    }

    if (GameEvent* touched = WaterTouchEvent.Get()) touched->Raise();

    if (splash == nullptr) return;
    if (!WaterSplashSource) WaterSplashSource = splash->GetComponent<engine::AudioSource>();
    engine::AudioSource* source = WaterSplashSource.Get();
    if (source == nullptr) {
        ReportMissing("Animations has no AudioSource", "entries make no sound");
        return;
    }
    source->pitch = engine::Random::Shared().Range(MIN_PITCH, MAX_PITCH);
    if (entering.CompareTag(Helpers::NO_SOUND_3D_OBJECT)) return;
    if (const engine::AudioClip* clip = WaterSplashClip.Get()) {
        source->PlayOneShot(*clip, mass / FULL_VOLUME_MASS);
    } else {
        ReportMissing("WaterSplashClip is not set", "entries make no sound");
    }
}

void MyWaterScript::ReportMissing(const char* what, const char* consequence) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Error("LEVEL", "MyWaterScript '" + Name() + "': " + what + "; " + consequence);
}

}  // namespace vexmoor
