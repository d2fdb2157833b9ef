#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/FieldTraits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/MethodArgument.h"

namespace engine {

class LoadContext;

// One designer-authored call: a registered method of a component, by name, with at most one
// argument. In JSON:
//   {"target": {"$ref": "Door", "component": "DoorScript"}, "method": "Open"}
//   {"target": {"$ref": "Hud", "component": "UIManager"}, "method": "ShowScreen", "argument": 3}
// or a call on an object itself, whose one callable method is "SetActive" with a bool:
//   {"object": {"$ref": "Hud/GameOverPanel"}, "method": "SetActive", "argument": true}
struct CallbackEntry {
    VEX_RECORD;

    Ref<Component> target;    // none (and no object) makes the list raise the null-reference error
    Ref<GameObject> object;   // called when there is no component target
    std::string method;       // a method registered with the target's type (see TypeRegistry)
    MethodArgument argument;  // none, or the one int, float, string or bool the method takes
};

// An ordered list of designer-authored calls: the response of an event listener, the click
// handler of a button. Authored as {"calls": [entry, ...]}; the targets are re-pointed with the
// rest of the hierarchy when an object holding the list is copied.
class CallbackList {
public:
    VEX_RECORD;

    // Calls every entry in list order, each through Component::CallMethod. Entries added or removed
    // by one of the calls take effect from the next Invoke. An entry whose target is none (unset,
    // or its object destroyed) raises NullReferenceError to the caller, and the entries after it
    // are not called; a method the target's type does not have is logged by CallMethod and skipped.
    // An int argument given to a float method is converted; any other argument that does not fit
    // the method is logged and the entry skipped.
    void Invoke() const;

    // Appends a call to `method` of `target` (for code-built scenes and tests). The list holds a
    // handle: the entry reads none once `target` is destroyed.
    void Add(Component& target, std::string method, MethodArgument argument = {});
    // Appends a call of the object's own "SetActive" with `active`.
    void AddSetActive(GameObject& object, bool active);

    [[nodiscard]] std::size_t Count() const { return calls.size(); }
    [[nodiscard]] bool Empty() const { return calls.empty(); }

    std::vector<CallbackEntry> calls;
};

// A method argument in JSON: null (none), a whole number (int), any other number (float), a string
// or a bool. An array or an object is reported and leaves the argument unchanged.
template <>
struct FieldTraits<MethodArgument> {
    static void Read(MethodArgument& out, FieldValue field, LoadContext& context);
};

}  // namespace engine
