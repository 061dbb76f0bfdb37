#pragma once
// The physics world's internal state, shared by the module's sources (not part of the API).
//
// Every enabled collider has a ColliderRecord, every enabled rigid body a BodyRecord. Records
// are bound lazily: events (enable, disable, field changes) only mark them, and Sync() brings
// the Bullet world up to date before each step and each query.
//
// Roles of a collider:
//   Static      no body above it: its own static Bullet object
//   Trigger     its own no-response Bullet object (static, or following its body)
//   BodyPart    a child shape of its body's Bullet rigid body
//   Controller  a character controller: its own kinematic Bullet object
//
// Every Bullet object's user pointer is the Owner (a ColliderRecord or a BodyRecord); every
// Bullet shape's user pointer is its ColliderRecord.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/raycast_hit.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lantern {

class CharacterController;
class Collider;
class GameObject;
class PhysicsWorld;
class RigidBody;
class Transform;
class World;

namespace detail {

struct BodyRecord;

/// A world pose as read from a transform.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool operator==(const Pose& o) const {
        return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w && scale == o.scale;
    }
};
Pose ReadPose(const Transform& t);

enum class OwnerKind { Collider, Body };

/// What a Bullet object stands for; filters read it.
struct Owner {
    explicit Owner(OwnerKind k) : kind(k) {}
    OwnerKind kind;
    std::uint32_t layerBits = 0;       // layers of the colliders it carries
    bool trigger = false;              // a trigger object
    bool moving = false;               // belongs to a body or is a controller
    bool dynamic = false;              // a dynamic body
    const BodyRecord* body = nullptr;  // the body it belongs to (a body: itself)
};

enum class ColliderRole { Unbound, Static, Trigger, BodyPart, Controller };

/// Bullet's copy of a mesh collider's triangles (scaled).
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRecord : Owner {
    ColliderRecord() : Owner(OwnerKind::Collider) {}
    Collider* collider = nullptr;
    std::uint64_t order = 0;  // the collider's instance id: creation order
    std::size_t slot = 0;     // index in PhysicsState::colliders
    ColliderRole role = ColliderRole::Unbound;
    BodyRecord* owningBody = nullptr;  // Trigger (optional) and BodyPart
    int childIndex = -1;               // BodyPart: index in the body's compound
    std::unique_ptr<btCollisionShape> shape;
    MeshData mesh;
    std::unique_ptr<btCollisionObject> object;  // Static, Trigger, Controller
    bool inWorld = false;
    Pose pose;                          // pose of the collider's object when last synced
    btTransform localToBody;            // BodyPart: shape pose in the body's frame
    const Transform* parent = nullptr;  // parent of the collider's object when last bound
    int layer = 0;
    bool needsBind = true;
    bool shapeDirty = true;
};

struct BodyRecord : Owner {
    BodyRecord() : Owner(OwnerKind::Body) { moving = true; }
    RigidBody* rigidBody = nullptr;
    std::uint64_t order = 0;
    std::size_t slot = 0;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRecord*> parts;     // compound order
    std::vector<ColliderRecord*> triggers;  // triggers following the body
    bool inWorld = false;
    bool kinematicInWorld = false;  // the kinematic flag the body was added with
    Pose pose;                      // pose of the body's object when last synced or written
    bool shapeDirty = true;
    bool propsDirty = true;
    Vector3 preStepVelocity;
};

/// A pair of colliders, older (smaller instance id) first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct TriggerPair {
    Collider* a = nullptr;  // older
    Collider* b = nullptr;
    bool entered = false;  // the enter was delivered: an exit is owed
};

/// One hit of a sweep used by the character controller.
struct SweepHit {
    float fraction = 1;
    Vector3 point;
    Vector3 normal;
    Collider* collider = nullptr;
};

class OverlapFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsState {
    explicit PhysicsState(World& w);
    ~PhysicsState();

    World& world;
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    OverlapFilter filter;
    Vector3 gravity;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    bool structureDirty = true;
    int addedSinceOptimize = 0;  // objects put into the broadphase since its trees were rebuilt
    std::uint64_t syncedChangeCount = ~std::uint64_t{0};
    std::uint64_t steps = 0;

    std::map<PairKey, TriggerPair> triggerPairs;  // overlapping after the last step
    std::vector<PairKey> touching;  // solid pairs in contact after the last step, sorted

    // ---- records ----
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool deliverExits);
    void ColliderChanged(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyChanged(RigidBody& b);
    void MarkSubtreeForBinding(const GameObject& root);

    // ---- sync ----
    void Sync();
    void Bind(ColliderRecord& r);
    void Unbind(ColliderRecord& r);
    void BuildColliderShape(ColliderRecord& r, bool convexOnly);
    void RebuildBody(BodyRecord& b);
    void ApplyBodyProps(BodyRecord& b);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void PlaceColliderObject(ColliderRecord& r);
    void UpdateOwnerBits(BodyRecord& b);
    /// After code moved a transform that physics mirrors itself: refresh what that changed,
    /// and keep the "in sync" mark when nothing else had changed.
    void AfterOwnWrite(std::uint64_t changeCountBefore);

    // ---- lookups ----
    /// The collider a Bullet object (and compound child index) stands for; null if none.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// Whether a collider is in the physics world now.
    static bool Registered(const Collider& c);
    static const Owner* OwnerOf(const btCollisionObject* object) {
        return static_cast<const Owner*>(object->getUserPointer());
    }
    /// Whether a collider passes a query's mask and trigger rule.
    bool Accepts(const Collider& c, std::uint32_t mask, bool includeTriggers) const;
    /// Length of a ray that covers every object, from `origin`.
    float UnlimitedLength(const Vector3& origin) const;

    // ---- the character controller's sweeps ----
    /// The nearest solid collider a capsule meets moving from `from` to `to` (centres),
    /// ignoring colliders of `self`'s object tree and triggers.
    std::optional<SweepHit> SweepCapsule(const CharacterController& self, float radius,
                                         float height, const Vector3& from,
                                         const Vector3& to) const;
    /// Pushes a capsule centred at `center` out of solid colliders it overlaps; returns the
    /// corrected centre.
    Vector3 Depenetrate(const CharacterController& self, float radius, float height,
                        Vector3 center);
    /// Moves the controller's own Bullet object to its object's current pose.
    void PlaceController(CharacterController& c);

    // ---- step and reports ----
    void Step(float step);
    void WriteBack();
    /// The step's reports, in four phases: gather the manifold points, pair them up (updating
    /// the trigger and touching pairs), build the collisions that began, deliver.
    void GatherAndDeliver();
    struct StepPoint;
    struct StepPairs;
    struct Begin;
    std::vector<StepPoint> GatherPoints() const;
    StepPairs PairUp(const std::vector<StepPoint>& points);
    std::vector<Begin> BuildCollisions(const std::vector<StepPoint>& points,
                                       const StepPairs& pairs) const;
    void Deliver(const StepPairs& pairs, const std::vector<Begin>& collisions);
    /// Calls OnTriggerExit on both sides of a pair that stopped overlapping.
    void DeliverTriggerExit(Collider& a, Collider& b);
};

/// Whether `object` is `root` or lies below it.
bool IsInTree(const GameObject& object, const GameObject& root);

}  // namespace detail
}  // namespace lantern
