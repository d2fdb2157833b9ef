#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "src/assets/TypeRegistry.h"
#include "src/schedule/Scheduler.h"

namespace engine {

namespace {
// Null in a world that is not live, which turns the callers below into no-ops: nothing is
// scheduled and IsInvoking is false.
Scheduler* SchedulerFor(const Component& component) {
    if (!component.Owner().GetWorld().IsLive()) return nullptr;
    return Scheduler::Current();
}
}  // namespace

// The owner is deliberately absent from this list: a copy belongs to no object until
// AttachComponent sets one. The Object base gives it a handle and instance id of its own.
Component::Component(const Component& other)
    : Object(other),
      enabled_(other.enabled_),
      callbackMask_(other.callbackMask_),
      executionOrder_(other.executionOrder_),
      clone_(other.clone_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
    // Without an owner there is no world to go through, so the flag is simply stored.
    if (owner_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    owner_->GetWorld().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Instance().FindFor(*this)) return info->name;
    // Fallback for unregistered types: the dynamic C++ type, with namespaces cut off.
    return TypeNameOf(typeid(*this));
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->Invoke(*this, method, delaySeconds, 0, false);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->Invoke(*this, method, delaySeconds, repeatSeconds, true);
}

void Component::CancelInvoke() {
    // nullopt stands where the overload below passes a method name, so no single method is singled
    // out.
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->CancelInvoke(*this, std::nullopt);
}

void Component::CancelInvoke(std::string_view method) {
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->CancelInvoke(*this, method);
}

bool Component::IsInvoking() const {
    const Scheduler* scheduler = SchedulerFor(*this);
    return scheduler != nullptr && scheduler->IsInvoking(*this, std::nullopt);
}

bool Component::IsInvoking(std::string_view method) const {
    const Scheduler* scheduler = SchedulerFor(*this);
    return scheduler != nullptr && scheduler->IsInvoking(*this, method);
}

bool Component::CallMethod(std::string_view method, const MethodArgument& argument) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*this);
    const MethodInfo* found = info != nullptr ? info->FindMethod(method) : nullptr;
    if (found == nullptr) {
        Log::Error("SCENE", "Method '" + std::string(method) + "' not found on " + TypeName() + " of '" + Name() + "'");
        return false;
    }
    found->call(this, argument);
    return true;
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    Scheduler* scheduler = SchedulerFor(*this);
    // The coroutine is not handed on and is destroyed with the parameter; the caller gets a
    // default handle.
    if (scheduler == nullptr) return {};
    return scheduler->Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->Stop(handle);
}

void Component::StopAllCoroutines() {
    if (Scheduler* scheduler = SchedulerFor(*this)) scheduler->StopAll(*this);
}

}  // namespace engine
