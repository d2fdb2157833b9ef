#include "src/physics/ContactReporter.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/physics/BulletConvert.h"
#include "src/physics/BulletWorld.h"
#include "src/physics/PhysicsRuntime.h"

namespace engine {

namespace {

// A side is awake when it is a body Bullet still simulates; static colliders never are. The
// write-back just before the scan noted each body's state.
bool Awake(const ColliderRecord& collider) {
    return collider.body != nullptr && collider.body->awakeAtScan;
}

btVector3 VelocityOf(const ColliderRecord& collider) {
    return collider.body != nullptr ? collider.body->preSolveVelocity : btVector3(0, 0, 0);
}

const char* CallbackName(bool trigger, int phase) {
    static const char* const NAMES[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                            {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return NAMES[trigger ? 1 : 0][phase];
}

// The callback-mask bit of a component type that declares the message.
std::uint32_t CallbackBit(bool trigger, int phase) {
    static constexpr std::uint32_t BITS[2][3] = {
        {CALLBACK_COLLISION_ENTER, CALLBACK_COLLISION_STAY, CALLBACK_COLLISION_EXIT},
        {CALLBACK_TRIGGER_ENTER, CALLBACK_TRIGGER_STAY, CALLBACK_TRIGGER_EXIT}};
    return BITS[trigger ? 1 : 0][phase];
}

// A component that hears the message: its type declares it and it is not on its way out.
bool Hears(const Component& component, std::uint32_t bit) {
    return (component.CallbackMask() & bit) != 0 && !component.IsDestroyRequested();
}

}  // namespace

void ContactReporter::Scan(btCollisionDispatcher& dispatcher, float touchSlop, bool anySimulated) {
    ++scan_;
    points_.clear();
    groups_.clear();
    std::uint32_t sequence = 0;
    const int manifolds = anySimulated ? dispatcher.getNumManifolds() : 0;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& first = *manifold.getBody0();
        const btCollisionObject& second = *manifold.getBody1();
        // Neither side simulated: Bullet did not refresh these contacts, and the pairs they made
        // are carried over from the last step as they were (below).
        if (!first.isActive() && !second.isActive()) continue;
        const auto* firstProxy = static_cast<const ProxyInfo*>(first.getUserPointer());
        const auto* secondProxy = static_cast<const ProxyInfo*>(second.getUserPointer());
        if (firstProxy == nullptr || secondProxy == nullptr) continue;
        const bool trigger = firstProxy->trigger || secondProxy->trigger;
        bool groupOpen = false;  // the last group belongs to this manifold
        int index0 = -2;
        int index1 = -2;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool swap = false;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            const float separation = point.getDistance();
            // Manifolds keep points a little apart too, and stale ones linger: filter by distance.
            if (trigger ? separation >= 0.0f : separation > touchSlop) continue;
            if (point.m_index0 != index0 || point.m_index1 != index1) {
                // Usually the same child pair for the whole manifold: look it up once.
                index0 = point.m_index0;
                index1 = point.m_index1;
                a = BulletWorld::ColliderOf(first, index0);
                b = BulletWorld::ColliderOf(second, index1);
                if (a == nullptr || b == nullptr || a == b) {
                    a = b = nullptr;
                } else {
                    swap = b->order < a->order;
                    if (swap) std::swap(a, b);
                }
            }
            if (a == nullptr) continue;
            if (!groupOpen || groups_.back().a != a || groups_.back().b != b) {
                groups_.push_back({a->order, b->order, sequence++, 0, swap, a, b, &manifold});
                groupOpen = true;
            }
            // Trigger messages carry no contact points.
            if (!trigger) groups_.back().points |= static_cast<std::uint8_t>(1u << j);
        }
    }
    std::sort(groups_.begin(), groups_.end(), [](const Group& x, const Group& y) {
        if (x.aOrder != y.aOrder) return x.aOrder < y.aOrder;
        if (x.bOrder != y.bOrder) return x.bOrder < y.bOrder;
        return x.sequence < y.sequence;  // scan order within a pair
    });

    // One pair per run of groups with the same colliders: one manifold (one group) but for rare
    // shapes.
    current_.clear();
    for (std::size_t i = 0; i < groups_.size();) {
        const Group& head = groups_[i];
        std::size_t end = i + 1;
        while (end < groups_.size() && groups_[end].a == head.a && groups_[end].b == head.b) ++end;
        current_.push_back({head.aOrder, head.bOrder, head.a, head.b, head.a->trigger || head.b->trigger,
                            static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end - i), 0, 0});
        i = end;
    }

    // Resting pairs whose side may have woken are compared like the others this time.
    if (restingStale_ && !resting_.empty()) {
        merged_.clear();
        std::merge(previous_.begin(), previous_.end(), resting_.begin(), resting_.end(), std::back_inserter(merged_),
                   KeyLess);
        previous_.swap(merged_);
        resting_.clear();
    }
    restingStale_ = false;

    // Merge with the previous step's pairs (both sorted by key). A previous pair whose sides both
    // sleep was not scanned: it still touches, silently, and rests from now on.
    triggers_.clear();
    collisions_.clear();
    audibleTriggers_ = audibleCollisions_ = 0;
    merged_.clear();
    nowResting_.clear();
    std::size_t p = 0;
    auto carryOrExit = [this](const Pair& old) {
        if (!Awake(*old.a) && !Awake(*old.b))
            nowResting_.push_back(old);
        else
            Emit(old, NO_PAIR, Phase::Exit);
    };
    for (std::size_t index = 0; index < current_.size(); ++index) {
        const Pair& pair = current_[index];
        while (p < previous_.size() && KeyLess(previous_[p], pair)) carryOrExit(previous_[p++]);
        bool known = p < previous_.size() && SameKey(previous_[p], pair);
        if (known) {
            ++p;
        } else if (!resting_.empty()) {
            // A resting pair is scanned when one of its objects is simulated while neither
            // collider counts as awake (a trigger posed from a body that fell asleep in the step).
            const auto at = std::lower_bound(resting_.begin(), resting_.end(), pair, KeyLess);
            if (at != resting_.end() && SameKey(*at, pair)) {
                resting_.erase(at);
                known = true;
            }
        }
        const auto at = static_cast<std::uint32_t>(index);
        if (!known)
            Emit(pair, at, Phase::Enter);
        else if (Awake(*pair.a) || Awake(*pair.b))
            Emit(pair, at, Phase::Stay);  // no Stay while both sides sleep: their contacts are not simulated
        merged_.push_back(pair);
    }
    while (p < previous_.size()) carryOrExit(previous_[p++]);
    // Groups and points belong to this step's messages only.
    previous_.swap(merged_);
    for (Pair& pair : previous_) pair.groupCount = 0;
    if (!nowResting_.empty()) {
        for (Pair& pair : nowResting_) pair.groupCount = 0;
        merged_.clear();
        std::merge(resting_.begin(), resting_.end(), nowResting_.begin(), nowResting_.end(),
                   std::back_inserter(merged_), KeyLess);
        resting_.swap(merged_);
    }
}

void ContactReporter::Emit(const Pair& pair, std::uint32_t index, Phase phase) {
    ColliderRecord& a = *pair.a;
    ColliderRecord& b = *pair.b;
    // Collision messages go to the body's object; a static collider's own object receives them.
    auto queueCollision = [&](std::vector<Queued>& list, bool sideB, ColliderRecord& side) {
        if (side.body != nullptr)
            Queue(list, phase, pair, index, sideB, side.body->component->Owner(), side.body->hearingScan,
                  side.body->hearing);
        else
            Queue(list, phase, pair, index, sideB, side.component->Owner(), side.hearingScan, side.hearing);
    };
    if (!pair.trigger) {
        queueCollision(collisions_, false, a);
        queueCollision(collisions_, true, b);
        return;
    }
    // Triggers: the trigger collider's own object, and the body (or collider) touching it.
    if (a.trigger) Queue(triggers_, phase, pair, index, false, a.component->Owner(), a.hearingScan, a.hearing);
    if (b.trigger) Queue(triggers_, phase, pair, index, true, b.component->Owner(), b.hearingScan, b.hearing);
    if (!a.trigger) queueCollision(triggers_, false, a);
    if (!b.trigger) queueCollision(triggers_, true, b);
}

void ContactReporter::Queue(std::vector<Queued>& list, Phase phase, const Pair& pair, std::uint32_t index, bool sideB,
                            GameObject& receiver, std::uint64_t& hearingScan, std::uint32_t& hearing) {
    // No game code runs during a scan, so the receiver's components are read once per scan.
    if (hearingScan != scan_) {
        hearingScan = scan_;
        hearing = 0;
        for (const auto& component : receiver.Components())
            if (!component->IsDestroyRequested()) hearing |= component->CallbackMask();
    }
    const bool trigger = &list == &triggers_;
    if ((hearing & CallbackBit(trigger, static_cast<int>(phase))) != 0)
        ++(trigger ? audibleTriggers_ : audibleCollisions_);
    list.push_back({phase, sideB, index, &receiver, sideB ? pair.b : pair.a, sideB ? pair.a : pair.b});
}

void ContactReporter::CopyPoints() {
    points_.clear();
    for (Pair& pair : current_) {
        pair.firstPoint = static_cast<std::uint32_t>(points_.size());
        for (std::uint32_t g = pair.firstGroup; g < pair.firstGroup + pair.groupCount; ++g) {
            const Group& group = groups_[g];
            for (int j = 0; j < group.manifold->getNumContacts(); ++j) {
                if ((group.points & (1u << j)) == 0) continue;
                const btManifoldPoint& point = group.manifold->getContactPoint(j);
                // normalWorldOnB points from the second object towards the first.
                const btVector3& onFirst = point.getPositionWorldOnA();
                const btVector3& onSecond = point.getPositionWorldOnB();
                const btVector3& normal = point.m_normalWorldOnB;
                if (group.swap)
                    points_.push_back({FromBullet(onSecond), FromBullet(onFirst), -FromBullet(normal),
                                       point.getDistance(), point.getAppliedImpulse()});
                else
                    points_.push_back({FromBullet(onFirst), FromBullet(onSecond), FromBullet(normal),
                                       point.getDistance(), point.getAppliedImpulse()});
            }
        }
        pair.pointCount = static_cast<std::uint32_t>(points_.size()) - pair.firstPoint;
    }
}

void ContactReporter::Prepare(const std::vector<Queued>& queued, std::vector<Delivery>& list) const {
    list.clear();
    list.reserve(queued.size());
    for (const Queued& message : queued) {
        const ColliderRecord& self = *message.self;
        const ColliderRecord& other = *message.other;
        Delivery& delivery = list.emplace_back();
        delivery.phase = message.phase;
        delivery.sideB = message.sideB;
        delivery.receiverId = message.receiver->InstanceId();
        delivery.otherId = other.component->InstanceId();
        delivery.selfId = self.component->InstanceId();
        delivery.receiver.Reset(message.receiver);
        delivery.self.Reset(self.component);
        delivery.other.Reset(other.component);
        delivery.otherBody.Reset(other.body != nullptr ? other.body->component : nullptr);
        delivery.relativeVelocity = FromBullet(VelocityOf(other) - VelocityOf(self));
        const bool touching = message.pair != NO_PAIR && message.phase != Phase::Exit;
        delivery.firstPoint = touching ? current_[message.pair].firstPoint : 0;
        delivery.pointCount = touching ? current_[message.pair].pointCount : 0;
        Vector3 impulse;
        for (std::uint32_t k = 0; k < delivery.pointCount; ++k) {
            const Point& point = points_[delivery.firstPoint + k];
            impulse += point.normal * point.impulse;  // on a, along the normal towards a
        }
        delivery.impulse = message.sideB ? -impulse : impulse;
    }
}

void ContactReporter::Sort(const std::vector<Delivery>& list, std::vector<Slot>& slots) {
    slots.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
        slots.push_back({list[i].receiverId, list[i].otherId, list[i].selfId, static_cast<std::uint32_t>(i)});
    std::sort(slots.begin(), slots.end(), [](const Slot& x, const Slot& y) {
        if (x.receiverId != y.receiverId) return x.receiverId < y.receiverId;
        if (x.otherId != y.otherId) return x.otherId < y.otherId;
        if (x.selfId != y.selfId) return x.selfId < y.selfId;
        return x.index < y.index;
    });
}

void ContactReporter::Deliver() {
    // Until a callback runs nothing can add a component, so a list whose receivers all lacked a
    // handler when it was queued still has none: it is skipped whole, unprepared and unsorted.
    const bool audibleTriggers = audibleTriggers_ > 0;
    const bool audibleCollisions = audibleCollisions_ > 0;
    audibleTriggers_ = audibleCollisions_ = 0;
    if (!audibleTriggers && !audibleCollisions) {
        triggers_.clear();
        collisions_.clear();
        return;
    }
    // Everything a list that may run needs is read now, while the records and manifolds are as the
    // scan found them: a trigger handler may add listeners for the collision list. Callbacks may
    // end up here again (a query syncs, a destroy forgets pairs) but never scan, so the lists are
    // moved out while they run (and handed back afterwards, to keep their memory).
    std::vector<Delivery> triggers = std::move(triggerDeliveries_);
    std::vector<Delivery> collisions = std::move(collisionDeliveries_);
    std::vector<Slot> triggerSlots = std::move(triggerSlots_);
    std::vector<Slot> collisionSlots = std::move(collisionSlots_);
    CopyPoints();
    if (audibleTriggers) Prepare(triggers_, triggers);
    Prepare(collisions_, collisions);
    triggers_.clear();
    collisions_.clear();
    bool ran = false;
    if (audibleTriggers) {
        Sort(triggers, triggerSlots);
        ran = Run(triggers, triggerSlots, true);
    }
    if (audibleCollisions || ran) {
        Sort(collisions, collisionSlots);
        Run(collisions, collisionSlots, false);
    }
    triggers.clear();
    collisions.clear();
    triggerDeliveries_ = std::move(triggers);
    collisionDeliveries_ = std::move(collisions);
    triggerSlots_ = std::move(triggerSlots);
    collisionSlots_ = std::move(collisionSlots);
}

bool ContactReporter::Run(const std::vector<Delivery>& list, const std::vector<Slot>& slots, bool trigger) {
    bool ran = false;
    for (const Slot& slot : slots) {
        const Delivery& delivery = list[slot.index];
        GameObject* receiver = delivery.receiver.Get();
        Collider* self = delivery.self.Get();
        Collider* other = delivery.other.Get();
        if (receiver == nullptr || self == nullptr || other == nullptr) continue;
        if (!receiver->ActiveInHierarchy() || receiver->IsDestroyRequested()) continue;
        // A collider taken out by an earlier callback of this step says nothing more.
        if (self->Backend().record == nullptr || other->Backend().record == nullptr) continue;

        // The receiver's components as they are now. Callbacks may add more (not called in this
        // message) but cannot remove any before the destroy flush, so indexing stays valid.
        const std::size_t receivers = receiver->Components().size();
        auto componentAt = [receiver](std::size_t i) { return receiver->Components()[i].get(); };
        const int phase = static_cast<int>(delivery.phase);
        const std::uint32_t bit = CallbackBit(trigger, phase);
        // Most receivers (crates, floors) declare no physics message at all: nothing to build.
        std::size_t first = 0;
        while (first < receivers && !Hears(*componentAt(first), bit)) ++first;
        if (first == receivers) continue;
        const char* callback = CallbackName(trigger, phase);
        if (trigger) {
            for (std::size_t i = first; i < receivers; ++i) {
                Component* component = componentAt(i);
                if (!Hears(*component, bit)) continue;
                ran = true;
                World::Call(*component, callback, [&] {
                    if (delivery.phase == Phase::Enter)
                        component->OnTriggerEnter(*other);
                    else if (delivery.phase == Phase::Stay)
                        component->OnTriggerStay(*other);
                    else
                        component->OnTriggerExit(*other);
                });
            }
            continue;
        }
        std::vector<ContactPoint>& contacts = contactScratch_;
        contacts.clear();
        for (std::uint32_t k = 0; k < delivery.pointCount; ++k) {
            const Point& point = points_[delivery.firstPoint + k];
            // Seen from the receiver: the point on the other surface, the normal towards itself.
            contacts.push_back({delivery.sideB ? point.onA : point.onB, delivery.sideB ? -point.normal : point.normal,
                                point.separation, self, other});
        }
        const Collision collision(*self, *other, delivery.otherBody.Get(), delivery.relativeVelocity, delivery.impulse,
                                  contacts);
        for (std::size_t i = first; i < receivers; ++i) {
            Component* component = componentAt(i);
            if (!Hears(*component, bit)) continue;
            ran = true;
            World::Call(*component, callback, [&] {
                if (delivery.phase == Phase::Enter)
                    component->OnCollisionEnter(collision);
                else if (delivery.phase == Phase::Stay)
                    component->OnCollisionStay(collision);
                else
                    component->OnCollisionExit(collision);
            });
        }
    }
    return ran;
}

void ContactReporter::Forget(const ColliderRecord& collider) {
    const auto involves = [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; };
    std::erase_if(previous_, involves);
    std::erase_if(resting_, involves);
}

void ContactReporter::Clear() {
    previous_.clear();
    resting_.clear();
    current_.clear();
    triggers_.clear();
    collisions_.clear();
    audibleTriggers_ = audibleCollisions_ = 0;
}

}  // namespace engine
