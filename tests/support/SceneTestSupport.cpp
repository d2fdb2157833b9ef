#include "support/SceneTestSupport.h"

#include "engine/assets/TypeBuilder.h"

namespace scene_test {

std::vector<std::string>* transcript = nullptr;

VEX_REGISTER(SceneTestRecorder) {
    type.Method("Tick", &SceneTestRecorder::Tick);
}

}  // namespace scene_test
