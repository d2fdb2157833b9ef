#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/schedule/MethodArgument.h"

namespace engine {

// Calls a CallbackList with a live value (a slider's value, an input field's text). An entry
// authored without an "argument" whose method takes an argument of the value's kind is called
// with the value (an int value also fits a float method); every other entry is called exactly as
// CallbackList::Invoke would (its own argument, or none), with the same errors and logs. An entry
// whose target is gone raises NullReferenceError and stops the walk, as in Invoke.
void InvokeWithValue(const CallbackList& list, const MethodArgument& value);

}  // namespace engine
