#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/NullReferenceError.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

// Slot table behind every Ref. Generations start at 1 so that a zeroed handle is none; a freed
// slot's generation moves on so that old handles to it read as none.
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<std::uint32_t> freeSlots;
    std::int64_t nextInstanceId = 1;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& table = Table();
    instanceId_ = table.nextInstanceId++;
    if (!table.freeSlots.empty()) {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[slot_].object = this;
    generation_ = table.slots[slot_].generation;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    HandleTable& table = Table();
    HandleTable::Slot& slot = table.slots[slot_];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    table.freeSlots.push_back(slot_);
}

Object* handles::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const HandleTable& table = Table();
    if (slot >= table.slots.size()) return nullptr;
    const HandleTable::Slot& entry = table.slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

void ThrowNullReference(const std::string& what) {
    throw NullReferenceError("NullReferenceException: Object reference not set to an instance of an object (" + what +
                             ")");
}

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop namespaces: logs name types the way designers know them.
    if (auto colon = name.rfind("::"); colon != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
