#include "engine/assets/FieldValue.h"

#include <cassert>

#include <nlohmann/json.hpp>

namespace engine {

bool FieldValue::IsNull() const {
    return value_->is_null();
}

bool FieldValue::IsBool() const {
    return value_->is_boolean();
}

bool FieldValue::IsNumber() const {
    return value_->is_number();
}

bool FieldValue::IsString() const {
    return value_->is_string();
}

bool FieldValue::IsArray() const {
    return value_->is_array();
}

bool FieldValue::IsObject() const {
    return value_->is_object();
}

bool FieldValue::AsBool() const {
    assert(IsBool());
    return value_->get<bool>();
}

double FieldValue::AsNumber() const {
    assert(IsNumber());
    return value_->get<double>();
}

std::string FieldValue::AsString() const {
    assert(IsString());
    return value_->get<std::string>();
}

std::size_t FieldValue::Size() const {
    return value_->is_array() || value_->is_object() ? value_->size() : 0;
}

FieldValue FieldValue::operator[](std::size_t index) const {
    assert(IsArray() && index < value_->size());
    return FieldValue((*value_)[index]);
}

void FieldValue::ForEachMember(const std::function<void(const std::string& key, FieldValue value)>& visit) const {
    if (!value_->is_object()) return;
    for (auto item = value_->begin(); item != value_->end(); ++item) visit(item.key(), FieldValue(item.value()));
}

}  // namespace engine
