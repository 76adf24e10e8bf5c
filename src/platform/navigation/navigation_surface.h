#pragma once
// The scene's navigation mesh and its crowd, as a component: agents enabled in the scene
// join its crowd, and each frame it steps the crowd and moves the agents' objects.
//
// Lifetime: one per scene, reachable through `current` while it exists; the mesh is
// given once (SetMesh) and kept until the component goes.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "platform/navigation/navigation_mesh.h"

namespace platform::navigation {

class NavMeshAgent;

class NavigationSurface : public engine::Component {
 public:
  static NavigationSurface* current;

  int maxAgents = 64;
  float maxAgentRadius = 0.6f;  // metres

  // Takes the mesh; the agents already enabled join the new crowd where they stand.
  void SetMesh(std::unique_ptr<NavMesh> mesh);
  NavMesh* mesh() const { return mesh_.get(); }
  NavCrowd* crowd() const { return crowd_.get(); }

  // Steps the crowd by `seconds` and moves the agents (the frame's OnFrame does this with
  // the frame time).
  void Step(float seconds);

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  friend class NavMeshAgent;
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);

  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace platform::navigation
