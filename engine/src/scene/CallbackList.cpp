#include "engine/scene/CallbackList.h"

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace {

const char* KindLabel(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "an int";
        case ArgumentKind::Float:
            return "a float";
        case ArgumentKind::String:
            return "a string";
        case ArgumentKind::Bool:
            return "a bool";
    }
    return "?";
}

const char* ArgumentLabel(const MethodArgument& argument) {
    // Indexed by the variant's active alternative, so the order must follow the alternatives of
    // MethodArgument, and a new alternative needs a label here.
    static constexpr const char* LABELS[] = {"no argument", "an int", "a float", "a string", "a bool"};
    return LABELS[argument.index()];
}

// The argument converted to what a method of `kind` takes, or nullopt when it cannot take it.
// Only int -> float is converted: JSON writes 3 for 3.0, and a float method is then still meant.
std::optional<MethodArgument> Fit(const MethodArgument& argument, ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            if (std::holds_alternative<std::monostate>(argument)) return argument;
            break;
        case ArgumentKind::Int:
            if (std::holds_alternative<int>(argument)) return argument;
            break;
        case ArgumentKind::Float:
            if (std::holds_alternative<float>(argument)) return argument;
            // An int 3 becomes 3.0f. Large values may round: 16777217 becomes 16777216.0f.
            if (const int* whole = std::get_if<int>(&argument)) return MethodArgument(static_cast<float>(*whole));
            break;
        case ArgumentKind::String:
            if (std::holds_alternative<std::string>(argument)) return argument;
            break;
        case ArgumentKind::Bool:
            if (std::holds_alternative<bool>(argument)) return argument;
            break;
    }
    return std::nullopt;
}

// The methods an object itself answers to.
void CallObject(GameObject& object, const CallbackEntry& entry) {
    if (entry.method != "SetActive") {
        Log::Error("SCENE", "An object has no callable method '" + entry.method + "' (only SetActive); '" +
                                object.Name() + "' was not called");
        return;
    }
    const bool* active = std::get_if<bool>(&entry.argument);
    if (active == nullptr) {
        Log::Error("SCENE", "Method 'SetActive' of the object '" + object.Name() +
                                "' takes a bool; the callback gives " + ArgumentLabel(entry.argument));
        return;
    }
    object.SetActive(*active);
}

void Call(const CallbackEntry& entry, std::size_t index) {
    Component* target = entry.target.Get();
    if (target == nullptr) {
        if (GameObject* object = entry.object.Get()) {
            CallObject(*object, entry);
            return;
        }
    }
    if (target == nullptr) ThrowNullReference("CallbackList entry " + std::to_string(index) + " target");
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*target);
    const MethodInfo* method = info != nullptr ? info->FindMethod(entry.method) : nullptr;
    if (method == nullptr) {
        target->CallMethod(entry.method, entry.argument);  // logs the missing method
        return;
    }
    const std::optional<MethodArgument> argument = Fit(entry.argument, method->argument);
    if (!argument) {
        Log::Error("SCENE", "Method '" + entry.method + "' of " + info->name + " on '" + target->Name() + "' takes " +
                                KindLabel(method->argument) + "; the callback gives " + ArgumentLabel(entry.argument));
        return;
    }
    target->CallMethod(entry.method, *argument);
}

}  // namespace

VEX_REGISTER(CallbackEntry) {
    type.Field("target", &CallbackEntry::target);
    type.Field("object", &CallbackEntry::object);
    type.Field("method", &CallbackEntry::method);
    type.Field("argument", &CallbackEntry::argument);
}

VEX_REGISTER(CallbackList) {
    type.Field("calls", &CallbackList::calls);
}

void CallbackList::Invoke() const {
    // A call may add to or clear this very list (a response rewiring itself); the copy keeps the
    // walk over the entries that were there when the invoke began.
    const std::vector<CallbackEntry> snapshot = calls;
    for (std::size_t i = 0; i < snapshot.size(); ++i) Call(snapshot[i], i);
}

// The method name is not checked here; a misspelt one shows up as a log error when the list is
// invoked.
void CallbackList::Add(Component& target, std::string method, MethodArgument argument) {
    calls.push_back({Ref<Component>(&target), {}, std::move(method), std::move(argument)});
}

void CallbackList::AddSetActive(GameObject& object, bool active) {
    // The empty component reference is what leads Call to the object, and the name must equal the
    // one CallObject compares with.
    calls.push_back({{}, Ref<GameObject>(&object), "SetActive", active});
}

void FieldTraits<MethodArgument>::Read(MethodArgument& out, FieldValue field, LoadContext& context) {
    const nlohmann::json& value = field.Json();
    if (value.is_null()) {
        out = std::monostate{};
    } else if (value.is_boolean()) {
        out = value.get<bool>();
    } else if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_number()) {
        // A literal without fraction or exponent is an int; NaN marks a value already reported.
        const bool whole = value.is_number_integer();
        double number = std::numeric_limits<double>::quiet_NaN();
        if (whole)
            detail::ReadNumber(field, context, number, true, std::numeric_limits<int>::lowest(),
                               std::numeric_limits<int>::max());
        else
            detail::ReadNumber(field, context, number, false, std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::max());
        if (std::isnan(number)) return;
        if (whole)
            out = static_cast<int>(number);
        else
            out = static_cast<float>(number);
    } else {
        context.Error("expected null, a number, a string or a bool");
    }
}

}  // namespace engine
