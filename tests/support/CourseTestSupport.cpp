#include "support/CourseTestSupport.h"
#include "engine/assets/TypeBuilder.h"

namespace vexmoor::testsupport::course {

VEX_REGISTER(CheckpointTestEventCounter) {
    type.Method("Heard", &CheckpointTestEventCounter::Heard);
}

}  // namespace vexmoor::testsupport::course
