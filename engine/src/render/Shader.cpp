/*
 * Keeps process-wide shader values by name, floats and vectors apart, so one name can exist in
 * both. Colours are stored as vectors, which lets a value set as a colour be read as a vector and
 * the reverse. Unset names read as zero.
 */
#include "engine/render/Shader.h"

#include <string>

namespace engine {

namespace {
struct Globals {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
};

// Built on first call, so globals can be set even while other statics are still being initialised.
Globals& TheGlobals() {
    static Globals globals;
    return globals;
}
}  // namespace

bool Shader::IsBuiltIn(std::string_view name) {
    return name == LIT || name == UNLIT || name == TRANSPARENT || name == FOLIAGE;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    TheGlobals().floats.insert_or_assign(std::string(name), value);
}

void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    TheGlobals().vectors.insert_or_assign(std::string(name), value);
}

void Shader::SetGlobalColor(std::string_view name, Color value) {
    // Red goes to x and alpha to w; GetGlobalColor undoes it.
    SetGlobalVector(name, {value.r, value.g, value.b, value.a});
}

float Shader::GetGlobalFloat(std::string_view name) {
    const auto& floats = TheGlobals().floats;
    const auto found = floats.find(name);
    return found != floats.end() ? found->second : 0.0f;
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
    const auto& vectors = TheGlobals().vectors;
    const auto found = vectors.find(name);
    return found != vectors.end() ? found->second : Vector4::Zero();
}

Color Shader::GetGlobalColor(std::string_view name) {
    const Vector4 v = GetGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Shader::ClearGlobals() {
    TheGlobals().floats.clear();
    TheGlobals().vectors.clear();
}

// This is the live map, not a snapshot: later sets and ClearGlobals show through it.
const std::map<std::string, float, std::less<>>& Shader::GlobalFloats() {
    return TheGlobals().floats;
}

const std::map<std::string, Vector4, std::less<>>& Shader::GlobalVectors() {
    return TheGlobals().vectors;
}

}  // namespace engine
