#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/TypeInfo.h"

namespace engine {

// The one registry of reflected types: the JSON loader, scheduled calls, event listeners and the
// room service all look types, fields and methods up here. Types register from static
// initialisers (VEX_REGISTER), before main.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    // The most derived registered type of a live object (walks nothing: uses its dynamic type).
    [[nodiscard]] const TypeInfo* FindFor(const Object& object) const;
    TypeInfo& Add(TypeInfo info);
    [[nodiscard]] std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// Re-points every registered reference field of `component` through `remap`.
void RemapReferences(Component& component, const RefRemap& remap);

}  // namespace engine
