#pragma once
// Plain definitions the physics server takes and returns, in the manner of Box2D's
// definition structs: ids, poses, materials, shapes, bodies and joints. World space;
// metres, seconds, kilograms; angles in degrees unless a name says radians.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {

class Collider;
struct Mesh;

// Server handles; 0 is none. An id is never reused while its server lives.
using BodyId = std::uint32_t;
using ShapeId = std::uint32_t;
using JointId = std::uint32_t;
using VehicleId = std::uint32_t;

constexpr int kPhysicsLayerCount = 32;
constexpr int kAllLayers = ~0;

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose&) const = default;
};

// Surface properties. Two surfaces in contact mix as in Box2D: friction as the
// geometric mean, bounciness as the larger of the two.
struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0 none, 1 a perfect bounce
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose;       // of the body's object; the centre of mass is offset from it
  float mass = 1;  // kg, dynamic bodies only
  // Share of the velocity lost per second is 1 - e^-drag (1/s).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  glm::vec3 centerOfMass{0.0f};  // in the body's local space
  int layer = 0;
  bool canSleep = true;
};

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

struct ShapeDef {
  ShapeKind kind = ShapeKind::Box;
  Pose local;                        // relative to the body's pose (not its centre of mass)
  glm::vec3 halfExtents{0.5f};       // box
  float radius = 0.5f;               // sphere, capsule
  float height = 2;                  // capsule, end to end with its caps
  int axis = 1;                      // capsule: 0 X, 1 Y, 2 Z
  std::shared_ptr<const Mesh> mesh;  // hull points or triangles; kept while the shape lives
  glm::vec3 meshScale{1.0f};
  // A sensor: reports overlaps, never pushes.
  bool isTrigger = false;
  int layer = 0;
  PhysicsMaterial material;
  Collider* owner = nullptr;  // reported back in hits and contacts; must outlive the shape
};

enum class JointType { Fixed, Hinge, ConeTwist };

struct JointDef {
  JointType type = JointType::Fixed;
  BodyId bodyA = 0;
  BodyId bodyB = 0;         // 0: fixed to the world
  glm::vec3 anchor{0.0f};   // world point, at the poses the bodies have now
  glm::vec3 axis{1, 0, 0};  // world: the hinge axis, or the cone's twist axis
  bool useLimits = true;
  float lowerAngle = -45, upperAngle = 45;                 // hinge
  float swingSpan1 = 30, swingSpan2 = 30, twistSpan = 20;  // cone-twist half angles
  bool collideConnected = false;
};

// How a force or torque is applied: Force and Acceleration act over the next step,
// Impulse and VelocityChange at once. Acceleration and VelocityChange ignore mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct QueryFilter {
  int layerMask = kAllLayers;
  bool hitTriggers = false;
  BodyId ignoreBody = 0;  // e.g. the caster's own body
};

}  // namespace engine
