#include "src/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/debug/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/physics/BulletConvert.h"
#include "src/physics/PhysicsRuntime.h"
#include "src/physics/ShapeFactory.h"
#include "src/scene/HierarchyRevision.h"

namespace engine {

namespace {

// The world whose step is running: the material callback (a Bullet global) reads its settings.
const BulletWorld* steppingWorld = nullptr;

// Per contact point: friction and bounciness of the two colliders, combined by the project rule
// (Bullet would multiply them). Bullet calls it for objects flagged CF_CUSTOM_MATERIAL_CALLBACK.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                      const btCollisionObjectWrapper* second, int, int secondIndex) {
    // Set only while Step is inside stepSimulation, so a contact added at another time keeps
    // Bullet's own values.
    if (steppingWorld == nullptr) return false;
    const btCollisionObject& firstObject = *first->getCollisionObject();
    const btCollisionObject& secondObject = *second->getCollisionObject();
    // A trigger's contacts are never solved: nothing reads their materials.
    if (!firstObject.hasContactResponse() || !secondObject.hasContactResponse()) return false;
    // The indices matter for compound bodies, where ColliderOf uses them to find which child was
    // touched.
    const ColliderRecord* a = BulletWorld::ColliderOf(firstObject, firstIndex);
    const ColliderRecord* b = BulletWorld::ColliderOf(secondObject, secondIndex);
    if (a == nullptr || b == nullptr) return false;
    const PhysicsSettings& settings = steppingWorld->Settings();
    point.m_combinedFriction = PhysicsSettings::Combine(settings.frictionCombine, a->friction, b->friction);
    point.m_combinedRestitution = PhysicsSettings::Combine(settings.bounceCombine, a->bounciness, b->bounciness);
    return false;
}

// Which pairs the broadphase keeps: the interaction matrix of solid colliders and triggers.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Bullet asks this once the bounds of two objects overlap, and a false answer means the pair
    // never reaches contact generation. A static trigger against a kinematic body is kept, but a
    // static solid against that same body is dropped because neither side is dynamic.
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        const auto* a =
            static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(first->m_clientObject)->getUserPointer());
        const auto* b =
            static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(second->m_clientObject)->getUserPointer());
        if (a == nullptr || b == nullptr) return false;
        if (a->body != nullptr && a->body == b->body) return false;  // parts of one body
        // A collider without a body counts as static.
        const BodyKind kindA = a->body != nullptr ? a->body->kind : BodyKind::Static;
        const BodyKind kindB = b->body != nullptr ? b->body->kind : BodyKind::Static;
        // Triggers need a body (dynamic or kinematic) on one side; collisions a dynamic one.
        if (a->trigger || b->trigger) return kindA != BodyKind::Static || kindB != BodyKind::Static;
        return kindA == BodyKind::Dynamic || kindB == BodyKind::Dynamic;
    }
};

ContactAddedCallback previousContactCallback = nullptr;

// Bullet's default pools, 4,096 contact manifolds and as many pair algorithms, take longer to lay
// out at every scene load than a level's contacts ever use: our worlds are a few bodies (the
// player and its ragdoll) on a course. Past its pool Bullet takes memory from the heap, so a
// larger world works the same, only with an allocation per extra manifold.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Pure translation by the centre of mass, multiplied on the right of a pose so that the offset is
// turned by that pose's rotation.
btTransform Offset(const Vector3& offset) {
    return btTransform(btQuaternion::getIdentity(), ToBullet(offset));
}

}  // namespace

BulletWorld::BulletWorld(const PhysicsSettings& settings)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(
          std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
    // Gravity, drag and forces run in our own pipeline before each solve (BeforeSolve).
    world_->setGravity(btVector3(0, 0, 0));
    // Only bodies that move need new bounds; static colliders moved by game code are refreshed
    // by Sync.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setInternalTickCallback(&BulletWorld::PreTick, this, true);
    previousContactCallback = gContactAddedCallback;
    gContactAddedCallback = &CombineMaterials;
    ApplySettings(settings);
}

BulletWorld::~BulletWorld() {
    // Constraints before bodies, bodies before shapes.
    joints_.Clear(*world_);
    for (auto& body : bodies_) {
        RemoveBodyFromWorld(*body);
        body->component->Backend().record = nullptr;
        body->component->Backend().world = nullptr;
    }
    for (auto& collider : colliders_) {
        RemoveObject(*collider);
        collider->component->Backend().record = nullptr;
        collider->component->Backend().world = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    gContactAddedCallback = previousContactCallback;
}

// Can be called again on a running world. Colliders take the new defaults at once in their
// records, which is where CombineMaterials reads them, while bodies wait for the next Sync to pass
// through ConfigureBody.
void BulletWorld::ApplySettings(const PhysicsSettings& settings) {
    settings_ = std::make_unique<PhysicsSettings>(settings);
    gravity_ = settings.gravity;
    btContactSolverInfo& info = world_->getSolverInfo();
    // At least one iteration is kept, so a setting of 0 or less still solves contacts.
    info.m_numIterations = std::max(1, settings.solverIterations);
    info.m_restitutionVelocityThreshold = std::max(0.0f, settings.bounceThreshold);
    for (auto& collider : colliders_) RefreshMaterial(*collider);
    for (auto& body : bodies_) body->relayout = true;  // sleep thresholds follow the project default
}

// --- registration ----------------------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& component) {
    if (component.Backend().record != nullptr) return;
    auto record = std::make_unique<BodyRecord>();
    record->component = &component;
    record->transform = &component.GetTransform();
    record->order = nextOrder_++;
    record->proxy.body = record.get();
    record->kind = component.IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    component.Backend().record = record.get();
    component.Backend().world = this;
    bodies_.push_back(std::move(record));
    attachmentsDirty_ = true;
}

void BulletWorld::RemoveBody(Rigidbody& component) {
    BodyRecord* record = component.Backend().record;
    if (record == nullptr) return;
    if (record->body) {
        component.Backend().velocity = FromBullet(record->body->getLinearVelocity());
        component.Backend().angularVelocity = FromBullet(record->body->getAngularVelocity());
    }
    RemoveBodyFromWorld(*record);
    // Its colliders go static (or join another body) at the next sync; their contacts end silently.
    for (ColliderRecord* member : record->members) {
        contacts_.Forget(*member);
        member->body = nullptr;
        member->childIndex = -1;
        staticsDirty_ = true;
        member->shapeDirty = true;
        member->proxy = {nullptr, member, member->trigger};
    }
    component.Backend().record = nullptr;
    component.Backend().world = nullptr;
    std::erase_if(bodies_, [record](const auto& owned) { return owned.get() == record; });
    attachmentsDirty_ = true;
}

void BulletWorld::AddCollider(Collider& component) {
    if (component.Backend().record != nullptr) return;
    auto record = std::make_unique<ColliderRecord>();
    record->component = &component;
    record->transform = &component.GetTransform();
    record->order = nextOrder_++;
    record->trigger = component.IsTrigger();
    record->proxy = {nullptr, record.get(), record->trigger};
    RefreshMaterial(*record);
    component.Backend().record = record.get();
    component.Backend().world = this;
    colliders_.push_back(std::move(record));
    attachmentsDirty_ = true;
    staticsDirty_ = true;
}

void BulletWorld::RemoveCollider(Collider& component) {
    ColliderRecord* record = component.Backend().record;
    if (record == nullptr) return;
    contacts_.Forget(*record);
    Detach(*record);
    RemoveObject(*record);
    component.Backend().record = nullptr;
    component.Backend().world = nullptr;
    std::erase_if(colliders_, [record](const auto& owned) { return owned.get() == record; });
    staticsDirty_ = true;
}

// A structural change takes the body out and builds it anew at the next Sync, while other changes
// only run the cheaper RelayoutBody, which itself falls back to a rebuild when the shapes no
// longer match.
void BulletWorld::BodyChanged(BodyRecord& body, bool structural) {
    if (structural)
        body.rebuild = true;
    else
        body.relayout = true;
}

// Rereads the trigger flag and material at once, but leaves the new shape to the next Sync. Until
// then the collider, or the whole body it belongs to, is absent from the world.
void BulletWorld::ColliderChanged(ColliderRecord& collider) {
    collider.trigger = collider.component->IsTrigger();
    collider.proxy.trigger = collider.trigger;
    collider.shapeDirty = true;
    RefreshMaterial(collider);
    if (collider.body != nullptr) {
        // The old shape is about to go: take the body out until it is rebuilt.
        RemoveBodyFromWorld(*collider.body);
        collider.body->rebuild = true;
    } else {
        RemoveObject(collider);
    }
}

// Needs no rebuild, because contacts take their values from the record.
void BulletWorld::MaterialChanged(ColliderRecord& collider) {
    RefreshMaterial(collider);
    // Only static colliders and triggers have an object of their own; a solid on a body shares
    // that body's object.
    if (collider.object) {
        collider.object->setFriction(collider.friction);
        collider.object->setRestitution(collider.bounciness);
    }
}

// Without a material the project defaults apply, which is why ApplySettings runs this again for
// each collider.
void BulletWorld::RefreshMaterial(ColliderRecord& collider) const {
    const PhysicMaterial* material = collider.component->Material();
    collider.friction = material != nullptr ? material->dynamicFriction : settings_->defaultFriction;
    collider.bounciness = material != nullptr ? material->bounciness : settings_->defaultBounciness;
}

// Turns a Bullet object and child index into the collider behind it. An object made from one
// collider names it directly, so the index is ignored there. A compound names only its body, and
// the index then selects from solids, which has the same order as the compound's children. An
// index outside that list gives null.
ColliderRecord* BulletWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    const auto* proxy = static_cast<const ProxyInfo*>(object.getUserPointer());
    if (proxy == nullptr) return nullptr;
    if (proxy->collider != nullptr) return proxy->collider;
    if (proxy->body != nullptr && childIndex >= 0 && childIndex < static_cast<int>(proxy->body->solids.size()))
        return proxy->body->solids[childIndex];
    return nullptr;
}

// --- attachment of colliders to bodies ---------------------------------------------------------

BodyRecord* BulletWorld::FindOwner(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent())
        for (const auto& component : t->Owner().Components())
            if (const auto* body = detail::CachedCast<Rigidbody>(component.get()))
                if (body->Backend().record != nullptr && body->Backend().world == this) return body->Backend().record;
    return nullptr;
}

void BulletWorld::ResolveAttachments() {
    attachmentsDirty_ = false;
    attachedAtRevision_ = detail::HierarchyRevision();
    for (auto& owned : colliders_) {
        ColliderRecord& collider = *owned;
        BodyRecord* owner = FindOwner(*collider.component);
        if (owner == collider.body) continue;
        Detach(collider);
        RemoveObject(collider);
        collider.body = owner;
        collider.shapeDirty = true;  // meshes build differently on a body
        contacts_.SideMayHaveWoken();
        staticsDirty_ = true;
        if (owner != nullptr) {
            auto at = std::upper_bound(owner->members.begin(), owner->members.end(), collider.order,
                                       [](std::uint64_t order, const ColliderRecord* m) { return order < m->order; });
            owner->members.insert(at, &collider);
            RemoveBodyFromWorld(*owner);
            owner->rebuild = true;
        }
    }
}

void BulletWorld::CheckAttachments() {
    for (const auto& collider : colliders_)
        if (FindOwner(*collider->component) != collider->body) return;  // the next sync of a mover finds it
    attachedAtRevision_ = detail::HierarchyRevision();
}

bool BulletWorld::OwnersSettled() const {
    return attachmentsDirty_ || attachedAtRevision_ == detail::HierarchyRevision();
}

// Removes the collider from its body's lists and leaves it as a static one without an owner. The
// world removal comes first because it walks body.triggers to release their objects, and this
// trigger would be missed once erased.
void BulletWorld::Detach(ColliderRecord& collider) {
    BodyRecord* body = collider.body;
    if (body == nullptr) return;
    RemoveBodyFromWorld(*body);  // its compound still points at this collider's shape
    std::erase(body->members, &collider);
    std::erase(body->solids, &collider);
    std::erase(body->triggers, &collider);
    body->hasTriggers = !body->triggers.empty();
    body->rebuild = true;
    collider.body = nullptr;
    collider.childIndex = -1;
    staticsDirty_ = true;
    // Drops the body from the proxy, so the filter and ColliderOf no longer link this collider to
    // it.
    collider.proxy = {nullptr, &collider, collider.trigger};
}

// --- sync ------------------------------------------------------------------------------------

void BulletWorld::Sync() {
    if (attachmentsDirty_)
        ResolveAttachments();
    else if (attachedAtRevision_ != detail::HierarchyRevision())
        CheckAttachments();
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        // The common case, a body nobody touched since the last step, stays out of SyncBody.
        const bool untouched = !body.rebuild && !body.relayout && !body.requests && body.membersOnBodyObject &&
                               body.transform->Version() == body.version;
        if (!untouched) SyncBody(body);
    }
    if (staticsDirty_) {
        staticsDirty_ = false;
        statics_.clear();
        for (auto& collider : colliders_)
            if (collider->body == nullptr) statics_.push_back(collider.get());
    }
    // SyncStatic may find a collider moved under a body: that takes effect at the next sync.
    for (ColliderRecord* collider : statics_)
        if (collider->shapeDirty || collider->transform->Version() != collider->version) SyncStatic(*collider);
    joints_.Build(*world_);
}

void BulletWorld::SyncBody(BodyRecord& body) {
    const Transform& transform = *body.transform;
    const std::uint64_t version = transform.Version();
    if (!body.rebuild) {
        // Scale changes move the transform too: only a moved body needs the scale compared.
        if (version != body.version && !(transform.LossyScale() == body.scale)) body.rebuild = true;
        // Colliders on the body's own object move only with it (checked above).
        for (ColliderRecord* member : body.members) {
            if (body.membersOnBodyObject) break;
            if (member->onBodyObject) continue;
            const Collider& collider = *member->component;
            if (collider.GetTransform().Version() - version == member->version) continue;
            body.relayout = true;
            if (!OwnersSettled() && FindOwner(collider) != &body) attachmentsDirty_ = true;  // re-parented elsewhere
            if (!(collider.GetTransform().LossyScale() == member->scale)) body.rebuild = true;
        }
    }
    if (body.rebuild) {
        RebuildBody(body);
    } else {
        if (body.relayout) RelayoutBody(body);
        if (version != body.version) Teleport(body);
    }
    if (!body.requests) return;
    const detail::BodyRuntime& runtime = body.component->Backend();
    if (runtime.hasMovePosition || runtime.hasMoveRotation) ApplyMoveRequests(body);
}

void BulletWorld::SyncStatic(ColliderRecord& collider) {
    const Transform& transform = collider.component->GetTransform();
    if (collider.shapeDirty) {
        BuildStatic(collider);
        return;
    }
    if (transform.Version() == collider.version) return;
    if (!(transform.LossyScale() == collider.scale)) {
        BuildStatic(collider);
        return;
    }
    collider.version = transform.Version();
    if (!OwnersSettled() && FindOwner(*collider.component) != nullptr) attachmentsDirty_ = true;  // moved under a body
    if (!collider.object) return;
    const btTransform pose = ToBullet(transform.Rotation(), transform.TransformPoint(collider.component->Center()));
    collider.object->setWorldTransform(pose);
    collider.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(collider.object.get());
}

// Replaces both shape and object. The old object is removed first because it points at the shape
// that ShapeFactory is about to replace.
void BulletWorld::BuildStatic(ColliderRecord& collider) {
    RemoveObject(collider);
    const Transform& transform = collider.component->GetTransform();
    collider.scale = transform.LossyScale();
    // The false argument asks for the shape of a collider without a body, where Layout passes
    // true.
    ShapeFactory::Build(*collider.component, collider.scale, false, collider);
    collider.shapeDirty = false;
    collider.version = transform.Version();
    collider.proxy = {nullptr, &collider, collider.trigger};
    // The dirty flag is already cleared, so a collider that yields no shape is not tried again
    // until it or its scale changes.
    if (!collider.shape) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    const btTransform pose = ToBullet(transform.Rotation(), transform.TransformPoint(collider.component->Center()));
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(collider.friction);
    object->setRestitution(collider.bounciness);
    // Points into the record, which must therefore stay at its address for as long as the object
    // exists.
    object->setUserPointer(&collider.proxy);
    world_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Static objects sleep, so pairs of two sleeping sides are not re-tested every step.
    object->forceActivationState(ISLAND_SLEEPING);
    collider.object = std::move(object);
    collider.objectInWorld = true;
}

// Can be called when there is no object or when it was already removed. The world must let go
// before reset frees the object.
void BulletWorld::RemoveObject(ColliderRecord& collider) {
    if (collider.object && collider.objectInWorld) world_->removeCollisionObject(collider.object.get());
    collider.objectInWorld = false;
    collider.object.reset();
}

// Takes out the body with its joints and trigger objects but keeps the btRigidBody, and with it
// the velocities, for RebuildBody. Joints go first, while the body they connect is still in the
// world.
void BulletWorld::RemoveBodyFromWorld(BodyRecord& body) {
    joints_.Detach(body, *world_);
    for (ColliderRecord* trigger : body.triggers) RemoveObject(*trigger);
    if (body.inWorld) world_->removeRigidBody(body.body.get());
    body.inWorld = false;
    // Parks the body on the record's empty shape, so it holds no pointer to a compound or collider
    // shape that is about to be freed.
    if (body.body) body.body->setCollisionShape(&body.empty);
    body.compound.reset();
}

// --- body layout -----------------------------------------------------------------------------

void BulletWorld::Layout(BodyRecord& body) {
    const Rigidbody& component = *body.component;
    const Transform& transform = component.GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion toLocal = Quaternion::Inverse(transform.Rotation());
    const std::uint64_t bodyVersion = transform.Version();

    body.solids.clear();
    body.triggers.clear();
    body.membersOnBodyObject = true;
    for (ColliderRecord* member : body.members) {
        const Transform& own = member->component->GetTransform();
        const Vector3 scale = own.LossyScale();
        if (member->shapeDirty || !(scale == member->scale)) {
            ShapeFactory::Build(*member->component, scale, true, *member);
            member->scale = scale;
            member->shapeDirty = false;
        }
        const Vector3 center = own.TransformPoint(member->component->Center());
        member->inObject = ToBullet(toLocal * own.Rotation(), toLocal * (center - origin));
        member->version = own.Version() - bodyVersion;
        member->onBodyObject = &own == &transform;
        body.membersOnBodyObject = body.membersOnBodyObject && member->onBodyObject;
        member->proxy = {&body, member, member->trigger};
        if (!member->shape) continue;
        (member->trigger ? body.triggers : body.solids).push_back(member);
    }
    body.hasTriggers = !body.triggers.empty();

    // Centre of mass: colliders weighted by volume (uniform density).
    float totalVolume = 0.0f;
    for (const ColliderRecord* solid : body.solids) totalVolume += solid->volume;
    Vector3 com = Vector3::Zero();
    if (!component.IsCenterOfMassAutomatic()) {
        com = component.CenterOfMass();
    } else if (!body.solids.empty()) {
        for (const ColliderRecord* solid : body.solids) {
            const float weight = totalVolume > 0.0f ? solid->volume / totalVolume : 1.0f / body.solids.size();
            com += FromBullet(solid->inObject.getOrigin()) * weight;
        }
    }
    body.com = com;
    for (ColliderRecord* member : body.members)
        member->inBody = btTransform(member->inObject.getBasis(), member->inObject.getOrigin() - ToBullet(com));

    // Inertia about the centre of mass, in the object's axes: each child's own (rotated) plus the
    // parallel-axis term; only the diagonal is kept, which is exact for axis-aligned children.
    if (!component.IsInertiaTensorAutomatic()) {
        body.inertia = component.InertiaTensor();
    } else if (body.solids.empty() || totalVolume <= 0.0f) {
        body.inertia = Vector3::One() * (component.Mass() / 6.0f);  // a 1 m cube
    } else {
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ColliderRecord* solid : body.solids) {
            const float mass = component.Mass() * solid->volume / totalVolume;
            btVector3 local(0, 0, 0);
            solid->shape->calculateLocalInertia(mass, local);
            const btMatrix3x3& r = solid->inBody.getBasis();
            btMatrix3x3 rotated = r.scaled(local) * r.transpose();
            const btVector3 d = solid->inBody.getOrigin();
            const btScalar d2 = d.length2();
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) rotated[i][j] += mass * ((i == j ? d2 : 0) - d[i] * d[j]);
            for (int i = 0; i < 3; ++i) sum[i] += rotated[i];
        }
        body.inertia = {sum[0][0], sum[1][1], sum[2][2]};
    }
}

// Tells whether a single solid can stand in for the body without a compound, which needs its pose
// in the body frame to be the identity within tolerance. The absolute value of w is taken because
// q and -q are the same rotation.
bool BulletWorld::HasCoincidentFrame(const BodyRecord& body) {
    if (body.solids.size() != 1) return false;
    const btTransform& pose = body.solids.front()->inBody;
    const btQuaternion rotation = pose.getRotation();
    return pose.getOrigin().length2() < 1e-12f && std::abs(std::abs(rotation.w()) - 1.0f) < 1e-6f;
}

void BulletWorld::RebuildBody(BodyRecord& body) {
    BodyWoken();  // re-added awake
    RemoveBodyFromWorld(body);
    Rigidbody& component = *body.component;
    body.kind = component.IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    Layout(body);

    btCollisionShape* shape = &body.empty;
    body.proxy = {&body, nullptr, false};
    if (HasCoincidentFrame(body)) {
        // One collider centred on the centre of mass: its shape serves directly.
        shape = body.solids.front()->shape.get();
        body.solids.front()->childIndex = 0;
        body.proxy.collider = body.solids.front();
    } else if (!body.solids.empty()) {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            body.compound->addChildShape(body.solids[i]->inBody, body.solids[i]->shape.get());
            body.solids[i]->childIndex = static_cast<int>(i);
        }
        shape = body.compound.get();
    }
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(component.Mass(), nullptr, shape, ToBullet(body.inertia));
        body.body = std::make_unique<btRigidBody>(info);
        body.rigid = body.body.get();
        body.body->setLinearVelocity(ToBullet(component.Backend().velocity));
        body.body->setAngularVelocity(ToBullet(component.Backend().angularVelocity));
    } else {
        body.body->setCollisionShape(shape);
    }
    ConfigureBody(body);
    const btTransform pose = BodyPoseFromObject(body);
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    world_->addRigidBody(body.body.get());
    if (body.kind == BodyKind::Kinematic) {
        // A sleeping kinematic body would stop waking what it touches.
        body.body->forceActivationState(DISABLE_DEACTIVATION);
        body.body->setLinearVelocity(btVector3(0, 0, 0));
        body.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.body->forceActivationState(ACTIVE_TAG);
        body.body->setDeactivationTime(0);
    }
    body.inWorld = true;
    for (ColliderRecord* trigger : body.triggers) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(trigger->shape.get());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserPointer(&trigger->proxy);
        const btTransform triggerPose = pose * trigger->inBody;
        object->setWorldTransform(triggerPose);
        object->setInterpolationWorldTransform(triggerPose);
        world_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        object->forceActivationState(ACTIVE_TAG);
        trigger->object = std::move(object);
        trigger->objectInWorld = true;
    }
    const Transform& transform = component.GetTransform();
    body.version = transform.Version();
    body.scale = transform.LossyScale();
    body.rebuild = false;
    body.relayout = false;
}

// Updates poses, mass and settings while the body stays in the world. It returns to RebuildBody
// when a shape must be replaced, when the solids differ, or when the body changes between a single
// shape and a compound.
void BulletWorld::RelayoutBody(BodyRecord& body) {
    BodyWoken();  // its triggers are posed anew
    for (ColliderRecord* member : body.members)
        if (member->shapeDirty || !(member->component->GetTransform().LossyScale() == member->scale)) {
            RebuildBody(body);  // a shape must be replaced: not while the body is in the world
            return;
        }
    // The old layout is captured before Layout overwrites the lists and the centre of mass in
    // place.
    const bool wasSingle = body.compound == nullptr && body.proxy.collider != nullptr;
    const std::size_t children = body.compound ? static_cast<std::size_t>(body.compound->getNumChildShapes()) : 0;
    const Vector3 oldCom = body.com;
    const std::vector<ColliderRecord*> oldSolids = body.solids;
    Layout(body);
    const bool sameChildren = body.solids == oldSolids;
    if (!sameChildren || wasSingle != HasCoincidentFrame(body) || (body.compound && children != body.solids.size())) {
        RebuildBody(body);
        return;
    }
    if (body.compound) {
        // The false argument postpones the bounds, which are then computed once for all children
        // below.
        for (std::size_t i = 0; i < body.solids.size(); ++i)
            body.compound->updateChildTransform(static_cast<int>(i), body.solids[i]->inBody, false);
        body.compound->recalculateLocalAabb();
    }
    ConfigureBody(body);
    if (!(oldCom == body.com)) {
        // Keep the object where it is: the body frame moves with the centre of mass, and joints
        // anchored in that frame are rebuilt.
        joints_.Detach(body, *world_);
        const btTransform pose = BodyPoseFromObject(body);
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
    }
    if (body.inWorld) world_->updateSingleAabb(body.body.get());
    body.relayout = false;
}

void BulletWorld::ConfigureBody(BodyRecord& body) {
    const Rigidbody& component = *body.component;
    btRigidBody& rigid = *body.body;
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.kind == BodyKind::Kinematic) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0, btVector3(0, 0, 0));
    } else {
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(component.Mass(), ToBullet(body.inertia));
        const int frozen = component.Constraints();
        rigid.setLinearFactor(btVector3(frozen & FREEZE_POSITION_X ? 0 : 1, frozen & FREEZE_POSITION_Y ? 0 : 1,
                                        frozen & FREEZE_POSITION_Z ? 0 : 1));
        // Rotation locks are about the body's own axes: remove those axes from its local inverse
        // inertia, so no torque or contact turns it about them.
        btVector3 inverseInertia = rigid.getInvInertiaDiagLocal();
        if (frozen & FREEZE_ROTATION_X) inverseInertia.setX(0);
        if (frozen & FREEZE_ROTATION_Y) inverseInertia.setY(0);
        if (frozen & FREEZE_ROTATION_Z) inverseInertia.setZ(0);
        rigid.setInvInertiaDiagLocal(inverseInertia);
    }
    rigid.updateInertiaTensor();
    // No world gravity and no gyroscopic term: our pipeline owns velocity changes before the solve.
    rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
    rigid.setDamping(0, 0);
    const float energy = std::max(0.0f, component.SleepThreshold());
    const float meanInertia = (body.inertia.x + body.inertia.y + body.inertia.z) / 3.0f;
    const float angular = meanInertia > 0.0f ? std::sqrt(2.0f * energy * component.Mass() / meanInertia) : 0.0f;
    rigid.setSleepingThresholds(std::sqrt(2.0f * energy), angular);
    rigid.setFriction(settings_->defaultFriction);
    rigid.setRestitution(settings_->defaultBounciness);
    rigid.setUserPointer(&body.proxy);
}

// Undoes BodyPoseFromObject: converts the pose of the centre of mass into the pose of the scene
// object.
btTransform BulletWorld::ObjectPose(const BodyRecord& body) {
    // The offset is usually none, and the product would then be the body's pose exactly.
    if (body.com == Vector3::Zero()) return body.body->getWorldTransform();
    return body.body->getWorldTransform() * Offset(-body.com);
}

// Bullet's pose sits at the centre of mass. An unrotated object at (5,0,0) with its centre at
// (0,1,0) puts the body at (5,1,0), and a rotated object turns that offset with it.
btTransform BulletWorld::BodyPoseFromObject(const BodyRecord& body) {
    const Transform& transform = body.component->GetTransform();
    return ToBullet(transform.Rotation(), transform.Position()) * Offset(body.com);
}

// Moves the body to where game code put its transform and keeps its velocities. A body outside the
// world is left alone, since RebuildBody poses it from the transform anyway.
void BulletWorld::Teleport(BodyRecord& body) {
    if (!body.inWorld) return;
    const btTransform pose = BodyPoseFromObject(body);
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);  // no velocity derived from a jump
    body.body->activate(true);
    BodyWoken();
    world_->updateSingleAabb(body.body.get());
    // Comes after activate, because triggers copy the body's activation state as well as its pose.
    PoseTriggers(body);
    body.version = body.component->GetTransform().Version();
}

void BulletWorld::ApplyMoveRequests(BodyRecord& body) {
    detail::BodyRuntime& runtime = body.component->Backend();
    if (!body.inWorld || (!runtime.hasMovePosition && !runtime.hasMoveRotation)) return;
    btTransform target = ObjectPose(body);
    if (runtime.hasMovePosition) target.setOrigin(ToBullet(runtime.movePosition));
    if (runtime.hasMoveRotation) target.setRotation(ToBullet(runtime.moveRotation.Normalized()));
    runtime.hasMovePosition = runtime.hasMoveRotation = false;
    const btTransform pose = target * Offset(body.com);
    body.body->setWorldTransform(pose);
    if (body.kind == BodyKind::Kinematic) {
        // The interpolation transform keeps the old pose: the step derives the velocity that
        // carries the body there, and pushes what is in the way.
        body.movedThisStep = true;
    } else {
        body.body->setInterpolationWorldTransform(pose);
    }
    body.body->activate(true);
    BodyWoken();
}

// Moves the trigger objects to the body's current pose and lets them sleep and wake with it.
// Bounds are not refreshed here; a caller that needs them at once must do so itself.
void BulletWorld::PoseTriggers(BodyRecord& body) {
    const btTransform& pose = body.body->getWorldTransform();
    const bool awake = body.body->isActive();
    for (ColliderRecord* trigger : body.triggers) {
        if (!trigger->object) continue;
        trigger->object->setWorldTransform(pose * trigger->inBody);
        const int wanted = awake ? ACTIVE_TAG : ISLAND_SLEEPING;
        if (trigger->object->getActivationState() != wanted) trigger->object->forceActivationState(wanted);
    }
}

// --- stepping --------------------------------------------------------------------------------

void BulletWorld::Step(float dt) {
    // Brings Bullet up to date with the scene before time advances. The calls after the solve are
    // ordered too: WriteBack sets anySimulated_ and reports woken bodies, and Scan depends on
    // both.
    Sync();
    lastDt_ = dt;
    steppingWorld = this;
    // maxSubSteps = 0: exactly one internal step of dt; the frame loop keeps the only accumulator.
    world_->stepSimulation(dt, 0, dt);
    steppingWorld = nullptr;
    ++steps_;
    WriteBack();
    contacts_.Scan(*dispatcher_, settings_->defaultContactOffset, anySimulated_);
    joints_.CheckBreaks(*world_);
    // Game code runs from here on and may add, remove or destroy anything.
    contacts_.Deliver();
    joints_.DeliverBreaks();
}

// Static because Bullet takes a plain function pointer; the world is recovered from the user info
// set in the constructor.
void BulletWorld::PreTick(btDynamicsWorld* world, btScalar dt) {
    static_cast<BulletWorld*>(world->getWorldUserInfo())->BeforeSolve(dt);
}

void BulletWorld::BeforeSolve(float dt) {
    // A world at rest: every body asleep, forces cleared, triggers posed, and nothing changed since.
    if (quiet_ && quietChecked_) {
        joints_.BeforeSolve(dt);
        return;
    }
    quietChecked_ = quiet_;
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        if (!body.inWorld) continue;
        if (body.kind == BodyKind::Kinematic) {
            body.preSolveVelocity = body.rigid->getLinearVelocity();  // derived from its move
            body.awakeThisStep = false;
            if (body.requests) body.component->Backend().ClearAccumulated();
        } else if (!body.rigid->isActive()) {
            body.preSolveVelocity.setZero();
            body.awakeThisStep = false;
            if (body.requests) body.component->Backend().ClearAccumulated();
        } else {
            body.awakeThisStep = true;
            ApplyVelocityPipeline(body, dt);
        }
        // Move requests were applied by the sync before this step, forces are used up now.
        body.requests = false;
        if (body.hasTriggers) PoseTriggers(body);
    }
    joints_.BeforeSolve(dt);
}

void BulletWorld::ApplyVelocityPipeline(BodyRecord& body, float dt) {
    const Rigidbody& component = *body.component;
    detail::BodyRuntime& runtime = body.component->Backend();
    btRigidBody& rigid = *body.body;
    btVector3 v = rigid.getLinearVelocity();
    btVector3 w = rigid.getAngularVelocity();
    const float inverseMass = 1.0f / component.Mass();

    if (component.UseGravity()) v += ToBullet(gravity_) * dt;
    v += ToBullet(runtime.force) * (dt * inverseMass) + ToBullet(runtime.impulse) * inverseMass +
         ToBullet(runtime.acceleration) * dt + ToBullet(runtime.velocityChange);
    w += rigid.getInvInertiaTensorWorld() * (ToBullet(runtime.torque) * dt + ToBullet(runtime.angularImpulse)) +
         ToBullet(runtime.angularAcceleration) * dt + ToBullet(runtime.angularVelocityChange);
    runtime.ClearAccumulated();

    v *= std::max(0.0f, 1.0f - component.Drag() * dt);
    w *= std::max(0.0f, 1.0f - component.AngularDrag() * dt);
    const float maxAngular = component.MaxAngularVelocity();
    if (w.length2() > maxAngular * maxAngular) w *= maxAngular / w.length();

    const int frozen = component.Constraints();
    if (frozen & FREEZE_POSITION_X) v.setX(0);
    if (frozen & FREEZE_POSITION_Y) v.setY(0);
    if (frozen & FREEZE_POSITION_Z) v.setZ(0);
    if (frozen & FREEZE_ROTATION) {
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * w;
        if (frozen & FREEZE_ROTATION_X) local.setX(0);
        if (frozen & FREEZE_ROTATION_Y) local.setY(0);
        if (frozen & FREEZE_ROTATION_Z) local.setZ(0);
        w = basis * local;
    }
    rigid.setLinearVelocity(v);
    rigid.setAngularVelocity(w);
    body.preSolveVelocity = v;
}

// Copies the simulated poses to the scene and gathers the wake state that the contact scan and the
// next BeforeSolve depend on.
void BulletWorld::WriteBack() {
    anySimulated_ = false;
    if (world_->LastStepRested()) {
        // Nothing moved and every body was and is asleep.
        if (anyAwakeAtScan_)
            for (auto& owned : bodies_) owned->awakeAtScan = false;
        anyAwakeAtScan_ = false;
        quiet_ = true;
        return;
    }
    bool anyAwake = false;
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        if (!body.inWorld) {
            body.awakeAtScan = false;
            continue;
        }
        // The contact scan that follows must know whether a resting pair may have woken, and
        // whether any manifold can have been refreshed at all. Static colliders never simulate;
        // a body's triggers follow its state of before the step.
        const bool awake = body.rigid->isActive();
        if (awake && !body.awakeAtScan) contacts_.SideMayHaveWoken();
        body.awakeAtScan = awake;
        anyAwake = anyAwake || awake;
        anySimulated_ =
            anySimulated_ || awake || (body.hasTriggers && body.awakeThisStep) || body.kind == BodyKind::Kinematic;
        // Dynamic bodies are judged by their state before the solve, so one that fell asleep in
        // this step still gets its final pose written.
        const bool moved = body.kind == BodyKind::Dynamic ? body.awakeThisStep : body.movedThisStep;
        if (!moved) continue;
        body.movedThisStep = false;
        const btTransform pose = ObjectPose(body);
        Transform& transform = body.component->GetTransform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        // Writing the transform changes its version, and without recording it the next Sync would
        // take the result for a move by game code and teleport the body.
        body.version = transform.Version();
        // Bodies that fell asleep in this step are skipped by Bullet's bounds update from now on.
        if (!awake) world_->updateSingleAabb(body.body.get());
    }
    anyAwakeAtScan_ = anyAwake;
    // Bodies may have moved or fallen asleep: the next step's per-body work runs once more.
    quiet_ = !anyAwake;
    // Makes the next BeforeSolve do its full pass even when all the bodies are asleep by now.
    quietChecked_ = false;
}

// Brings the broadphase bounds of awake bodies to their current poses, for queries made between
// steps. Sleeping bodies are skipped because WriteBack refreshed their bounds as they fell asleep.
void BulletWorld::RefreshBoundsForQueries() {
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        if (!body.inWorld || !body.body->isActive()) continue;
        world_->updateSingleAabb(body.body.get());
        if (body.triggers.empty()) continue;
        // Triggers must be moved before their bounds are computed, since BeforeSolve last posed
        // them ahead of the solve.
        PoseTriggers(body);
        for (ColliderRecord* trigger : body.triggers)
            if (trigger->objectInWorld) world_->updateSingleAabb(trigger->object.get());
    }
}

}  // namespace engine
