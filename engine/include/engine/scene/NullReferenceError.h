#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when game code uses an empty reference: a designer-set field left unset, a handle whose
// object has been destroyed, a variable reference with nothing behind it. The engine catches it at
// the boundary of every callback, logs it with the component type, object name and callback, and
// carries on with the next callback. Game code never catches it.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Throws NullReferenceError naming what was empty ("Ref<GameEvent>", "FloatReference.Variable", ...).
[[noreturn]] void ThrowNullReference(const std::string& what);

}  // namespace engine
