#include "src/assets/TypeRegistry.h"

#include <cassert>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const Object& object) const {
    // For a polymorphic object typeid gives the dynamic type, so a derived type that is not
    // registered yields null; there is no fallback to its base.
    return Find(std::type_index(typeid(object)));
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    assert(byName_.find(info.name) == byName_.end() && "type registered twice");
    // On the heap the description keeps its address while the maps grow, so the pointer in byType_
    // and the returned reference stay valid.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& added = *owned;
    byType_[added.type] = &added;
    byName_[added.name] = std::move(owned);
    return added;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : byName_) all.push_back(info.get());
    return all;
}

const TypeInfo* TypeInfo::Base() const {
    // The type void stands for "no base".
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return TypeRegistry::Instance().Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Own fields come before the base's, so a field that reuses an inherited name hides it.
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    const TypeInfo* base = Base();
    return base != nullptr ? base->FindField(fieldName) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& method : methods)
        if (method.name == methodName) return &method;
    const TypeInfo* base = Base();
    return base != nullptr ? base->FindMethod(methodName) : nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (const TypeInfo* base = Base()) base->ForEachField(visit);
    for (const FieldInfo& field : fields) visit(field);
}

bool TypeInfo::HasReferences() const {
    bool any = false;
    ForEachField([&](const FieldInfo& field) { any = any || static_cast<bool>(field.remapReferences); });
    return any;
}

void TypeInfo::ForEachFieldOf(Object& object, const std::function<void(const FieldInfo&, void* typed)>& visit) const {
    if (const TypeInfo* base = Base()) base->ForEachFieldOf(object, visit);
    if (fromObject == nullptr) return;
    // Each level converts the object for itself, because its field accessors expect a pointer to
    // the type that declares them.
    void* typed = fromObject(&object);
    if (typed == nullptr) return;
    for (const FieldInfo& field : fields) visit(field, typed);
}

void RemapReferences(Component& component, const RefRemap& remap) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(component);
    if (info == nullptr) return;
    info->ForEachFieldOf(component, [&](const FieldInfo& field, void* typed) {
        if (field.remapReferences) field.remapReferences(typed, remap);
    });
}

namespace detail {

TypeInfo& AddType(TypeInfo info) {
    return TypeRegistry::Instance().Add(std::move(info));
}

const TypeInfo* FindType(std::type_index type) {
    return TypeRegistry::Instance().Find(type);
}

}  // namespace detail

}  // namespace engine
