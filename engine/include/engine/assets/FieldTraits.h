#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/FieldValue.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Ref.h"

namespace engine {

class DataAsset;
class GameObject;

// How a designer-set field of type T is read from JSON and re-pointed in a copied hierarchy.
// JSON forms: numbers and bools as themselves; enums as their integer; vectors as arrays
// ([x, y, z]); rotations as Euler degrees [x, y, z] or a quaternion [x, y, z, w]; colours as
// [r, g, b, a] floats (Color) or 0-255 integers (Color32); lists as arrays; records as objects of
// their fields; references as null, {"$ref": "path/in/file"} or {"$asset": "Resource/Path"}.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// Reads a number into `out`; a value that is not a number, not whole where `integral`, or outside
// [lowest, highest] is an Error and leaves `out` unchanged (so the cast that follows is defined).
void ReadNumber(FieldValue field, LoadContext& context, double& out, bool integral, double lowest, double highest);
void ReadFloats(FieldValue field, LoadContext& context, float* out, int count, bool allowShorter);
void ReadRecord(const TypeInfo* info, void* object, FieldValue field, LoadContext& context, const char* typeName);
void RemapRecord(const TypeInfo* info, void* object, const RefRemap& remap);
bool IsAssetType(const std::type_info& type, Object* probe);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(bool& out, FieldValue value, LoadContext& context) {
        if (value.IsBool())
            out = value.AsBool();
        else
            context.Error("expected true or false");
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, FieldValue value, LoadContext& context) {
        double number = static_cast<double>(out);
        detail::ReadNumber(value, context, number, std::is_integral_v<T>,
                           static_cast<double>(std::numeric_limits<T>::lowest()),
                           static_cast<double>(std::numeric_limits<T>::max()));
        out = static_cast<T>(number);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& out, FieldValue value, LoadContext& context) {
        using Underlying = std::underlying_type_t<T>;
        double number = static_cast<double>(static_cast<Underlying>(out));
        detail::ReadNumber(value, context, number, true, static_cast<double>(std::numeric_limits<Underlying>::lowest()),
                           static_cast<double>(std::numeric_limits<Underlying>::max()));
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& out, FieldValue value, LoadContext& context) {
        if (value.IsString())
            out = value.AsString();
        else
            context.Error("expected a string");
    }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(Vector2& out, FieldValue value, LoadContext& context) {
        detail::ReadFloats(value, context, &out.x, 2, false);
    }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(Vector3& out, FieldValue value, LoadContext& context) {
        detail::ReadFloats(value, context, &out.x, 3, false);
    }
};
template <>
struct FieldTraits<Vector4> {
    static void Read(Vector4& out, FieldValue value, LoadContext& context) {
        detail::ReadFloats(value, context, &out.x, 4, false);
    }
};
template <>
struct FieldTraits<Quaternion> {
    static void Read(Quaternion& out, FieldValue field, LoadContext& context);
};
template <>
struct FieldTraits<Color> {
    static void Read(Color& out, FieldValue field, LoadContext& context);
};
template <>
struct FieldTraits<Color32> {
    static void Read(Color32& out, FieldValue field, LoadContext& context);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& out, FieldValue value, LoadContext& context) {
        if (!value.IsArray()) {
            context.Error("expected an array");
            return;
        }
        // Items are read in place and the vector is not resized afterwards: a reference inside an
        // item is assigned once the whole file is built, to the address it was read at.
        out.clear();
        out.resize(value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i) {
            LoadPathScope scope(context, std::to_string(i));
            if constexpr (std::is_same_v<T, bool>) {
                bool item = false;  // vector<bool> has no addressable items (and no references)
                FieldTraits<bool>::Read(item, value[i], context);
                out[i] = item;
            } else {
                FieldTraits<T>::Read(out[i], value[i], context);
            }
        }
    }
    static constexpr bool HAS_REFERENCES = requires(T & item, const RefRemap& remap) {
        FieldTraits<T>::Remap(item, remap);
    };
    static void Remap(std::vector<T>& items, const RefRemap& remap) requires HAS_REFERENCES {
        for (T& item : items) FieldTraits<T>::Remap(item, remap);
    }
};

// Maps keyed by text, as JSON objects. Values are plain data (no references).
template <class T>
struct FieldTraits<std::map<std::string, T, std::less<>>> {
    static void Read(std::map<std::string, T, std::less<>>& out, FieldValue value, LoadContext& context) {
        if (!value.IsObject()) {
            context.Error("expected an object");
            return;
        }
        out.clear();
        value.ForEachMember([&](const std::string& key, FieldValue item) {
            LoadPathScope scope(context, key);
            FieldTraits<T>::Read(out[key], item, context);
        });
    }
};

// References to scene objects, components, data assets and templates.
void ReadReference(FieldValue field, LoadContext& context, const std::type_info& expected, bool isAsset,
                   std::function<void(Object*)> assign);

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& out, FieldValue value, LoadContext& context) {
        ReadReference(value, context, typeid(T), std::is_base_of_v<DataAsset, T>,
                      [&out](Object* object) { out.Reset(object == nullptr ? nullptr : dynamic_cast<T*>(object)); });
    }
    static void Remap(Ref<T>& ref, const RefRemap& remap) {
        if constexpr (!std::is_base_of_v<DataAsset, T>) {
            T* current = ref.Get();
            if (current == nullptr) return;
            Object* replacement = remap(current);
            if (replacement != current) ref.Reset(dynamic_cast<T*>(replacement));
        }
    }
};

// Records: plain structs registered with VEX_REGISTER as a Record (FloatReference and friends).
template <class T>
struct FieldTraits<
    T, std::enable_if_t<std::is_class_v<T> && std::is_same_v<typename T::IsReflectedRecord, std::true_type>>> {
    static void Read(T& out, FieldValue value, LoadContext& context) {
        detail::ReadRecord(detail::FindType(typeid(T)), &out, value, context, typeid(T).name());
    }
    static void Remap(T& record, const RefRemap& remap) {
        detail::RemapRecord(detail::FindType(typeid(T)), &record, remap);
    }
};

// Marks a struct as a reflected record (put VEX_RECORD inside its definition).
#define VEX_RECORD using IsReflectedRecord = std::true_type

}  // namespace engine
