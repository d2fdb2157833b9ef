#include "physics/ContactReporter.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "physics/BulletConvert.h"
#include "physics/BulletWorld.h"

namespace engine {

namespace {

// A side is awake when it is a body Bullet still simulates; static colliders never are.
bool Awake(const ColliderRecord& collider) {
    return collider.body != nullptr && collider.body->inWorld && collider.body->body->isActive();
}

btVector3 VelocityOf(const ColliderRecord& collider) {
    return collider.body != nullptr ? collider.body->preSolveVelocity : btVector3(0, 0, 0);
}

// Collision messages go to the body's object; a static collider's own object receives them.
GameObject& CollisionReceiver(const ColliderRecord& collider) {
    return collider.body != nullptr ? collider.body->component->Owner() : collider.component->Owner();
}

const char* CallbackName(bool trigger, int phase) {
    static const char* const NAMES[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                            {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return NAMES[trigger ? 1 : 0][phase];
}

}  // namespace

void ContactReporter::Scan(btCollisionDispatcher& dispatcher, float touchSlop) {
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& first = *manifold.getBody0();
        const btCollisionObject& second = *manifold.getBody1();
        const auto* firstProxy = static_cast<const ProxyInfo*>(first.getUserPointer());
        const auto* secondProxy = static_cast<const ProxyInfo*>(second.getUserPointer());
        if (firstProxy == nullptr || secondProxy == nullptr) continue;
        const bool trigger = firstProxy->trigger || secondProxy->trigger;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            const float separation = point.getDistance();
            // Manifolds keep points a little apart too, and stale ones linger: filter by distance.
            if (trigger ? separation >= 0.0f : separation > touchSlop) continue;
            ColliderRecord* a = BulletWorld::ColliderOf(first, point.m_index0);
            ColliderRecord* b = BulletWorld::ColliderOf(second, point.m_index1);
            if (a == nullptr || b == nullptr || a == b) continue;
            // normalWorldOnB points from the second object towards the first.
            if (a->order < b->order)
                points_.push_back({a, b, point.getPositionWorldOnA(), point.getPositionWorldOnB(),
                                   point.m_normalWorldOnB, separation, point.getAppliedImpulse()});
            else
                points_.push_back({b, a, point.getPositionWorldOnB(), point.getPositionWorldOnA(),
                                   -point.m_normalWorldOnB, separation, point.getAppliedImpulse()});
        }
    }
    std::stable_sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        return x.a->order != y.a->order ? x.a->order < y.a->order : x.b->order < y.b->order;
    });

    current_.clear();
    stored_.clear();
    for (std::size_t i = 0; i < points_.size();) {
        std::size_t end = i;
        while (end < points_.size() && points_[end].a == points_[i].a && points_[end].b == points_[i].b) ++end;
        const Point& head = points_[i];
        current_.push_back({head.a->order, head.b->order, head.a, head.b, head.a->trigger || head.b->trigger,
                            static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end - i)});
        for (std::size_t k = i; k < end; ++k)
            stored_.push_back({FromBullet(points_[k].onA), FromBullet(points_[k].onB), FromBullet(points_[k].normal),
                               points_[k].separation});
        i = end;
    }

    // Merge with the previous step's pairs (both sorted by key).
    triggers_.clear();
    collisions_.clear();
    std::size_t p = 0;
    for (const Pair& pair : current_) {
        while (p < previous_.size() && KeyLess(previous_[p], pair)) Emit(previous_[p++], Phase::Exit);
        if (p < previous_.size() && SameKey(previous_[p], pair)) {
            ++p;
            // No Stay while both sides sleep: their contacts are not being simulated.
            if (Awake(*pair.a) || Awake(*pair.b)) Emit(pair, Phase::Stay);
        } else {
            Emit(pair, Phase::Enter);
        }
    }
    while (p < previous_.size()) Emit(previous_[p++], Phase::Exit);
    previous_ = current_;
    for (Pair& pair : previous_) pair.pointCount = 0;  // points belong to this step only
}

void ContactReporter::Emit(const Pair& pair, Phase phase) {
    ColliderRecord& a = *pair.a;
    ColliderRecord& b = *pair.b;
    if (!pair.trigger) {
        Queue(collisions_, phase, pair, false, CollisionReceiver(a));
        Queue(collisions_, phase, pair, true, CollisionReceiver(b));
        return;
    }
    // Triggers: the trigger collider's own object, and the body (or collider) touching it.
    if (a.trigger) Queue(triggers_, phase, pair, false, a.component->Owner());
    if (b.trigger) Queue(triggers_, phase, pair, true, b.component->Owner());
    if (!a.trigger) Queue(triggers_, phase, pair, false, CollisionReceiver(a));
    if (!b.trigger) Queue(triggers_, phase, pair, true, CollisionReceiver(b));
}

void ContactReporter::Queue(std::vector<Delivery>& list, Phase phase, const Pair& pair, bool sideB,
                            GameObject& receiver) {
    ColliderRecord& self = sideB ? *pair.b : *pair.a;
    ColliderRecord& other = sideB ? *pair.a : *pair.b;
    Delivery delivery;
    delivery.phase = phase;
    delivery.sideB = sideB;
    delivery.receiverId = receiver.InstanceId();
    delivery.otherId = other.component->InstanceId();
    delivery.selfId = self.component->InstanceId();
    delivery.receiver.Reset(&receiver);
    delivery.self.Reset(self.component);
    delivery.other.Reset(other.component);
    delivery.otherBody.Reset(other.body != nullptr ? other.body->component : nullptr);
    delivery.relativeVelocity = FromBullet(VelocityOf(other) - VelocityOf(self));
    delivery.firstPoint = pair.firstPoint;
    delivery.pointCount = phase == Phase::Exit ? 0 : pair.pointCount;
    btVector3 impulse(0, 0, 0);
    for (std::uint32_t k = 0; k < delivery.pointCount; ++k) {
        const Point& point = points_[pair.firstPoint + k];
        impulse += point.normal * point.impulse;  // on a, along the normal towards a
    }
    delivery.impulse = FromBullet(sideB ? -impulse : impulse);
    list.push_back(std::move(delivery));
}

void ContactReporter::Deliver() {
    auto order = [](const Delivery& x, const Delivery& y) {
        if (x.receiverId != y.receiverId) return x.receiverId < y.receiverId;
        if (x.otherId != y.otherId) return x.otherId < y.otherId;
        return x.selfId < y.selfId;
    };
    std::stable_sort(triggers_.begin(), triggers_.end(), order);
    std::stable_sort(collisions_.begin(), collisions_.end(), order);
    // Callbacks may end up here again (a query syncs, a destroy forgets pairs) but never scan, so
    // the lists are moved out while they run.
    std::vector<Delivery> triggers = std::move(triggers_);
    std::vector<Delivery> collisions = std::move(collisions_);
    triggers_.clear();
    collisions_.clear();
    Run(triggers, true);
    Run(collisions, false);
}

void ContactReporter::Run(std::vector<Delivery>& list, bool trigger) {
    for (const Delivery& delivery : list) {
        GameObject* receiver = delivery.receiver.Get();
        Collider* self = delivery.self.Get();
        Collider* other = delivery.other.Get();
        if (receiver == nullptr || self == nullptr || other == nullptr) continue;
        if (!receiver->ActiveInHierarchy() || receiver->IsDestroyRequested()) continue;
        // A collider taken out by an earlier callback of this step says nothing more.
        if (self->runtime_.record == nullptr || other->runtime_.record == nullptr) continue;

        // The receiver's components as they are now; callbacks may add or remove some.
        std::vector<Ref<Component>>& receivers = receiverScratch_;
        receivers.clear();
        for (const auto& component : receiver->Components()) receivers.emplace_back(component.get());
        const int phase = static_cast<int>(delivery.phase);
        const char* callback = CallbackName(trigger, phase);
        if (trigger) {
            for (const Ref<Component>& ref : receivers) {
                Component* component = ref.Get();
                if (component == nullptr || component->IsDestroyRequested()) continue;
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
            const StoredPoint& point = stored_[delivery.firstPoint + k];
            // Seen from the receiver: the point on the other surface, the normal towards itself.
            contacts.push_back({delivery.sideB ? point.onA : point.onB, delivery.sideB ? -point.normal : point.normal,
                                point.separation, self, other});
        }
        const Collision collision(*self, *other, delivery.otherBody.Get(), delivery.relativeVelocity, delivery.impulse,
                                  contacts);
        for (const Ref<Component>& ref : receivers) {
            Component* component = ref.Get();
            if (component == nullptr || component->IsDestroyRequested()) continue;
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
}

void ContactReporter::Forget(const ColliderRecord& collider) {
    std::erase_if(previous_, [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
}

void ContactReporter::Clear() {
    previous_.clear();
    current_.clear();
    triggers_.clear();
    collisions_.clear();
}

}  // namespace engine
