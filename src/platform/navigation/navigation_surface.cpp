/*
 * Owns the mesh and its crowd and lists the joined agents. Agents may join before there is a mesh:
 * they wait in the list with index -1 until SetMesh adds them to the new crowd. A step updates the
 * crowd first, then lets the listed agents follow.
 */
#include "platform/navigation/navigation_surface.h"

#include <algorithm>

#include "engine/game_clock.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace platform::navigation {

NavigationSurface* NavigationSurface::current = nullptr;

void NavigationSurface::OnCreated() { current = this; }

void NavigationSurface::OnDestroyed() {
  // With `joined_` cleared, an agent deactivated later does not call Leave.
  for (NavMeshAgent* a : agents_) a->agent_ = -1, a->joined_ = false;
  agents_.clear();
  crowd_.reset();
  mesh_.reset();
  if (current == this) current = nullptr;
}

void NavigationSurface::SetMesh(std::unique_ptr<NavMesh> mesh) {
  // A copy, because Leave erases from `agents_`. The agents leave while the old crowd still
  // exists, and that crowd goes before the mesh it refers to.
  const std::vector<NavMeshAgent*> waiting = agents_;
  for (NavMeshAgent* a : waiting) Leave(*a);
  crowd_.reset();
  mesh_ = std::move(mesh);
  if (mesh_) crowd_ = mesh_->CreateCrowd(maxAgents, maxAgentRadius);
  for (NavMeshAgent* a : waiting) Join(*a);
}

void NavigationSurface::Join(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  agent.joined_ = true;
  if (crowd_ && agent.agent_ < 0)
    agent.agent_ =
        crowd_->AddAgent(agent.transform().position(),
                         {.radius = agent.radius, .height = agent.height, .maxSpeed = agent.speed});
}

void NavigationSurface::Leave(NavMeshAgent& agent) {
  if (crowd_ && agent.agent_ >= 0) crowd_->RemoveAgent(agent.agent_);
  agent.agent_ = -1;
  agent.joined_ = false;
  std::erase(agents_, &agent);
}

void NavigationSurface::OnFrame() { Step(engine::GameClock::frameSeconds()); }

void NavigationSurface::Step(float seconds) {
  if (!crowd_ || seconds <= 0) return;
  crowd_->Update(seconds);
  for (NavMeshAgent* a : agents_) a->Follow(seconds);
}

}  // namespace platform::navigation
