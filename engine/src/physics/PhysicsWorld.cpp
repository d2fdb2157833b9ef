#include "src/physics/PhysicsWorld.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsSettings.h"
#include "src/physics/BulletWorld.h"

namespace engine {

namespace {
// The project's settings asset when the engine has one, else nullptr (defaults apply).
const PhysicsSettings* ProjectSettings() {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return nullptr;
    AssetDatabase& assets = engine->Assets();
    // Without an asset root there is no project file to look for.
    if (assets.Root().empty()) return nullptr;
    std::error_code ignored;
    // The error_code overload makes a failed lookup count as a missing file instead of throwing.
    if (!std::filesystem::exists(assets.FileOf(PhysicsSettings::RESOURCE_PATH), ignored)) return nullptr;
    return assets.Load<PhysicsSettings>(PhysicsSettings::RESOURCE_PATH);  // a broken file is logged there
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    const PhysicsSettings defaults;
    const PhysicsSettings* project = ProjectSettings();
    bullet_ = std::make_unique<BulletWorld>(project != nullptr ? *project : defaults);
}

// Defined here because deleting the BulletWorld needs its complete type.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the subsystem if needed; Find only looks and may return nullptr.
PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().GetOrCreateSubsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float stepSeconds) {
    // Zero, negative and NaN steps are ignored, so the simulation does not advance.
    if (stepSeconds > 0.0f) bullet_->Step(stepSeconds);
}

Vector3 PhysicsWorld::Gravity() const {
    return bullet_->Gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    bullet_->SetGravity(gravity);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return bullet_->Settings();
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    bullet_->ApplySettings(settings);
}

std::int64_t PhysicsWorld::StepCount() const {
    return bullet_->StepCount();
}

}  // namespace engine
