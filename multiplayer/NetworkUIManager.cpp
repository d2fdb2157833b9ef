#include "multiplayer/NetworkUIManager.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(NetworkUIManager) {
    type.Base<UIManager>().Field("SkipIntro", &NetworkUIManager::SkipIntro);
}

void NetworkUIManager::RestartLevelButton() {
    UIManager::RestartLevelButton();
    SkipIntro->Raise();
}

}  // namespace vexmoor
