#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/schedule/MethodArgument.h"

namespace engine {

class Collider;
class Collision;
class GameObject;
class Transform;

// Which per-frame callbacks and physics messages a component type declares itself; only those
// are called, so a type that does not declare Update (or OnCollisionStay) costs nothing per frame.
enum CallbackBits : std::uint32_t {
    CALLBACK_FIXED_UPDATE = 1u << 0,
    CALLBACK_UPDATE = 1u << 1,
    CALLBACK_LATE_UPDATE = 1u << 2,
    CALLBACK_TRIGGER_ENTER = 1u << 3,
    CALLBACK_TRIGGER_STAY = 1u << 4,
    CALLBACK_TRIGGER_EXIT = 1u << 5,
    CALLBACK_COLLISION_ENTER = 1u << 6,
    CALLBACK_COLLISION_STAY = 1u << 7,
    CALLBACK_COLLISION_EXIT = 1u << 8,
};

// Behaviour attached to a GameObject. The engine calls the lifecycle methods at fixed points of
// the frame (see World and Engine); every call is guarded so that a null-reference error in one
// component is logged and the next callback still runs.
//
// A component type must be copy-constructible: spawning a copy of a template copies every
// component with its copy constructor, then re-points references inside the copied hierarchy.
// Per-instance engine state (enabled flag aside) is not copied.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // --- lifecycle, overridden by game components
    virtual void Awake() {}        // once, when first active in the hierarchy (even if disabled)
    virtual void OnEnable() {}     // each time it becomes enabled and active in the hierarchy
    virtual void Start() {}        // once, before its first FixedUpdate/Update/LateUpdate
    virtual void FixedUpdate() {}  // every physics step
    virtual void Update() {}       // every frame
    virtual void LateUpdate() {}   // every frame, after all Update calls
    virtual void OnDisable() {}    // when it stops being enabled and active in the hierarchy
    virtual void OnDestroy() {}    // once, at the destroy flush, if it was ever awoken
    // Physics messages, delivered after each physics step to components whose object is active in
    // the hierarchy (even when the component itself is disabled). `other` and `collision` are
    // valid for the duration of the call.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // A joint on this object broke under `breakForce` (newtons); the joint is removed afterwards.
    virtual void OnJointBreak(float /*breakForce*/) {}

    // Engine hook, at the moment destruction is requested (before the flush): subsystems take the
    // component out of their worlds here so that it generates no further contacts.
    virtual void OnDestroyRequested() {}

    [[nodiscard]] GameObject& Owner() const { return *owner_; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] const std::string& Name() const;  // the owner's name

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }

    // Registered type name (or the C++ name for unregistered types); used in logs.
    [[nodiscard]] std::string TypeName() const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // --- scheduled calls by method name, on scaled game time. The method must be registered
    // with the type (see TypeRegistry). They keep running while the component is disabled or its
    // object inactive, and end when it is destroyed.
    // Calls `method` once after `delaySeconds` (negative counts as 0).
    void Invoke(std::string_view method, float delaySeconds);
    // First call after `delaySeconds`, then every `repeatSeconds`; never while time scale is 0.
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();                         // all of this component's scheduled calls
    void CancelInvoke(std::string_view method);  // every pending call of that name
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // Calls a registered method by name now (no argument, or one int/float/string/bool). Returns
    // false, and logs, when the type has no such method.
    bool CallMethod(std::string_view method, const MethodArgument& argument = {});

    // --- timed sequences. The body runs at once up to its first wait. Deactivating the object or
    // destroying the component stops them; disabling the component does not.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Engine bookkeeping (set when the component is created).
    void SetCallbackMask(std::uint32_t mask, int executionOrder) {
        callbackMask_ = mask;
        executionOrder_ = executionOrder;
    }
    [[nodiscard]] std::uint32_t CallbackMask() const { return callbackMask_; }
    [[nodiscard]] int ExecutionOrder() const { return executionOrder_; }
    using CloneFunction = std::unique_ptr<Component> (*)(const Component&);
    void SetCloneFunction(CloneFunction clone) { clone_ = clone; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const { return clone_(*this); }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledInHierarchy_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyRequested_ = false;
    std::uint32_t callbackMask_ = 0;
    int executionOrder_ = 0;
    std::uint64_t sequence_ = 0;  // creation order within the world
    CloneFunction clone_ = nullptr;
};

template <class T>
std::unique_ptr<Component> CloneAs(const Component& original) {
    auto copy = std::make_unique<T>(static_cast<const T&>(original));
    copy->SetCallbackMask(original.CallbackMask(), original.ExecutionOrder());
    copy->SetCloneFunction(&CloneAs<T>);
    return copy;
}

template <class T>
std::unique_ptr<T> MakeComponent();

// Which of the per-frame callbacks and physics messages T declares (itself or through a base
// below Component).
template <class T>
constexpr std::uint32_t CallbackMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        mask |= CALLBACK_FIXED_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) mask |= CALLBACK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        mask |= CALLBACK_LATE_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>)
        mask |= CALLBACK_TRIGGER_ENTER;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        mask |= CALLBACK_TRIGGER_STAY;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        mask |= CALLBACK_TRIGGER_EXIT;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)>)
        mask |= CALLBACK_COLLISION_ENTER;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)>)
        mask |= CALLBACK_COLLISION_STAY;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
        mask |= CALLBACK_COLLISION_EXIT;
    return mask;
}

// Per-type execution order: a type may declare `static constexpr int EXECUTION_ORDER = n;`.
// Lower values run first in every phase; ties run in creation order.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::EXECUTION_ORDER; })
        return T::EXECUTION_ORDER;
    else
        return 0;
}

template <class T>
std::unique_ptr<T> MakeComponent() {
    static_assert(std::is_copy_constructible_v<T>, "components are copied when a template is spawned");
    auto component = std::make_unique<T>();
    component->SetCallbackMask(CallbackMaskOf<T>(), ExecutionOrderOf<T>());
    component->SetCloneFunction(&CloneAs<T>);
    return component;
}

}  // namespace engine

// Component::GetComponent is defined with GameObject, which every user of it needs anyway.
#include "engine/scene/GameObject.h"  // IWYU pragma: export
