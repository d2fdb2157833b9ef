#pragma once

#include <string>
#include <variant>

namespace engine {

// The one optional argument of a method called by name: none, int, float, text or bool.
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool>;

}  // namespace engine
