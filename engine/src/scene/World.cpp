#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/debug/Log.h"
#include "engine/time/Time.h"
#include "src/assets/TypeRegistry.h"
#include "src/scene/HierarchyRevision.h"
#include "src/schedule/Scheduler.h"
#include "src/time/FrameTimer.h"

namespace engine {

namespace {
bool ListOrder(const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

// Game-clock ticks at which a delay that starts now runs out (whole ticks, so no rounding drift).
std::int64_t DueTicks(float delaySeconds) {
    // A delay of 1.5 seconds asked for at game time 2.0 gives 3,500,000,000 ticks.
    return std::llround(Time::GameTimeAsDouble() * FrameTimer::NANOS_PER_SECOND) + FrameTimer::Ticks(delaySeconds);
}
}  // namespace

World::World(bool live) : live_(live) {}

World::~World() {
    // Tear down without callbacks: detach hierarchies first so no transform points at a freed parent.
    for (Entry& entry : objects_)
        if (entry.object) {
            // Only the links are cut here, not the objects, so the order in which the entries are
            // freed below no longer matters.
            entry.object->transform_.children_.clear();
            entry.object->transform_.parent_ = nullptr;
        }
    // Components go in a pass of their own while every GameObject still exists, so a component
    // destructor can still reach its owner or another object.
    for (Entry& entry : objects_)
        if (entry.object) entry.object->components_.clear();
    objects_.clear();
}

// Makes the object and links it under its parent but leaves its active state alone. CreateObject
// and CopyHierarchy build on it and settle activity in their own way.
GameObject& World::NewObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject& created = *object;
    // Objects and components draw from the same counter, so numbers are unique across both and
    // grow with creation time. Appending in that order keeps objects_ sorted by sequence, which
    // the binary search in DestroyNow depends on.
    created.sequence_ = nextSequence_++;
    objects_.push_back({created.sequence_, std::move(object)});
    ++liveCount_;
    if (parent != nullptr) {
        // Links across worlds are not allowed: each world frees its own objects, and a foreign
        // parent would be left with a pointer to a freed child.
        assert(&parent->Owner().GetWorld() == this);
        created.transform_.parent_ = parent;
        parent->children_.push_back(&created.transform_);
    }
    return created;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    GameObject& created = NewObject(std::move(name), parent);
    // Outside a build the flag is set directly, so no callbacks run for the new object. During a
    // build it is left as it is, because RefreshActive returns early when the state does not
    // change and EndBuild needs to see the change.
    if (live_ && !building_) created.activeInHierarchy_ = parent == nullptr || parent->Owner().activeInHierarchy_;
    return created;
}

// Between this call and EndBuild, new objects and components are put together without Awake or
// OnEnable, so that no callback sees a half-built hierarchy.
void World::BeginBuild() {
    assert(!building_ && "builds do not nest");
    building_ = true;
}

// Activates what was built, one root at a time. The flag must drop first, because RefreshActive
// treats everything as inactive while a build is open. Null roots and roots already marked for
// destruction are passed over, and a root placed under an inactive parent stays inactive.
void World::EndBuild(const std::vector<GameObject*>& roots) {
    building_ = false;
    if (!live_) return;
    for (GameObject* root : roots) {
        if (root == nullptr || root->destroyRequested_) continue;
        const Transform* parent = root->transform_.parent_;
        RefreshActive(*root, parent == nullptr || parent->Owner().activeInHierarchy_);
    }
}

// --- activation -----------------------------------------------------------------------------

void World::RefreshActive(GameObject& object, bool parentActive) {
    // An object is active only if its own switch is on and its parent is active, in a live world
    // with no build open. With no change there is nothing to do below either, as the children
    // already follow this state.
    const bool active = live_ && !building_ && object.activeSelf_ && parentActive;
    if (active == object.activeInHierarchy_) return;
    // The whole affected subtree takes its new state before any callback runs, so that a callback
    // sees every object of it as it now is: a parent's Awake finds the components of its active
    // children, and a child already reads inactive in its parent's OnDisable. Callbacks then run
    // object by object in depth-first order.
    std::vector<Ref<GameObject>> changed;
    // Weak references are collected rather than plain pointers, since a callback run for one
    // member may lead to another being freed.
    MarkActiveInHierarchy(object, active, changed);
    for (const Ref<GameObject>& ref : changed) {
        GameObject* member = ref.Get();
        // A callback may have flipped a member back; that nested change ran its own callbacks.
        if (member == nullptr || member->activeInHierarchy_ != active) continue;
        if (active)
            Activate(*member);
        else
            Deactivate(*member);
    }
}

void World::MarkActiveInHierarchy(GameObject& object, bool active, std::vector<Ref<GameObject>>& changed) {
    object.activeInHierarchy_ = active;
    changed.emplace_back(&object);
    for (Transform* child : object.transform_.children_) {
        GameObject& owner = child->Owner();
        // A child switched off by itself ends the descent, as its subtree is inactive whatever
        // happens above. With A over B over C and B switched off, activating A marks A alone;
        // switching B on later marks B and C.
        if (owner.activeSelf_ && owner.activeInHierarchy_ != active) MarkActiveInHierarchy(owner, active, changed);
    }
}

void World::Activate(GameObject& object) {
    // Components added by these callbacks are activated by OnComponentAttached themselves.
    const std::size_t count = object.components_.size();
    // The loop is held by two limits: count leaves out components added during the pass, and the
    // current size guards against the list having become shorter. Indexing is used because an
    // addition may reallocate the vector and invalidate iterators.
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a callback deactivated the object again
        ComponentBecameActive(*object.components_[i]);
    }
}

void World::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.activeInHierarchy_) return;  // a callback activated the object again
        Component& component = *object.components_[i];
        ComponentBecameInactive(component);
        // The scheduler is told for every component, including disabled ones, so their coroutines
        // stop with the object. Disabling a single component through SetEnabled does not come this
        // way and leaves its coroutines running.
        if (Scheduler* scheduler = Scheduler::Current()) scheduler->OnDeactivated(component);
    }
}

void World::ComponentBecameActive(Component& component) {
    if (component.destroyRequested_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        Call(component, "Awake", [&] { component.Awake(); });
    }
    if (component.enabled_ && !component.enabledInHierarchy_ && component.owner_->activeInHierarchy_ &&
        !component.destroyRequested_) {
        component.enabledInHierarchy_ = true;
        Call(component, "OnEnable", [&] { component.OnEnable(); });
        if (!component.started_ && !component.startQueued_ && component.enabledInHierarchy_) {
            component.startQueued_ = true;
            pendingStarts_.emplace_back(&component);
        }
    }
}

// The guard pairs OnDisable with an earlier OnEnable: a component that was not enabled, or has
// already been told, hears nothing. This lets the destruction path call it again without harm.
void World::ComponentBecameInactive(Component& component) {
    if (!component.enabledInHierarchy_) return;
    component.enabledInHierarchy_ = false;
    Call(component, "OnDisable", [&] { component.OnDisable(); });
}

// Under an inactive parent only the object's own switch changes. The new value then takes effect
// when the parent becomes active and MarkActiveInHierarchy reads it.
void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    const Transform* parent = object.transform_.parent_;
    RefreshActive(object, parent == nullptr || parent->Owner().activeInHierarchy_);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) return;
    component.enabled_ = enabled;
    // When the component has not had its Awake, or its object is inactive, storing the switch is
    // enough, because ComponentBecameActive reads it on activation. Going on here would run
    // OnEnable at the wrong time.
    if (!live_ || building_ || !component.owner_->activeInHierarchy_ || !component.awoken_) return;
    if (enabled)
        ComponentBecameActive(component);
    else
        ComponentBecameInactive(component);
}

void World::OnParentChanged(GameObject& object) {
    // Only roots are kept across loads, so an object that gains a parent loses the mark and from
    // then on shares the fate of its new root.
    if (object.transform_.parent_ != nullptr) object.persistent_ = false;
    if (!live_ || building_) return;
    const Transform* parent = object.transform_.parent_;
    // A destroy request covers the subtree as it was when the request was made, whose components
    // have already left the subsystems: an object moved out of it still goes at the flush, and an
    // object moved under a doomed parent goes with it.
    if (object.destroyRequested_)
        destroyObjects_.emplace_back(&object);
    else if (parent != nullptr && parent->Owner().destroyRequested_)
        RequestDestroy(object);
    // The new parent may be active where the old one was not, or the other way round; moving
    // between two active parents changes nothing and runs no callbacks.
    RefreshActive(object, parent == nullptr || parent->Owner().activeInHierarchy_);
}

void World::OnComponentAttached(Component& component) {
    // The number is given in every world, as it breaks ties between components of equal execution
    // order, in the lists and in FlushStarts.
    component.sequence_ = nextSequence_++;
    if (!live_) return;
    AddToLists(component);
    // During a build the component is already listed but gets no callbacks until EndBuild. RunList
    // skips it until then, as it is neither started nor enabled.
    if (!building_ && component.owner_->activeInHierarchy_) ComponentBecameActive(component);
    // Added to an object already on its way out: it goes with the object, and subsystems hear of
    // it as they heard of the object's other components.
    if (component.owner_->destroyRequested_ && !component.destroyRequested_) {
        component.destroyRequested_ = true;
        if (component.awoken_) Call(component, "OnDestroyRequested", [&] { component.OnDestroyRequested(); });
    }
}

// --- per-frame lists ------------------------------------------------------------------------

void World::AddToLists(Component& component) {
    const std::uint32_t mask = component.callbackMask_;
    if (mask == 0) return;
    if (runningLists_ > 0) {
        // Inserting into a list that is being walked would shift entries, so that one could run
        // twice or be missed. The component is parked instead, and Compact inserts it once no list
        // is running, so its first callback comes in a later pass.
        pendingListAdds_.push_back({component.executionOrder_, component.sequence_, &component});
        return;
    }
    const ListEntry entry{component.executionOrder_, component.sequence_, &component};
    auto insert = [&entry](std::vector<ListEntry>& list) {
        // One component may enter up to three lists, one for each bit set in its mask. The binary
        // search for the place works because each list is kept sorted at all times.
        list.insert(std::upper_bound(list.begin(), list.end(), entry, ListOrder<ListEntry, ListEntry>), entry);
    };
    if (mask & CALLBACK_FIXED_UPDATE) insert(fixedUpdates_);
    if (mask & CALLBACK_UPDATE) insert(updates_);
    if (mask & CALLBACK_LATE_UPDATE) insert(lateUpdates_);
}

// Nulls the entry instead of erasing it, so indices in a running RunList stay valid. Order and
// sequence are left in the dead entry, so the list remains sorted and can still be searched.
void World::RemoveFromLists(Component& component) {
    const ListEntry key{component.executionOrder_, component.sequence_, &component};
    auto remove = [&](std::vector<ListEntry>& list) {
        auto it = std::lower_bound(list.begin(), list.end(), key, ListOrder<ListEntry, ListEntry>);
        // A component that is not in this list makes the search stop at a neighbour or at the end,
        // hence the pointer check. It also makes a second removal do nothing.
        if (it != list.end() && it->component == &component) {
            it->component = nullptr;
            needsCompact_ = true;
        }
    };
    remove(fixedUpdates_);
    remove(updates_);
    remove(lateUpdates_);
    // A component destroyed before its parked insertion must go from here too, or Compact would
    // follow a pointer to freed memory.
    for (ListEntry& pending : pendingListAdds_)
        if (pending.component == &component) pending.component = nullptr;
}

void World::Compact() {
    // With runs nested, only the outermost one tidies up. It also means that AddToLists below
    // inserts directly instead of parking the same components again.
    if (runningLists_ > 0) return;
    if (needsCompact_) {
        auto dead = [](const ListEntry& e) { return e.component == nullptr; };
        std::erase_if(fixedUpdates_, dead);
        std::erase_if(updates_, dead);
        std::erase_if(lateUpdates_, dead);
        needsCompact_ = false;
    }
    if (!pendingListAdds_.empty()) {
        std::vector<ListEntry> adds = std::move(pendingListAdds_);
        pendingListAdds_.clear();
        for (const ListEntry& add : adds)
            if (add.component != nullptr) AddToLists(*add.component);
    }
}

void World::RunList(std::vector<ListEntry>& list, const char* callback, void (Component::*method)()) {
    ++runningLists_;
    // The list keeps its size while any list runs: additions wait in pendingListAdds_, removals only
    // clear the entry, and Compact waits for the last list to finish.
    for (const ListEntry& entry : list) {
        Component* component = entry.component;
        if (component == nullptr || !component->started_ || !component->enabledInHierarchy_) continue;
        try {
            (component->*method)();
        } catch (const NullReferenceError& error) {
            ReportNullReference(*component, callback, error);
        }
    }
    --runningLists_;
    Compact();
}

void World::FlushStarts() {
    // Start callbacks can activate further components, which queue up in the emptied
    // pendingStarts_. The loop takes them in another round, so the queue is empty on return.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const Component* ca = a.Get();
            const Component* cb = b.Get();
            // References to freed components sort behind all living ones, and two of them count as
            // equal, which keeps the ordering consistent as std::stable_sort requires.
            if (ca == nullptr || cb == nullptr) return ca != nullptr && cb == nullptr;
            return ca->executionOrder_ != cb->executionOrder_ ? ca->executionOrder_ < cb->executionOrder_
                                                              : ca->sequence_ < cb->sequence_;
        });
        for (const Ref<Component>& ref : batch) {
            Component* component = ref.Get();
            if (component == nullptr) continue;
            // Cleared before the checks, so a component that was disabled ahead of its Start can
            // be queued again when it is next enabled.
            component->startQueued_ = false;
            if (component->started_ || component->destroyRequested_ || !component->enabledInHierarchy_) continue;
            component->started_ = true;
            Call(*component, "Start", [&] { component->Start(); });
        }
    }
}

void World::RunFixedUpdate() {
    RunList(fixedUpdates_, "FixedUpdate", &Component::FixedUpdate);
}
void World::RunUpdate() {
    RunList(updates_, "Update", &Component::Update);
}
void World::RunLateUpdate() {
    RunList(lateUpdates_, "LateUpdate", &Component::LateUpdate);
}

void World::ReportNullReference(const Component& component, const char* callback, const NullReferenceError& error) {
    Log::Error("SCENE", std::string(error.what()) + "\n  at " + component.TypeName() + "." + callback + " on '" +
                            component.Owner().Name() + "'");
}

// --- destruction ----------------------------------------------------------------------------

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0 && live_) {
        timedDestroys_.push_back({DueTicks(delaySeconds), Ref<Object>(&object)});
        return;
    }
    RequestDestroy(object);
    if (!live_) FlushDestroyed();
}

void World::Destroy(Component& component, float delaySeconds) {
    if (delaySeconds > 0 && live_) {
        timedDestroys_.push_back({DueTicks(delaySeconds), Ref<Object>(&component)});
        return;
    }
    RequestDestroy(component);
    if (!live_) FlushDestroyed();
}

// Due entries are first moved to a list of their own, since RequestDestroy runs callbacks that may
// ask for more timed destroys, and adding to timedDestroys_ while erase_if walks it would break
// the walk. Entries whose target is gone are dropped whether due or not.
void World::AdvanceTimedDestroys(double gameTime) {
    const std::int64_t now = std::llround(gameTime * FrameTimer::NANOS_PER_SECOND);
    std::vector<TimedDestroy> due;
    std::erase_if(timedDestroys_, [&](const TimedDestroy& entry) {
        if (entry.target.Get() == nullptr) return true;
        if (entry.due > now) return false;
        due.push_back(entry);
        return true;
    });
    for (const TimedDestroy& entry : due) {
        // The queue holds objects and components alike, so the real type is found by a cast. A
        // null target fails both casts and is skipped.
        Object* target = entry.target.Get();
        if (auto* object = dynamic_cast<GameObject*>(target))
            RequestDestroy(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            RequestDestroy(*component);
    }
}

// Lists each parent ahead of its children. DestroyNow relies on this when it walks the result
// backwards to free children first.
void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform_.children_) CollectSubtree(child->Owner(), out);
}

void World::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree) {
        member->destroyRequested_ = true;
        for (const auto& component : member->components_) RequestDestroy(*component);
    }
    destroyObjects_.emplace_back(&object);
}

void World::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    if (component.awoken_) Call(component, "OnDestroyRequested", [&] { component.OnDestroyRequested(); });
    if (!component.owner_->destroyRequested_) destroyComponents_.emplace_back(&component);
}

void World::FlushDestroyed() {
    // OnDisable and OnDestroy may request more destruction. Each round takes the queues over and
    // leaves empty ones for such requests, and the loop ends when a round adds nothing.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& ref : components)
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        std::vector<Ref<GameObject>> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
    // Drop the empty entries of destroyed objects now and then, keeping creation order.
    if (objects_.size() > 64 && liveCount_ < objects_.size() / 2)
        std::erase_if(objects_, [](const Entry& entry) { return entry.object == nullptr; });
}

// Removes a single component from an owner that lives on. The scheduler and the lists must let go
// of it before the erase below frees it, as both hold its address.
void World::DestroyComponentNow(Component& component) {
    ComponentBecameInactive(component);
    if (component.awoken_) Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    if (Scheduler* scheduler = Scheduler::Current(); scheduler && live_) scheduler->OnDestroyed(component);
    if (live_) RemoveFromLists(component);
    auto& owned = component.owner_->components_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) owned.erase(it);
    Compact();
}

void World::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<GameObject>> alive(subtree.begin(), subtree.end());
    // Deactivation callbacks first, for the whole subtree, then destruction callbacks.
    for (GameObject* member : subtree) {
        member->destroyRequested_ = true;
        member->activeInHierarchy_ = false;
        // By index, here and below: the callbacks may attach components to the member being walked.
        // NOLINTNEXTLINE(modernize-loop-convert): components_ may grow during the walk
        for (std::size_t i = 0; i < member->components_.size(); ++i) ComponentBecameInactive(*member->components_[i]);
    }
    for (const Ref<GameObject>& ref : alive) {
        GameObject* member = ref.Get();
        if (member == nullptr) continue;
        // NOLINTNEXTLINE(modernize-loop-convert): components_ may grow during the walk
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            component.destroyRequested_ = true;  // marks it as done for the cleanup below
            if (component.awoken_) Call(component, "OnDestroy", [&] { component.OnDestroy(); });
            ForgetComponent(component);
        }
    }
    // The callbacks may have changed the hierarchy. Every member leaves a parent that is not going
    // with it, and objects put under a member meanwhile go in the next round of the flush, so that
    // no surviving transform keeps a pointer into the freed ones.
    std::vector<GameObject*> doomed;
    for (const Ref<GameObject>& ref : alive)
        if (GameObject* member = ref.Get()) doomed.push_back(member);
    std::vector<GameObject*> lookup = doomed;
    std::sort(lookup.begin(), lookup.end(), std::less<GameObject*>{});
    auto isDoomed = [&lookup](GameObject& candidate) {
        return std::binary_search(lookup.begin(), lookup.end(), &candidate, std::less<GameObject*>{});
    };
    for (GameObject* member : doomed) {
        Transform& transform = member->transform_;
        if (transform.parent_ != nullptr && !isDoomed(transform.parent_->Owner())) {
            std::erase(transform.parent_->children_, &transform);
            transform.parent_ = nullptr;
            detail::NoteHierarchyChanged();
        }
        const std::vector<Transform*> children = transform.children_;
        for (Transform* child : children) {
            GameObject& late = child->Owner();
            if (isDoomed(late)) continue;
            std::erase(transform.children_, child);
            child->parent_ = nullptr;
            detail::NoteHierarchyChanged();
            if (late.destroyRequested_)
                destroyObjects_.emplace_back(&late);
            else
                RequestDestroy(late);
        }
    }
    // Free children before parents; entries are found by creation sequence.
    for (std::size_t i = doomed.size(); i-- > 0;) {
        GameObject* member = doomed[i];
        // Every component leaves the lists and the scheduler before it is freed, including those
        // attached by the callbacks above after their object's turn (forgetting twice is harmless).
        for (const auto& component : member->components_) ForgetComponent(*component);
        member->components_.clear();
        auto entry = std::lower_bound(objects_.begin(), objects_.end(), member->sequence_,
                                      [](const Entry& e, std::uint64_t seq) { return e.sequence < seq; });
        if (entry != objects_.end() && entry->object.get() == member) {
            entry->object.reset();
            --liveCount_;
        }
    }
    Compact();
}

void World::ForgetComponent(Component& component) {
    if (!live_) return;
    if (Scheduler* scheduler = Scheduler::Current()) scheduler->OnDestroyed(component);
    RemoveFromLists(component);
}

void World::DestroyAllExceptPersistent() {
    // Roots returns a snapshot, so callbacks that create or move objects do not disturb the loop.
    // A persistent root keeps its whole subtree, and the flush makes sure the rest is gone on
    // return.
    for (GameObject* root : Roots())
        if (!root->persistent_) RequestDestroy(*root);
    FlushDestroyed();
    // Timed destroys of kept objects still run out after the load.
    std::erase_if(timedDestroys_, [](const TimedDestroy& entry) { return entry.target.Get() == nullptr; });
}

void World::KeepAcrossLoads(GameObject& object) {
    if (object.transform_.parent_ != nullptr) object.transform_.SetParent(nullptr, true);
    object.persistent_ = true;
}

// --- spawning -------------------------------------------------------------------------------

GameObject& World::CopyHierarchy(const GameObject& original, Transform* parent,
                                 std::vector<std::pair<const Object*, Object*>>& map, std::vector<Component*>& copies) {
    // Copies the fields directly, without setters, so no callbacks or activation run for the copy.
    // The persistent mark is not carried over. Every pair of original and copy goes into map, for
    // Spawn to redirect references with.
    GameObject& copy = NewObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    map.emplace_back(&original, &copy);
    for (const auto& component : original.components_) {
        Component& attached = copy.AttachComponent(component->Clone());
        map.emplace_back(component.get(), &attached);
        copies.push_back(&attached);
    }
    for (const Transform* child : original.transform_.children_)
        CopyHierarchy(child->Owner(), &copy.transform_, map, copies);
    return copy;
}

GameObject& World::Spawn(const GameObject& original, Transform* parent) {
    // A spawn inside an open build joins it and leaves activation to whoever opened it. Otherwise
    // this call opens a build and closes it itself.
    const bool outerBuild = building_;
    if (!outerBuild) building_ = true;
    std::vector<std::pair<const Object*, Object*>> pairs;
    std::vector<Component*> copies;
    GameObject& copy = CopyHierarchy(original, parent, pairs, copies);
    std::unordered_map<const Object*, Object*> map(pairs.begin(), pairs.end());
    // A reference to something inside the original is turned to its copy, and any other stays as
    // it is. A copied lamp that refers to its own switch gets the new switch, but still refers to
    // the same player.
    const RefRemap remap = [&map](Object* object) -> Object* {
        auto it = map.find(object);
        return it == map.end() ? object : it->second;
    };
    // This has to wait until the whole hierarchy is copied, since a component may refer to a child
    // that is copied after it, and it must come before EndBuild, so that Awake already sees the
    // new references.
    for (Component* component : copies) RemapReferences(*component, remap);
    if (!outerBuild) EndBuild({&copy});
    return copy;
}

GameObject& World::Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    const bool outerBuild = building_;
    if (!outerBuild) building_ = true;
    // The build is already open, so the inner Spawn does not activate the copy. The position is
    // set first and EndBuild follows, which lets Awake and OnEnable see the object in its final
    // place.
    GameObject& copy = Spawn(original, parent);
    copy.transform_.SetPositionAndRotation(position, rotation);
    if (!outerBuild) EndBuild({&copy});
    return copy;
}

// --- finding --------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    // The walk follows creation order, so the oldest match wins. Null is returned if there is
    // none.
    for (const Entry& entry : objects_)
        if (IsFindable(entry) && entry.object->CompareTag(tag)) return entry.object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> result;
    for (const Entry& entry : objects_)
        if (IsFindable(entry) && entry.object->CompareTag(tag)) result.push_back(entry.object.get());
    return result;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    // Without a slash, an object at any depth can match by name. With one, the first part must
    // name a root and the rest is looked up below it: "Room/Door/Handle" searches for
    // "Door/Handle" under each root called "Room".
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const Entry& entry : objects_)
            if (IsFindable(entry) && entry.object->Name() == nameOrPath) return entry.object.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const Entry& entry : objects_) {
        if (!IsFindable(entry) || entry.object->transform_.parent_ != nullptr || entry.object->Name() != rootName)
            continue;
        if (Transform* found = entry.object->transform_.Find(nameOrPath.substr(slash + 1)))
            if (found->Owner().ActiveInHierarchy()) return &found->Owner();
    }
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    // Inactive roots are included, unlike in the searches above, since DestroyAllExceptPersistent
    // has to reach them as well.
    for (const Entry& entry : objects_)
        if (entry.object != nullptr && entry.object->transform_.parent_ == nullptr) roots.push_back(entry.object.get());
    return roots;
}

}  // namespace engine
