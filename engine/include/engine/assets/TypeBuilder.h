#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldTraits.h"
#include "engine/assets/TypeInfo.h"
#include "engine/scene/Component.h"

namespace engine {

// Fluent registration of one type's fields and callable methods, used inside VEX_REGISTER.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Fields and methods registered for base type B are inherited (B must be registered too).
    template <class B>
    requires std::derived_from<T, B> TypeBuilder& Base() {
        // One base is held per type, so a second Base call replaces the first.
        info_.baseType = typeid(B);
        return *this;
    }

    template <class C, class F>
    requires std::derived_from<T, C> TypeBuilder& Field(std::string name, F C::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = typeid(F).name();
        field.read = [member](void* object, FieldValue value, LoadContext& context) {
            FieldTraits<F>::Read(static_cast<T*>(object)->*member, value, context);
        };
        if constexpr (requires(F & f, const RefRemap& remap) { FieldTraits<F>::Remap(f, remap); }) {
            field.remapReferences = [member](void* object, const RefRemap& remap) {
                FieldTraits<F>::Remap(static_cast<T*>(object)->*member, remap);
            };
        }
        info_.fields.push_back(std::move(field));
        return *this;
    }

    template <class C>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, void (C::*method)()) {
        info_.methods.push_back({std::move(name), ArgumentKind::None,
                                 [method](Object* object, const MethodArgument&) { (Cast(object)->*method)(); }});
        return *this;
    }

    // Arg drops const and reference, so a method taking const std::string& registers as String.
    template <class C, class A>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        ArgumentKind kind;
        if constexpr (std::is_same_v<Arg, int>)
            kind = ArgumentKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            kind = ArgumentKind::Float;
        else if constexpr (std::is_same_v<Arg, std::string>)
            kind = ArgumentKind::String;
        else if constexpr (std::is_same_v<Arg, bool>)
            kind = ArgumentKind::Bool;
        else
            static_assert(sizeof(Arg) == 0,
                          "methods called by name take no argument or one int, float, string or bool");
        info_.methods.push_back({std::move(name), kind, [method](Object* object, const MethodArgument& argument) {
                                     // An argument holding another alternative gives a null
                                     // pointer here, and the method then runs with Arg{}: 0, 0.0f,
                                     // an empty string or false.
                                     const Arg* value = std::get_if<Arg>(&argument);
                                     (Cast(object)->*method)(value != nullptr ? *value : Arg{});
                                 }});
        return *this;
    }

private:
    // The assertion is checked only once Method is used, so records can still register fields. A
    // null object and one of another type both end in ThrowNullReference.
    static T* Cast(Object* object) {
        static_assert(std::is_base_of_v<Object, T>, "only components and data assets have methods callable by name");
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) ThrowNullReference(std::string("method target of type ") + typeid(T).name());
        return typed;
    }

    TypeInfo& info_;
};

namespace detail {
template <class T>
TypeInfo MakeTypeInfo(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeKind::Component;
        // An abstract type, or one without a public default constructor, gets no factory but is
        // still registered and can serve as a Base.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createComponent = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
        // The cast to T comes before the conversion to void*, because with multiple inheritance
        // the T may start at another address than its Object part. Null when the object is not a
        // T.
        info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        info.kind = TypeKind::DataAsset;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createAsset = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
        info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
    } else {
        info.kind = TypeKind::Record;
    }
    return info;
}
}  // namespace detail

template <class T>
bool RegisterType(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& info = detail::AddType(detail::MakeTypeInfo<T>(std::move(name)));
    TypeBuilder<T> builder(info);
    reflect(builder);
    return true;
}

}  // namespace engine

// Registers a type with the reflection registry. Use at namespace scope in the type's source file:
//   VEX_REGISTER(GameEvent) { type.Field("eventListeners", &GameEvent::eventListeners); }
// A class whose reflected members are private declares VEX_REFLECT_FRIEND(Type) in its body.
#define VEX_REGISTER(Type)                                                                                             \
    void VexReflect_##Type(::engine::TypeBuilder<Type>& type);                                                         \
    [[maybe_unused]] static const bool vexRegistered_##Type = ::engine::RegisterType<Type>(#Type, &VexReflect_##Type); \
    void VexReflect_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

// The friend declaration names a function in the class's enclosing namespace, so VEX_REGISTER must
// be used in that same namespace to gain access.
#define VEX_REFLECT_FRIEND(Type) friend void VexReflect_##Type(::engine::TypeBuilder<Type>& type)
