#pragma once
// The Bullet server's state; private to the backend. Bodies are btRigidBody objects
// on a btCompoundShape (so a body may have several shapes and an offset centre of
// mass); a trigger shape is a collision object of its own that follows its body, so
// it never pushes. Records live in ordered maps by id, which keeps every walk over
// them, and so the simulation, in the same order from run to run.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/bullet/bullet_physics_server.h"

namespace engine::bullet {

struct BodyRecord;
struct ShapeRecord;

// What a Bullet collision object's user pointer points at.
struct ObjectTag {
  BodyRecord* body = nullptr;
  ShapeRecord* trigger = nullptr;  // set on a trigger's own object
};

struct ShapeRecord {
  ShapeId id = 0;
  BodyId body = 0;
  ShapeDef def;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btCollisionObject> sensor;  // triggers only
  ObjectTag tag;
};

struct BodyRecord {
  BodyId id = 0;
  BodyDef def;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ShapeId> children;  // solid shapes, in the compound's order
  std::vector<ShapeId> triggers;
  ObjectTag tag;
  // Held over the whole step: Bullet clears forces after every sub-step.
  btVector3 force{0, 0, 0}, torque{0, 0, 0};
  bool hasTarget = false;
  btTransform targetFrom, targetTo;                               // of the centre of mass
  btVector3 lastVelocity{0, 0, 0}, lastAngularVelocity{0, 0, 0};  // before this sub-step
};

struct JointRecord {
  JointId id = 0;
  BodyId a = 0, b = 0;
  std::unique_ptr<btTypedConstraint> constraint;
};

struct VehicleRecord {
  VehicleId id = 0;
  VehicleDef def;
  std::vector<WheelContact> contacts;
  VehicleForces forces;
};

class BulletWorld final : public PhysicsServer {
 public:
  explicit BulletWorld(const BulletSettings& settings);
  ~BulletWorld() override;

  BodyId CreateBody(const BodyDef& def) override;
  void DestroyBody(BodyId body) override;
  void UpdateBody(BodyId body, const BodyDef& def) override;
  ShapeId AddShape(BodyId body, const ShapeDef& def) override;
  void RemoveShape(ShapeId shape) override;

  void SetPose(BodyId body, const Pose& pose) override;
  void SetKinematicTarget(BodyId body, const Pose& pose) override;
  Pose GetPose(BodyId body) const override;
  glm::vec3 GetVelocity(BodyId body) const override;
  void SetVelocity(BodyId body, const glm::vec3& v) override;
  glm::vec3 GetAngularVelocity(BodyId body) const override;
  void SetAngularVelocity(BodyId body, const glm::vec3& w) override;
  void AddForce(BodyId body, const glm::vec3& force, ForceMode mode) override;
  void AddForceAtPoint(BodyId body, const glm::vec3& force, const glm::vec3& worldPoint,
                       ForceMode mode) override;
  void AddTorque(BodyId body, const glm::vec3& torque, ForceMode mode) override;
  glm::vec3 GetWorldCenterOfMass(BodyId body) const override;
  void Sleep(BodyId body) override;
  void WakeUp(BodyId body) override;
  bool IsSleeping(BodyId body) const override;

  JointId CreateJoint(const JointDef& def) override;
  void DestroyJoint(JointId joint) override;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit* hit, const QueryFilter& filter) const override;
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, const QueryFilter& filter) const override;
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, RaycastHit* hit, const QueryFilter& filter) const override;
  std::vector<OverlapHit> OverlapSphere(const glm::vec3& center, float radius,
                                        const QueryFilter& filter) const override;

  void SetLayersCollide(int a, int b, bool collide) override;

  VehicleId CreateVehicle(const VehicleDef& def) override;
  void DestroyVehicle(VehicleId vehicle) override;
  std::vector<WheelContact> GetWheelContacts(VehicleId vehicle) const override;

  void Step(float seconds) override;
  bool isLocked() const override { return locked_; }
  float subStepRate() const override { return settings_.subStepRate; }
  std::vector<ContactPair> TakeContacts() override;

  // ---- used by the backend's own parts ----
  bool ShouldPair(const ObjectTag& a, const ObjectTag& b) const;
  // Which shape of a tagged object a contact or hit index names.
  const ShapeRecord* ShapeAt(const ObjectTag& tag, int index) const;
  const ShapeRecord* ShapeById(ShapeId id) const;
  bool PassesQuery(const ObjectTag& tag, const QueryFilter& filter) const;

 private:
  // Runs `change` now, or after the step when the world is locked.
  bool Deferred(std::function<void()> change, const char* what);
  void MakeBody(BodyId id, const BodyDef& def);
  void MakeShape(ShapeId id, BodyId body, const ShapeDef& def);
  void RebuildBody(BodyRecord& record);
  void ApplyBodySettings(BodyRecord& record);
  void TrackMoving(BodyRecord& record);
  btTransform CenterOfMass(const BodyRecord& record) const;
  void PlaceSensors(const BodyRecord& record);
  BodyRecord* Body(BodyId id);
  const BodyRecord* Body(BodyId id) const;
  void SubStep(int index, int count, float seconds);
  void DriveVehicles(float seconds);
  void CollectContacts();
  void ForgetContacts(ShapeId shape);

  BulletSettings settings_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  btSphereShape placeholder_{0.05f};  // the shape of a body without shapes

  std::map<BodyId, std::unique_ptr<BodyRecord>> bodies_;
  std::map<ShapeId, std::unique_ptr<ShapeRecord>> shapes_;
  std::map<JointId, std::unique_ptr<JointRecord>> joints_;
  std::map<VehicleId, std::unique_ptr<VehicleRecord>> vehicles_;
  std::vector<BodyRecord*> moving_;  // the kinematic and dynamic bodies, by id

  bool locked_ = false;
  std::vector<std::function<void()>> deferred_;
  // This step's touching pairs, in the order first seen.
  std::vector<ContactPair> contacts_;
  std::map<std::pair<ShapeId, ShapeId>, std::size_t> contactIndex_;
};

// A kinematic body without shapes, kept asleep in Bullet's world.
bool Resting(const BodyRecord& record);

// Builds the Bullet shape of `record.def` (and the mesh arrays it refers to).
void BuildShape(ShapeRecord& record, bool staticBody);

}  // namespace engine::bullet
