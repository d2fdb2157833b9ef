#include "support/PanelTestSupport.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor::testsupport {

VEX_REGISTER(PanelSpawner) {
    type.Method("Spawn", &PanelSpawner::Spawn);
}

}  // namespace vexmoor::testsupport
