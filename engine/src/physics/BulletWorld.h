#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSettings.h"
#include "src/physics/ContactReporter.h"
#include "src/physics/DynamicsWorld.h"
#include "src/physics/JointSet.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class HingeJoint;
struct BodyRecord;
struct ColliderRecord;

enum class BodyKind : std::uint8_t { Static, Dynamic, Kinematic };

// What the user pointer of every Bullet collision object we create points at.
struct ProxyInfo {
    BodyRecord* body = nullptr;          // the owning body; nullptr for a static collider
    ColliderRecord* collider = nullptr;  // the collider when the object holds exactly one
    bool trigger = false;
};

// A collider while it is in the world.
struct ColliderRecord {
    Collider* component = nullptr;
    const Transform* transform = nullptr;  // the component's own transform (fixed for its life)
    std::uint64_t order = 0;               // registration sequence: the stable identity used for pairs and sorting
    BodyRecord* body = nullptr;            // nullptr: static
    bool trigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The shape, built for `scale` (the object's lossy scale); volume in m^3 after scale.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;  // triangle meshes: the index arrays below
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    float volume = 0.0f;
    bool shapeDirty = true;

    // Static colliders and triggers are collision objects of their own.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    ProxyInfo proxy;

    // Attached colliders: pose in the body object's frame (rotation and metres, no scale), and in
    // the body's centre-of-mass frame; index among the body's solid children.
    btTransform inObject = btTransform::getIdentity();
    btTransform inBody = btTransform::getIdentity();
    int childIndex = -1;
    bool onBodyObject = false;  // attached, on the body's own object: it cannot move relative to it
    // Static: the transform's version when last synced. Attached: the version relative to the
    // body's transform (changes only when something between the body and the collider moves).
    std::uint64_t version = 0;
    // The messages the collider's own object has handlers for, as of contact scan `hearingScan`.
    std::uint64_t hearingScan = 0;
    std::uint32_t hearing = 0;
};

// A rigid body while it is in the world.
struct BodyRecord {
    // Read by every per-step pass, sleeping bodies included: kept together at the front.
    btVector3 preSolveVelocity{0, 0, 0};  // linear velocity entering the contact solve
    btRigidBody* rigid = nullptr;         // body.get(), once built
    Transform* transform = nullptr;       // the component's own transform (fixed for its life)
    std::uint64_t version = 0;            // the transform's version after our last write
    BodyKind kind = BodyKind::Dynamic;
    bool inWorld = false;
    bool rebuild = true;    // colliders, kind or scale changed: rebuild and re-add
    bool relayout = false;  // child poses or mass changed: update in place
    bool awakeThisStep = false;
    bool awakeAtScan = false;    // simulated when contacts were last scanned
    bool movedThisStep = false;  // kinematic: a move request was applied this step
    // Game code may have left forces or move requests in the component since the last step.
    bool requests = true;
    bool membersOnBodyObject = false;  // every attached collider sits on the body's own object
    bool hasTriggers = false;          // !triggers.empty()

    Rigidbody* component = nullptr;
    std::uint64_t order = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> members;   // every attached collider, in registration order
    std::vector<ColliderRecord*> solids;    // compound child order
    std::vector<ColliderRecord*> triggers;  // own collision objects, posed from the body each step
    ProxyInfo proxy;
    Vector3 com;  // centre of mass in the object's rotated frame (metres)
    Vector3 inertia{1.0f, 1.0f, 1.0f};
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<JointRecord*> joints;  // joints that use this body, either end
    btEmptyShape empty;                // the shape of a body without solid colliders
    // The messages the body's object has handlers for, as of contact scan `hearingScan`.
    std::uint64_t hearingScan = 0;
    std::uint32_t hearing = 0;
};

// The Bullet side of a PhysicsWorld: the dynamics world, the records of every live body, collider
// and joint, the per-step velocity pipeline, and the contact reporting.
class BulletWorld {
public:
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // --- registration (components call these from OnEnable/OnDisable/OnDestroyRequested/destructors)
    void AddBody(Rigidbody& component);
    void RemoveBody(Rigidbody& component);  // silently drops the colliders' contacts
    void AddCollider(Collider& component);
    void RemoveCollider(Collider& component);  // silently drops its contacts
    void AddJoint(HingeJoint& component) { joints_.Add(component, *this); }
    void RemoveJoint(HingeJoint& component) { joints_.Remove(component, *this); }
    void BodyChanged(BodyRecord& body, bool structural);
    void ColliderChanged(ColliderRecord& collider);
    void MaterialChanged(ColliderRecord& collider);
    void JointChanged(JointRecord& joint) { joints_.Invalidate(joint, *world_); }

    // Brings in everything game code changed since the last step: new, removed and moved bodies
    // and colliders, joints to (re)build.
    void Sync();
    // One step of `dt` seconds, then write-back and message delivery.
    void Step(float dt);

    [[nodiscard]] btDiscreteDynamicsWorld& Dynamics() { return *world_; }
    [[nodiscard]] const PhysicsSettings& Settings() const { return *settings_; }
    void ApplySettings(const PhysicsSettings& settings);
    [[nodiscard]] Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    [[nodiscard]] std::int64_t StepCount() const { return steps_; }
    // Something may have woken a body (or moved one, or changed a body's layout) since the last
    // step: the next step looks at every body again.
    void BodyWoken() { quiet_ = quietChecked_ = false; }
    [[nodiscard]] float LastStep() const { return lastDt_; }

    // The collider a Bullet collision object stands for, given a child index (compound bodies).
    [[nodiscard]] static ColliderRecord* ColliderOf(const btCollisionObject& object, int childIndex);
    // Fresh bounds (and trigger poses) for awake bodies, which the last step moved.
    void RefreshBoundsForQueries();

    // Object-frame pose of a body from its centre-of-mass frame, and back.
    [[nodiscard]] static btTransform ObjectPose(const BodyRecord& body);
    [[nodiscard]] static btTransform BodyPoseFromObject(const BodyRecord& body);

private:
    static void PreTick(btDynamicsWorld* world, btScalar dt);
    void BeforeSolve(float dt);
    void ApplyVelocityPipeline(BodyRecord& body, float dt);
    void WriteBack();

    void ResolveAttachments();
    // After a change of the hierarchy: whether every collider still has the owner it is attached
    // to; if so the owners are settled again at the new revision.
    void CheckAttachments();
    // Every collider's record names its owner, or a resolution is due anyway: asking FindOwner
    // again could change nothing.
    [[nodiscard]] bool OwnersSettled() const;
    [[nodiscard]] BodyRecord* FindOwner(const Collider& collider) const;
    void Detach(ColliderRecord& collider);
    void SyncBody(BodyRecord& body);
    void SyncStatic(ColliderRecord& collider);
    void BuildStatic(ColliderRecord& collider);
    void RebuildBody(BodyRecord& body);
    void RelayoutBody(BodyRecord& body);
    // Child poses, centre of mass and inertia from the current transforms; builds stale shapes.
    void Layout(BodyRecord& body);
    void ConfigureBody(BodyRecord& body);
    void ApplyMoveRequests(BodyRecord& body);
    void Teleport(BodyRecord& body);
    void PoseTriggers(BodyRecord& body);
    void RemoveBodyFromWorld(BodyRecord& body);
    void RemoveObject(ColliderRecord& collider);
    void RefreshMaterial(ColliderRecord& collider) const;
    [[nodiscard]] static bool HasCoincidentFrame(const BodyRecord& body);

    std::unique_ptr<PhysicsSettings> settings_;
    Vector3 gravity_;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    // Registration order; iteration order of every per-step loop.
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    JointSet joints_;
    ContactReporter contacts_;
    std::uint64_t nextOrder_ = 1;
    bool attachmentsDirty_ = false;
    // The hierarchy revision (detail::HierarchyRevision) at which every collider's body was last
    // known to be the one FindOwner gives; bodies and colliders that come or go set
    // attachmentsDirty_ instead.
    std::uint64_t attachedAtRevision_ = ~std::uint64_t{0};
    bool anySimulated_ = true;  // some collision object was active after the last step
    // Every body was asleep after the last step and none has woken, moved or changed since: the
    // per-body work before a step would change nothing once it has run in that state
    // (quietChecked_), and is skipped from then on.
    bool quiet_ = false;
    bool quietChecked_ = false;
    bool anyAwakeAtScan_ = true;  // some body's awakeAtScan is set
    // Colliders without a body, in registration order; rebuilt when attachments change.
    std::vector<ColliderRecord*> statics_;
    bool staticsDirty_ = true;
    std::int64_t steps_ = 0;
    float lastDt_ = 0.02f;
};

}  // namespace engine
