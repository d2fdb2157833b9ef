#include "player/CheckPointText.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(CheckPointText) {
    type.Field("text", &CheckPointText::text)
        .Method("ShowCheckpointText", &CheckPointText::ShowCheckpointText)
        .Method("RemoveText", &CheckPointText::RemoveText);
}

void CheckPointText::ShowCheckpointText() {
    text->SetEnabled(true);
    Invoke("RemoveText", SHOW_SECONDS);
}

void CheckPointText::RemoveText() {
    text->SetEnabled(false);
}

}  // namespace vexmoor
