#include "app/PreviewFlight.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

engine::GameObject* PreviewFlight::Begin() {
    engine::Camera* scene = engine::Camera::Main();
    if (scene == nullptr) {
        engine::Log::Error("APP", "--flythrough: the scene has no main camera to take over from");
        return nullptr;
    }
    engine::GameObject* original = engine::Engine::Current().Assets().LoadTemplate(TEMPLATE);
    if (original == nullptr) {
        engine::Log::Error("APP", std::string("--flythrough: no preview rig \"") + TEMPLATE + "\"");
        return nullptr;
    }
    const engine::Transform& eye = scene->GetTransform();
    engine::GameObject& rig = engine::GameObject::Instantiate(*original, eye.Position(), eye.Rotation());
    // It sees the scene as the scene's camera did: the same sky and reach.
    if (auto* own = rig.GetComponent<engine::Camera>()) {
        own->clearFlags = scene->clearFlags;
        own->backgroundColor = scene->backgroundColor;
        own->backgroundGradient = scene->backgroundGradient;
        own->nearClipPlane = scene->nearClipPlane;
        own->farClipPlane = scene->farClipPlane;
    }
    // The rig's camera alone draws the scene; the level's own keeps following the rider unseen.
    scene->SetEnabled(false);
    engine::Log::Info("APP", "flythrough: the preview camera has taken over the view");
    return &rig;
}

}  // namespace vexmoor
