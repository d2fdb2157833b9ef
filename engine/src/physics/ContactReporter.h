#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
struct ColliderRecord;

// Turns the contact manifolds of a step into per-collider-pair Enter/Stay/Exit messages.
//
// After each step Scan() reads every manifold, keeps the points that touch (separation at most
// the contact offset; triggers: overlapping), groups them by collider pair (compound children
// apart) and compares the pairs with the previous step's. Deliver() then calls the receivers:
// all trigger messages, then all collision messages, each list sorted by (receiver, other
// collider, own collider) so that the order does not depend on Bullet's internals. Pairs of a
// collider that leaves the world are forgotten without an Exit. Contact points, handles and
// impulses are gathered only for a step in which some receiver has a handler.
class ContactReporter {
public:
    ContactReporter() = default;
    ContactReporter(const ContactReporter&) = delete;
    ContactReporter& operator=(const ContactReporter&) = delete;

    // `anySimulated`: false when no collision object was active in the step, so that no manifold
    // was refreshed and none needs reading.
    void Scan(btCollisionDispatcher& dispatcher, float touchSlop, bool anySimulated = true);
    void Deliver();
    // Drops every pair of `collider` silently (it left the world).
    void Forget(const ColliderRecord& collider);
    void Clear();
    // A collider that was not awake at the last scan may be now (its body woke, entered the world
    // or it joined another body): the next scan looks at the resting pairs again.
    void SideMayHaveWoken() { restingStale_ = true; }

    [[nodiscard]] std::size_t PairCount() const { return previous_.size() + resting_.size(); }

private:
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    static constexpr std::uint32_t NO_PAIR = ~0u;

    // One touching point, oriented so that `a` is the pair's lower-order collider. Plain numbers:
    // records may go away while messages run.
    struct Point {
        Vector3 onA;     // on a's surface
        Vector3 onB;     // on b's surface
        Vector3 normal;  // unit, from b towards a
        float separation;
        float impulse;  // normal impulse of the solve (N*s)
    };
    // The touching points of one manifold that belong to one collider pair. Sorting these (a few
    // hundred small records) keeps the points in their manifold; they are copied out only when a
    // message is going to run.
    struct Group {
        std::uint64_t aOrder;
        std::uint64_t bOrder;
        std::uint32_t sequence;  // scan order
        std::uint8_t points;     // bit j: the manifold's point j (none for triggers: never reported)
        bool swap;               // a is the manifold's second object
        ColliderRecord* a;
        ColliderRecord* b;
        const btPersistentManifold* manifold;
    };
    struct Pair {
        std::uint64_t aOrder;
        std::uint64_t bOrder;
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        // This scan's groups (into groups_), and its points once copied (into points_); none for a
        // pair carried over from an earlier step.
        std::uint32_t firstGroup;
        std::uint32_t groupCount;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
    };
    // One message to one receiver as the scan queues it: pointers that stay valid until the first
    // game callback of the step, and are turned into handles only when a list is going to run.
    struct Queued {
        Phase phase;
        bool sideB;          // the receiver is the pair's b side: flip normals and impulses
        std::uint32_t pair;  // into current_; NO_PAIR for an exit
        GameObject* receiver;
        ColliderRecord* self;
        ColliderRecord* other;
    };
    // The same message, ready to run.
    struct Delivery {
        Phase phase;
        bool sideB;
        std::int64_t receiverId;
        std::int64_t otherId;
        std::int64_t selfId;
        Ref<GameObject> receiver;
        Ref<Collider> self;
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
        Vector3 relativeVelocity;
        Vector3 impulse;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
    };
    static bool SameKey(const Pair& x, const Pair& y) { return x.aOrder == y.aOrder && x.bOrder == y.bOrder; }
    static bool KeyLess(const Pair& x, const Pair& y) {
        return x.aOrder != y.aOrder ? x.aOrder < y.aOrder : x.bOrder < y.bOrder;
    }
    void Emit(const Pair& pair, std::uint32_t index, Phase phase);
    void Queue(std::vector<Queued>& list, Phase phase, const Pair& pair, std::uint32_t index, bool sideB,
               GameObject& receiver, std::uint64_t& hearingScan, std::uint32_t& hearing);
    // Copies the points of this scan's pairs out of their manifolds.
    void CopyPoints();
    void Prepare(const std::vector<Queued>& queued, std::vector<Delivery>& list) const;

    std::vector<Point> points_;
    std::vector<Group> groups_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;  // touching after the last step, sorted by key
    std::vector<Pair> merged_;
    // Pairs whose sides were both asleep (or static) at the last scan, sorted by key. They touch
    // silently and are not compared step by step: while no side wakes they stay exactly as they
    // are, so a world at rest costs nothing per pair.
    std::vector<Pair> resting_;
    std::vector<Pair> nowResting_;  // this scan's pairs that came to rest, sorted by key
    bool restingStale_ = false;     // see SideMayHaveWoken
    // Numbers the scans, so a receiver's message mask is read once per scan (see Queue).
    std::uint64_t scan_ = 0;
    // Sort key of a delivery and its index: sorting these moves far less than the deliveries.
    struct Slot {
        std::int64_t receiverId;
        std::int64_t otherId;
        std::int64_t selfId;
        std::uint32_t index;
    };
    static void Sort(const std::vector<Delivery>& list, std::vector<Slot>& slots);
    // Returns whether any game callback ran.
    bool Run(const std::vector<Delivery>& list, const std::vector<Slot>& slots, bool trigger);

    std::vector<Queued> triggers_;
    std::vector<Queued> collisions_;
    // Queued messages whose receiver had a handler for the message at the time.
    std::size_t audibleTriggers_ = 0;
    std::size_t audibleCollisions_ = 0;
    std::vector<Delivery> triggerDeliveries_;
    std::vector<Delivery> collisionDeliveries_;
    std::vector<Slot> triggerSlots_;
    std::vector<Slot> collisionSlots_;
    std::vector<ContactPoint> contactScratch_;
};

}  // namespace engine
