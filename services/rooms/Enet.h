#pragma once

// ENet's process-wide set-up, done once before the first host of the process (client or server).

namespace vexmoor::rooms {

// Initialises ENet the first time; false (every time) if that failed.
bool EnsureEnet();

// Seconds of a steady clock common to the process (the clients' local clock).
double SteadySeconds();

}  // namespace vexmoor::rooms
