#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/FieldValue.h"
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
    std::function<void(void* object, FieldValue value, LoadContext& context)> read;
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

namespace detail {
// Adds a type to the registry of reflected types (VEX_REGISTER does this from a static
// initialiser); the returned record stays valid for the life of the process.
TypeInfo& AddType(TypeInfo info);
// The registered type `type`, or nullptr.
[[nodiscard]] const TypeInfo* FindType(std::type_index type);
}  // namespace detail

}  // namespace engine
