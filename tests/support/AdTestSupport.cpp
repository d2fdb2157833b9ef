#include "support/AdTestSupport.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor::adtest {

VEX_REGISTER(AdEventLog) {
    type.Method("Heard", &AdEventLog::Heard);
}

}  // namespace vexmoor::adtest
