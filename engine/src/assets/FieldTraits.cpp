#include "engine/assets/FieldTraits.h"

#include <cxxabi.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/scene/GameObject.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace {

constexpr int MAX_BASE_CHAIN = 32;  // see FileLoadContext.cpp

// Prints bounds without decimals, where std::to_string would turn 255 into "255.000000". The
// longest bound of a 64-bit integer type takes 20 characters, so the buffer has room to spare.
std::string FormatWhole(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

// The demangler allocates its result with malloc, which is why the pointer is released with
// std::free and not delete. A name that cannot be demangled is returned as it came.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

// Reads `count` floats (or `count - 1` when the last may be left out) into out; on any fault
// reports it and leaves out untouched. Returns whether the value was read.
bool ReadFloatArray(const nlohmann::json& value, LoadContext& context, float* out, int count, bool lastOptional) {
    const std::size_t wanted = static_cast<std::size_t>(count);
    const bool sizeOk = value.is_array() && (value.size() == wanted || (lastOptional && value.size() + 1 == wanted));
    if (!sizeOk) {
        context.Error(lastOptional ? "expected an array of " + std::to_string(count - 1) + " or " +
                                         std::to_string(count) + " numbers"
                                   : "expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    // Four slots is the capacity, so count must not exceed 4. Values are gathered here first,
    // because a fault at a later element must not leave earlier ones already written to out.
    std::array<float, 4> read{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& item = value[i];
        // NAN stands in for a non-number, so the one check below covers wrong types as well as
        // magnitudes a float cannot hold, such as 1e39.
        const double number = item.is_number() ? item.get<double>() : NAN;
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            LoadPathScope scope(context, std::to_string(i));
            context.Error("expected a number");
            return false;
        }
        read[i] = static_cast<float>(number);
    }
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = read[i];
    return true;
}

}  // namespace

namespace detail {

void ReadNumber(FieldValue field, LoadContext& context, double& out, bool integral, double lowest, double highest) {
    const nlohmann::json& value = field.Json();
    if (!value.is_number()) {
        context.Error(integral ? "expected an integer" : "expected a number");
        return;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        context.Error("expected a finite number");
        return;
    }
    if (integral) {
        if (std::trunc(number) != number) {
            context.Error("expected an integer");
            return;
        }
        // highest + 1 is exact where it matters: for 64-bit types highest rounds up to 2^63 or 2^64
        // already, and the comparison keeps that value out.
        if (!(number >= lowest && number < highest + 1.0)) {
            context.Error("out of range [" + FormatWhole(lowest) + ", " + FormatWhole(highest) + "]");
            return;
        }
    } else if (!(number >= lowest && number <= highest)) {
        context.Error("out of range");
        return;
    }
    out = number;
}

void ReadFloats(FieldValue field, LoadContext& context, float* out, int count, bool allowShorter) {
    const nlohmann::json& value = field.Json();
    ReadFloatArray(value, context, out, count, allowShorter);
}

void ReadRecord(const TypeInfo* info, void* object, FieldValue field, LoadContext& context, const char* typeName) {
    const nlohmann::json& value = field.Json();
    if (info == nullptr) {
        context.Error("type " + Demangle(typeName) + " is not registered");
        return;
    }
    FileLoadContext::ReadFields(*info, object, nullptr, value, context);
}

// Visits the type's own fields and then those of its bases, passing the same object address at
// each level. Fields without a remap function hold nothing to redirect and are skipped.
void RemapRecord(const TypeInfo* info, void* object, const RefRemap& remap) {
    const TypeInfo* level = info;
    for (int depth = 0; level != nullptr && depth < MAX_BASE_CHAIN; ++depth, level = level->Base())
        for (const FieldInfo& field : level->fields)
            if (field.remapReferences) field.remapReferences(object, remap);
}

// Decides in three steps: DataAsset itself, then the kind recorded in the registry, then a
// dynamic_cast on the probe. A registered type is settled by its kind even if a probe is given; an
// unregistered type without a probe counts as not an asset.
bool IsAssetType(const std::type_info& type, Object* probe) {
    if (type == typeid(DataAsset)) return true;
    if (const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(type)))
        return info->kind == TypeKind::DataAsset;
    return probe != nullptr && dynamic_cast<DataAsset*>(probe) != nullptr;
}

}  // namespace detail

void FieldTraits<Quaternion>::Read(Quaternion& out, FieldValue field, LoadContext& context) {
    const nlohmann::json& value = field.Json();
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Error("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        return;
    }
    std::array<float, 4> read{};
    if (!ReadFloatArray(value, context, read.data(), static_cast<int>(value.size()), false)) return;
    if (value.size() == 3) {
        out = Quaternion::Euler(read[0], read[1], read[2]);
        return;
    }
    const Quaternion raw{read[0], read[1], read[2], read[3]};
    if (Quaternion::Dot(raw, raw) < 1e-12f) {
        context.Error("a zero quaternion is not a rotation");
        return;
    }
    out = raw.Normalized();
}

void FieldTraits<Color>::Read(Color& out, FieldValue field, LoadContext& context) {
    const nlohmann::json& value = field.Json();
    Color read = out;
    if (value.is_array() && value.size() == 3) read.a = 1.0f;  // [r, g, b] is opaque
    if (ReadFloatArray(value, context, &read.r, 4, true)) out = read;
}

void FieldTraits<Color32>::Read(Color32& out, FieldValue field, LoadContext& context) {
    const nlohmann::json& value = field.Json();
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Error("expected an array of 3 or 4 integers in [0, 255]");
        return;
    }
    std::array<std::uint8_t, 4> read{0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        double channel = -1;
        LoadPathScope scope(context, std::to_string(i));
        detail::ReadNumber(FieldValue(value[i]), context, channel, true, 0, 255);
        if (channel < 0) return;  // reported
        read[i] = static_cast<std::uint8_t>(channel);
    }
    out = Color32{read[0], read[1], read[2], read[3]};
}

void ReadReference(FieldValue field, LoadContext& context, const std::type_info& expected, bool isAsset,
                   std::function<void(Object*)> assign) {
    const nlohmann::json& value = field.Json();
    if (value.is_null()) {
        assign(nullptr);
        return;
    }
    static constexpr const char* SHAPES =
        "expected null, {\"$ref\": \"Path/To/Object\"}, {\"$asset\": \"Resource/Path\"} or "
        "{\"$template\": \"Resource/Path\"}";
    if (!value.is_object()) {
        context.Error(SHAPES);
        return;
    }
    const bool hasRef = value.contains("$ref");
    const bool hasAsset = value.contains("$asset");
    const bool hasTemplate = value.contains("$template");
    if (int(hasRef) + int(hasAsset) + int(hasTemplate) != 1) {
        context.Error(SHAPES);
        assign(nullptr);
        return;
    }
    const char* key = hasRef ? "$ref" : hasAsset ? "$asset" : "$template";
    for (auto item = value.begin(); item != value.end(); ++item) {
        const std::string& name = item.key();
        if (name == key || (hasRef && (name == "component" || name == "index"))) continue;
        LoadPathScope scope(context, name);
        context.Error("unknown key \"" + name + "\" in a reference");
    }
    const nlohmann::json& target = value[key];
    if (!target.is_string()) {
        LoadPathScope scope(context, key);
        context.Error("expected a string");
        assign(nullptr);
        return;
    }
    const std::string& path = target.get_ref<const std::string&>();

    if (hasRef) {
        if (isAsset) {
            context.Error("a data asset field takes {\"$asset\": ...}, not \"$ref\"");
            assign(nullptr);
            return;
        }
        if (path.find('#') != std::string::npos) {
            context.Error("'#' cannot appear in a reference path");
            assign(nullptr);
            return;
        }
        std::string encoded = path;
        const auto component = value.find("component");
        const auto index = value.find("index");
        if (component != value.end()) {
            if (!component->is_string() || component->get_ref<const std::string&>().empty()) {
                LoadPathScope scope(context, "component");
                context.Error("expected a component type name");
                assign(nullptr);
                return;
            }
            encoded += "#" + component->get<std::string>();
            if (index != value.end()) {
                double nth = -1;
                LoadPathScope scope(context, "index");
                detail::ReadNumber(FieldValue(*index), context, nth, true, 0, 1 << 20);
                if (nth < 0) {
                    assign(nullptr);
                    return;
                }
                encoded += "#" + std::to_string(static_cast<int>(nth));
            }
        } else if (index != value.end()) {
            LoadPathScope scope(context, "index");
            context.Error("\"index\" needs \"component\"");
        }
        context.ResolveReference(std::move(encoded), expected, std::move(assign));
        return;
    }
    if (hasAsset && !isAsset) {
        context.Error(expected == typeid(GameObject)
                          ? "a GameObject field takes {\"$ref\": ...} or {\"$template\": ...}, not \"$asset\""
                          : "\"$asset\" needs a data asset field");
        assign(nullptr);
        return;
    }
    if (hasTemplate && expected != typeid(GameObject)) {
        context.Error("\"$template\" needs a GameObject field");
        assign(nullptr);
        return;
    }
    assign(context.LoadAsset(path, hasTemplate ? typeid(GameObject) : expected));
}

}  // namespace engine
