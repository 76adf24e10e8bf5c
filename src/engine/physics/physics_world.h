#pragma once
// The engine's side of physics: it owns the server, knows which components are in it,
// keeps their transforms and the server's bodies in step around each fixed step, and
// sends the step's contacts to components afterwards. One per Engine.
//
// Around a step: bodies whose object was moved by code (its world pose differs from
// what the last sync left) are placed or, if kinematic, moved; the server steps; the
// awake dynamic bodies write their pose back. Only registered bodies and static
// colliders are visited, never the whole tree.
#include <memory>
#include <vector>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_server.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(std::unique_ptr<PhysicsServer> server);
  ~PhysicsWorld();

  PhysicsServer& server() { return *server_; }
  // Swaps the backend; every registered component is made again in the new one.
  void SetServer(std::unique_ptr<PhysicsServer> server);

  // The engine's fixed step: sync, step `seconds`, write back, diff contacts.
  void Step(float seconds);
  void DispatchContacts();

  // From the components' OnActivated/OnDeactivated and setters.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void UpdateBody(Rigidbody& body);
  // See Rigidbody::Teleport.
  void TeleportBody(Rigidbody& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void RebuildJoint(Joint& joint);

  void SetLayersCollide(int a, int b, bool collide);

 private:
  void CreateServerBody(Rigidbody& body);
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  bool BuildJoint(Joint& joint);
  void UnbuildJointsOf(BodyId body);
  void SyncToServer();
  void SyncFromServer();

  std::unique_ptr<PhysicsServer> server_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  ContactTracker contacts_;
  int quiet_ = 0;  // while above 0, exits from detaching wait for the next dispatch
};

// The current engine's physics world.
PhysicsWorld& CurrentPhysicsWorld();

}  // namespace engine
