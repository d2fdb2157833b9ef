#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A read-only view of one value of a content file, as field readers (FieldTraits) see it. Valid as
// long as the document it was taken from, which the loader keeps for the whole read.
class FieldValue {
public:
    explicit FieldValue(const nlohmann::json& value) : value_(&value) {}

    [[nodiscard]] bool IsNull() const;
    [[nodiscard]] bool IsBool() const;
    [[nodiscard]] bool IsNumber() const;
    [[nodiscard]] bool IsString() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] bool IsObject() const;

    // The value itself; each asserts its kind (check with the Is... above first).
    [[nodiscard]] bool AsBool() const;
    [[nodiscard]] double AsNumber() const;
    [[nodiscard]] std::string AsString() const;

    // Items of an array or members of an object; 0 for anything else.
    [[nodiscard]] std::size_t Size() const;
    // The item at `index` of an array, index < Size().
    [[nodiscard]] FieldValue operator[](std::size_t index) const;
    // Every member of an object, in key order (the document keeps an object's members sorted);
    // nothing for anything else.
    void ForEachMember(const std::function<void(const std::string& key, FieldValue value)>& visit) const;

    // The document node, for the engine's own readers.
    [[nodiscard]] const nlohmann::json& Json() const { return *value_; }

private:
    const nlohmann::json* value_;  // never null
};

}  // namespace engine
