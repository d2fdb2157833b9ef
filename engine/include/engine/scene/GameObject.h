#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/CachedCast.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

// An entity of the scene graph: a name, a tag, an active flag, a transform with ordered children
// and a list of components. Objects live in a World (a running scene) or, for templates loaded
// from assets, outside any world: those never receive lifecycle callbacks and are only copied.
class GameObject final : public Object {
public:
    // Creates an empty, active object at the scene root of the current engine's world (its
    // components, once added, get their callbacks at once). Valid until destroyed.
    static GameObject& Create(std::string name = "GameObject");
    // Spawns a copy of `original` (a scene object or a template) into the running world; see World::Spawn.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // Deferred destruction of this object and its subtree (see World::Destroy).
    static void Destroy(GameObject& object, float delaySeconds = 0);
    static void Destroy(Component& component, float delaySeconds = 0);
    // Keeps a root object across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Exact, case-sensitive comparison.
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active and it belongs to a world.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation runs creation and activation callbacks of the components that become active in
    // the hierarchy; deactivation runs their deactivation callbacks and stops their sequences.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }

    // The world this object lives in: the live world, or the asset database's template world.
    [[nodiscard]] World& GetWorld() const { return *world_; }
    // True for objects of a template world (they never get callbacks and are only copied).
    [[nodiscard]] bool IsTemplate() const;
    [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }

    // --- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_copy_constructible_v<T>, "components are copied when a template is spawned");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetCallbackMask(CallbackMaskOf<T>(), ExecutionOrderOf<T>());
        component->SetCloneFunction(&CloneAs<T>);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    // Adds an already constructed component (the loader and the copier use this).
    Component& AttachComponent(std::unique_ptr<Component> component);

    // First component of type T (or derived) on this object, in component order; nullptr if none.
    // Components whose destruction is requested are still found until the destroy flush.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = detail::CachedCast<T>(component.get())) return match;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_)
            if (auto* match = detail::CachedCast<T>(component.get())) result.push_back(match);
        return result;
    }
    // Depth-first, this object first, children in child order. Inactive objects are skipped
    // unless includeInactive.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy() || IsTemplate())
            if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.Children())
            if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    // This object first, then each ancestor.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->Parent())
            if (T* found = t->Owner().GetComponent<T>()) return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // --- finding (active objects of the current world only, in creation order)
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Object by name; a path "a/b/c" names a root object and descendants.
    [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);

private:
    friend class World;
    GameObject(World* world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || ActiveInHierarchy() || IsTemplate())
            for (T* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform_.Children()) child->Owner().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;  // kept across scene loads
    World* world_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order within the world
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
