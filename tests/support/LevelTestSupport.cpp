/*
 * Registers the event log's Heard method so that listeners can call it by name.
 */
#include "support/LevelTestSupport.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor::testsupport {

VEX_REGISTER(LevelTestEventLog) {
    type.Method("Heard", &LevelTestEventLog::Heard);
}

}  // namespace vexmoor::testsupport
