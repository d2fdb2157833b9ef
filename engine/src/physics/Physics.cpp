#include "engine/physics/Physics.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>              // boxes met by rays, solved exactly
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>  // ray cast flags
#include "engine/physics/Collider.h"
#include "src/physics/PhysicsWorld.h"

#include "src/physics/BulletConvert.h"
#include "src/physics/BulletWorld.h"

namespace engine {

namespace {

constexpr float MAX_RAY_LENGTH = 1e5f;  // metres; "infinite" rays stop here

// The running engine's world, brought up to date for a query; nullptr without an engine.
BulletWorld* QueryWorld() {
    // Tested before PhysicsWorld::Current(), which goes through the current engine and creates the
    // physics world on first use.
    if (Engine::TryCurrent() == nullptr) return nullptr;
    BulletWorld& world = PhysicsWorld::Current().Internal();
    world.Sync();
    world.RefreshBoundsForQueries();
    return &world;
}

// An explicit choice by the caller overrides the world's queriesHitTriggers setting.
bool HitsTriggers(const BulletWorld& world, QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) return world.Settings().queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// Objects without a ProxyInfo are skipped, as they lead to no collider.
bool Accepts(const btBroadphaseProxy* proxy, bool triggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
    return info != nullptr && (triggers || !info->trigger);
}

// The closest hit, remembering which compound child it was.
struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), triggers(triggers) {
        // The default sub-simplex cast misses convex surfaces by up to 1e-4 of the ray length.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Replaces Bullet's collision group and mask test, so those filters play no part in queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Compound children report their index as the "triangle" of the local shape info.
        childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        // The base returns the new closest fraction, which shortens the rest of the search. Later
        // calls are therefore for nearer hits, and childIndex ends up matching the closest one.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    bool triggers;
    int childIndex = -1;
};

// Where the segment from `from` to `to` enters the box of half extents `half` posed by `pose`:
// its fraction along the segment and the world normal of the face it enters by. False when it
// misses the box or starts inside it (as Bullet's convex cast, which finds no surface from within).
bool RayIntoBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal) {
    const btTransform toLocal = pose.inverse();
    const btVector3 origin = toLocal(from);
    const btVector3 span = toLocal(to) - origin;
    double enter = 0.0;
    double exit = 1.0;
    int face = -1;  // the axis whose face the segment enters by; none while it starts inside
    for (int axis = 0; axis < 3; ++axis) {
        const double start = origin[axis];
        const double along = span[axis];
        const double extent = half[axis];
        if (along == 0.0) {
            if (start < -extent || start > extent) return false;
            continue;
        }
        double near = (-extent - start) / along;
        double far = (extent - start) / along;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    if (face < 0) return false;
    btVector3 local(0, 0, 0);
    local[face] = span[face] > 0 ? btScalar(-1) : btScalar(1);
    fraction = static_cast<btScalar>(enter);
    normal = pose.getBasis() * local;
    return true;
}

// Bullet's own walk of the broadphase along a ray, with the exact answer for the common case of a
// static box (the ground and the walls of a level) in place of Bullet's iterative convex cast,
// which costs most of a ray's time and stops up to a millimetre short of the surface. Every other
// shape goes to Bullet's narrow phase as before, in the same order.
class RayWalk final : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        // As Bullet sets them up for its own ray walk: the inverse direction for the bounds' slab
        // tests, and the length of the ray.
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1U : 0U;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btScalar fraction = 0;
            btVector3 normal;
            if (RayIntoBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), from_, to_, fraction,
                           normal) &&
                fraction < result_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                result_.addSingleResult(hit, true);
            }
            return true;
        }
        btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, shape, object->getWorldTransform(), result_);
        return true;
    }

private:
    btVector3 from_;
    btVector3 to_;
    btTransform fromPose_;
    btTransform toPose_;
    btCollisionWorld::RayResultCallback& result_;
};

// Gathers a collider once per contact point, so found can hold repeats; Overlap removes them.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& probe, bool triggers) : probe(&probe), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, triggers); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // Bullet may pass the probe as either object of the pair, so the other side and its index
        // are picked by comparison.
        const bool firstIsProbe = first->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? second : first;
        if (ColliderRecord* collider =
                BulletWorld::ColliderOf(*other->getCollisionObject(), firstIsProbe ? secondIndex : firstIndex))
            if (triggers || !collider->trigger) found.push_back(collider);
        return 0;
    }
    const btCollisionObject* probe;
    bool triggers;
    std::vector<ColliderRecord*> found;
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, QueryTriggerInteraction triggers) {
    BulletWorld* world = QueryWorld();
    if (world == nullptr) return {};
    // The probe lives only for this call and is never added to the world.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector(probe, HitsTriggers(*world, triggers));
    world->Dynamics().contactTest(&probe, collector);
    std::sort(collector.found.begin(), collector.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
    // unique drops only neighbouring repeats, so it depends on the sort above: orders 5, 2, 5
    // become 2, 5, 5 and then 2, 5. The sort also makes the result independent of the order in
    // which Bullet reports contacts.
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    std::vector<Collider*> result;
    result.reserve(collector.found.size());
    for (const ColliderRecord* collider : collector.found) result.push_back(collider->component);
    return result;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      QueryTriggerInteraction triggers) {
    const float length = direction.Magnitude();
    if (length < 1e-6f || !(maxDistance > 0.0f)) return false;
    BulletWorld* world = QueryWorld();
    if (world == nullptr) return false;
    const float distance = std::min(maxDistance, MAX_RAY_LENGTH);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * (distance / length));
    ClosestHit callback(from, to, HitsTriggers(*world, triggers));
    RayWalk walk(from, to, callback);
    world->Dynamics().getBroadphase()->rayTest(from, to, walk);
    if (!callback.hasHit()) return false;
    ColliderRecord* collider = BulletWorld::ColliderOf(*callback.m_collisionObject, callback.childIndex);
    if (collider == nullptr) return false;
    hit.collider = collider->component;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld).Normalized();
    hit.distance = callback.m_closestHitFraction * distance;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, QueryTriggerInteraction triggers) {
    // A zero or negative radius becomes a tiny sphere, so the query acts as a point test.
    btSphereShape shape(std::max(radius, 1e-4f));
    return Overlap(shape, btTransform(btQuaternion::getIdentity(), ToBullet(center)), triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           QueryTriggerInteraction triggers) {
    const Vector3 half = Vector3::Max(halfExtents, Vector3::One() * 1e-4f);
    btBoxShape shape(ToBullet(half));
    // The margin must stay well below the smallest half extent, or nothing is left of the box's
    // inner core. A half extent of 0.1 gives 0.02; from 0.2 upwards the cap of 0.04 applies.
    shape.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return Overlap(shape, ToBullet(orientation.Normalized(), center), triggers);
}

Vector3 Physics::Gravity() {
    if (Engine::TryCurrent() == nullptr) return PhysicsSettings{}.gravity;
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    if (Engine::TryCurrent() != nullptr) PhysicsWorld::Current().SetGravity(gravity);
}

}  // namespace engine
