#include "services/rooms/Enet.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

namespace vexmoor::rooms {

bool EnsureEnet() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = enet_initialize() == 0;
        // ENet keeps its time base in a global set on first use; take it here, on one thread,
        // rather than in whichever host thread gets there first.
        if (ready) enet_time_get();
    });
    return ready;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vexmoor::rooms
