#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/schedule/MethodArgument.h"

namespace engine {

class Component;
class DataAsset;
class LoadContext;
class Object;

// Maps an object met in a copied hierarchy to its copy (or returns it unchanged).
using RefRemap = std::function<Object*(Object*)>;

enum class TypeKind { Component, DataAsset, Record };
enum class ArgumentKind { None, Int, Float, String, Bool };

// A designer-set field: read from JSON, and re-pointed when a hierarchy is copied.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* object, const nlohmann::json& value, LoadContext& context)> read;
    std::function<void(void* object, const RefRemap& remap)> remapReferences;  // empty when no references
};

// A method that may be called by name (scheduled calls, event responses, button handlers, remote calls).
struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // The object must be of the registered type (or derived); it is converted with a checked cast.
    std::function<void(Object* object, const MethodArgument& argument)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Record;
    // A registered base type whose fields and methods are inherited; resolved on use, since
    // registration order across source files is not defined.
    std::type_index baseType = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> createComponent;  // components only
    std::function<std::unique_ptr<DataAsset>()> createAsset;      // data assets only
    // Converts a pointer to the registered type from an Object* (components and assets).
    std::function<void*(Object*)> fromObject;

    [[nodiscard]] const TypeInfo* Base() const;
    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view methodName) const;
    // Base fields first, then own fields in registration order.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    // The same for a live component or asset of this type: each field comes with the object
    // pointer converted to the type that registered the field (what FieldInfo::read expects).
    void ForEachFieldOf(Object& object, const std::function<void(const FieldInfo&, void* typed)>& visit) const;
    [[nodiscard]] bool HasReferences() const;
};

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
