#pragma once
// A navigation mesh of the walkable ground and a crowd of agents walking on it. The game
// sees only this interface; the Recast/Detour build and queries live in the backend
// (platform/navigation/recast). Positions are world metres, Y up.
//
// Lifetime: a crowd refers to the mesh it was made from and must go before it.
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace platform::navigation {

// Walkable surfaces as a triangle soup: three indices into `vertices` per triangle, either
// winding (the build turns every triangle to face up).
struct WalkableGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
};

// Voxel and agent sizes of the build, metres and degrees.
struct NavMeshSettings {
  float cellSize = 0.5f;    // horizontal voxel
  float cellHeight = 0.2f;  // vertical voxel
  float agentRadius = 0.5f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;  // a kerb is a step, not a wall
  float maxSlopeDegrees = 45;
  int tileCells = 128;  // voxels along a tile's side
};

struct AgentParams {
  float radius = 0.35f;
  float height = 1.8f;
  float maxSpeed = 1;  // m/s
  float maxAcceleration = 8;
};

// What the crowd's last update left for one agent.
struct AgentState {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};         // m/s, after avoidance
  glm::vec3 desiredVelocity{0.0f};  // m/s, toward the next corner of its path
  // Metres along its path to the destination; 0 without one.
  float remainingDistance = 0;
  bool hasDestination = false;
};

class NavCrowd {
 public:
  virtual ~NavCrowd() = default;
  // An agent at the mesh point nearest `position`; -1 when the crowd is full or no mesh
  // lies near.
  virtual int AddAgent(const glm::vec3& position, const AgentParams& params) = 0;
  virtual void RemoveAgent(int agent) = 0;
  // Walk toward the mesh point nearest `target`; false when there is none.
  virtual bool SetDestination(int agent, const glm::vec3& target) = 0;
  // Puts the agent at the mesh point nearest `position` at once, with no path.
  virtual bool Warp(int agent, const glm::vec3& position) = 0;
  virtual void SetMaxSpeed(int agent, float metresPerSecond) = 0;
  virtual void Update(float seconds) = 0;
  virtual AgentState State(int agent) const = 0;
  virtual int agentCount() const = 0;
};

class NavMesh {
 public:
  virtual ~NavMesh() = default;
  // The nearest mesh point within `maxDistance` of `point` (a box of that half size).
  virtual std::optional<glm::vec3> NearestPoint(const glm::vec3& point,
                                                float maxDistance) const = 0;
  // A point spread evenly over the mesh's area; `random01` gives numbers in [0, 1).
  virtual std::optional<glm::vec3> RandomPoint(const std::function<float()>& random01) const = 0;
  virtual int polygonCount() const = 0;
  virtual std::unique_ptr<NavCrowd> CreateCrowd(int maxAgents, float maxAgentRadius) = 0;
};

// Builds the mesh (Recast, tile by tile); null when nothing walkable came out.
std::unique_ptr<NavMesh> BuildNavMesh(const WalkableGeometry& geometry,
                                      const NavMeshSettings& settings = {});

}  // namespace platform::navigation
