#include "engine/ui/ValueCallback.h"

#include <optional>
#include <variant>

#include "engine/scene/Component.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace {

// What a method of `kind` takes from `value`, or nothing when it takes something else.
std::optional<MethodArgument> ValueFor(ArgumentKind kind, const MethodArgument& value) {
    switch (kind) {
        case ArgumentKind::Int:
            if (std::holds_alternative<int>(value)) return value;
            break;
        case ArgumentKind::Float:
            if (std::holds_alternative<float>(value)) return value;
            if (const int* whole = std::get_if<int>(&value)) return MethodArgument(static_cast<float>(*whole));
            break;
        case ArgumentKind::String:
            if (std::holds_alternative<std::string>(value)) return value;
            break;
        case ArgumentKind::Bool:
            if (std::holds_alternative<bool>(value)) return value;
            break;
        case ArgumentKind::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

void InvokeWithValue(const CallbackList& list, const MethodArgument& value) {
    // As in Invoke: the walk covers the entries that were there when it began.
    const std::vector<CallbackEntry> snapshot = list.calls;
    for (const CallbackEntry& entry : snapshot) {
        Component* target = entry.target.Get();
        if (target != nullptr && std::holds_alternative<std::monostate>(entry.argument)) {
            const TypeInfo* info = TypeRegistry::Instance().FindFor(*target);
            const MethodInfo* method = info != nullptr ? info->FindMethod(entry.method) : nullptr;
            if (method != nullptr)
                if (const std::optional<MethodArgument> live = ValueFor(method->argument, value)) {
                    target->CallMethod(entry.method, *live);
                    continue;
                }
        }
        // Everything else behaves as the plain list does, errors and logs included.
        CallbackList single;
        single.calls.push_back(entry);
        single.Invoke();
    }
}

}  // namespace engine
