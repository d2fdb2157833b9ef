#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// Owns a set of scene objects and drives their lifecycle. The engine's live world is the running
// scene; the asset database keeps templates in a world that is not live, whose objects never get
// callbacks and are only copied into the live one.
class World {
public:
    explicit World(bool live);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();  // tears everything down without callbacks

    [[nodiscard]] bool IsLive() const { return live_; }

    // An empty, active object (under `parent` when given). In a live world, components added to it
    // later get their creation and activation callbacks at once.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Building a hierarchy in one batch (scene loads, spawns): objects created between
    // BeginBuild and EndBuild get no callbacks until EndBuild(root), which then runs, object by
    // object in depth-first order and component by component, creation then activation for every
    // component of the batch that is active in the hierarchy. Builds may not nest.
    void BeginBuild();
    void EndBuild(const std::vector<GameObject*>& roots);
    [[nodiscard]] bool IsBuilding() const { return building_; }

    // Spawns a deep copy of `original` (of this or any other world) into this world: every
    // object and every component's field values; references inside the copied hierarchy are
    // re-pointed at the copy. The copy is placed under `parent` (nullptr: root), keeping the
    // original's local placement. Callbacks run before this returns if the copy is active.
    GameObject& Spawn(const GameObject& original, Transform* parent = nullptr);
    // Same, with an explicit world position and rotation for the copy's root.
    GameObject& Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);

    // Deferred destruction: the object (with its descendants and components) or the component
    // stays valid and queryable until the destroy flush, then gets OnDisable/OnDestroy and is
    // removed. Repeat requests are no-ops. With a delay, the request is made once `delaySeconds`
    // of scaled game time have passed.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    // Runs the destroy flush now (the frame loop calls it after LateUpdate).
    void FlushDestroyed();
    // Destroys every object at once (callbacks included) except those kept across loads.
    void DestroyAllExceptPersistent();

    // Keeps a root object (and its subtree) across scene loads. A child is moved to the root first.
    void KeepAcrossLoads(GameObject& object);

    // --- frame phases (called by the engine's frame loop)
    void FlushStarts();  // pending Start calls, repeated until none are left
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void AdvanceTimedDestroys(double gameTime);  // turns due delayed destroys into requests

    // --- finding: objects active in the hierarchy, in creation order (objects whose destruction
    // is requested are still found until the destroy flush)
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (const Entry& entry : objects_)
            if (IsFindable(entry))
                if (T* found = entry.object->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> result;
        for (const Entry& entry : objects_)
            if (IsFindable(entry))
                for (T* found : entry.object->GetComponents<T>()) result.push_back(found);
        return result;
    }
    // Root objects in creation order (kept-across-loads roots included).
    [[nodiscard]] std::vector<GameObject*> Roots() const;
    [[nodiscard]] std::size_t ObjectCount() const { return liveCount_; }

    // --- used by GameObject and Component
    void OnComponentAttached(Component& component);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void OnParentChanged(GameObject& object);

    // Runs a callback with the null-reference boundary: a NullReferenceError is logged with the
    // component type, object name and callback name, and swallowed.
    template <class F>
    static void Call(Component& component, const char* callback, F&& body) {
        try {
            body();
        } catch (const NullReferenceError& error) {
            ReportNullReference(component, callback, error);
        }
    }
    static void ReportNullReference(const Component& component, const char* callback, const NullReferenceError& error);

private:
    struct Entry {
        std::uint64_t sequence;
        std::unique_ptr<GameObject> object;  // nullptr once destroyed; compacted later
    };
    static bool IsFindable(const Entry& entry) { return entry.object != nullptr && entry.object->ActiveInHierarchy(); }
    struct ListEntry {
        int order;
        std::uint64_t sequence;
        Component* component;  // nullptr once removed; compacted after the phase
    };
    struct TimedDestroy {
        std::int64_t due;  // nanoseconds of game time
        Ref<Object> target;
    };

    GameObject& NewObject(std::string name, Transform* parent);
    void Activate(GameObject& object);    // its components' callbacks, once it became active in the hierarchy
    void Deactivate(GameObject& object);  // its components' callbacks, once it stopped being active
    void RefreshActive(GameObject& object, bool parentActive);
    // Sets the flag on `object` and on the descendants whose state follows it; appends them in depth-first order.
    void MarkActiveInHierarchy(GameObject& object, bool active, std::vector<Ref<GameObject>>& changed);
    void ComponentBecameActive(Component& component);
    void ComponentBecameInactive(Component& component);
    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void RunList(std::vector<ListEntry>& list, const char* callback, void (Component::*method)());
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ForgetComponent(Component& component);  // out of the scheduler and the per-frame lists
    void Compact();
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    GameObject& CopyHierarchy(const GameObject& original, Transform* parent,
                              std::vector<std::pair<const Object*, Object*>>& map, std::vector<Component*>& copies);

    bool live_;
    bool building_ = false;
    std::uint64_t nextSequence_ = 1;
    std::vector<Entry> objects_;              // creation order
    std::vector<ListEntry> pendingListAdds_;  // components created while a phase list runs
    std::size_t liveCount_ = 0;
    std::vector<ListEntry> fixedUpdates_;
    std::vector<ListEntry> updates_;
    std::vector<ListEntry> lateUpdates_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<TimedDestroy> timedDestroys_;
    int runningLists_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
