#include "player/OrthographicCamera.h"

#include <cstdio>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

VEX_REGISTER(OrthographicCamera) {}

void OrthographicCamera::Start() {
    defaultAspect = AuthoredWidth;
    char line[48];
    std::snprintf(line, sizeof line, "Default Width%.9g", defaultAspect);
    engine::Log::Info("PLAYER", line);
}

void OrthographicCamera::Update() {
    const auto width = static_cast<float>(engine::Screen::Width());
    if (defaultAspect != width) isSet = false;
    if (isSet) return;

    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) engine::ThrowNullReference("OrthographicCamera: Camera");
    // Going from 2960 to 1480 pixels halves the size.
    camera->orthographicSize = camera->orthographicSize / defaultAspect * width;
    defaultAspect = width;
    isSet = true;
}

}  // namespace vexmoor
