/*
 * Keeps the list of traffic cars, the record of who holds which intersection, and the population
 * around the focus. Each fixed step picks rails or wheels for a car and then drives it; about
 * twice a second a frame moves distant cars and spawns new ones up to `density`. SetRoads comes
 * first, because Add, Place and the spawning take their lanes from the network it builds.
 */
#include "platform/traffic/traffic_system.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic {

void TrafficSystem::OnFirstFrame() {
  if (onReady) onReady();
}

void TrafficSystem::OnDestroyed() {
  // Another system may have registered itself since, and its pointer must survive this one's end.
  if (manage == this) manage = nullptr;
}

void TrafficSystem::SetRoads(const RoadGraph& graph) {
  network_ = LaneNetwork(graph);
  // Holders are indexed by intersection and the cached turn answers belong to one graph, so both
  // start over with it.
  holders_.assign(graph.intersections().size(), {});
  compatible_.clear();
}

void TrafficSystem::Add(TrafficVehicle& car) {
  // Adding a car twice keeps one entry but still looks up its lane again.
  if (std::find_if(cars_.begin(), cars_.end(), [&](const auto& h) { return h.get() == &car; }) ==
      cars_.end())
    cars_.emplace_back(&car);
  if (car.parked) {
    car.systemDriving_ = false;
    return;
  }
  float along = 0;
  car.cursor_ = {};
  car.cursor_.lane =
      network_.NearestLane(car.transform().position(), car.transform().forward(), &along);
}

void TrafficSystem::Place(TrafficVehicle& car, int lane, float along) {
  const LaneRoute& route = network_.lane(lane);
  const glm::vec3 at = route.start + route.direction * std::clamp(along, 0.0f, route.length);
  car.transform().set_position(at + glm::vec3(0, 0.05f, 0));
  // Yaw only, so an overturned car comes back level: direction (1, 0, 0) gives atan2(1, 0), 90
  // degrees about Y.
  car.transform().set_rotation(
      glm::angleAxis(std::atan2(route.direction.x, route.direction.z), glm::vec3(0, 1, 0)));
  if (auto* body = car.body()) {
    body->set_velocity(glm::vec3(0.0f));
    body->set_angularVelocity(glm::vec3(0.0f));
    body->WakeUp();
  }
  if (auto* driver = car.driver()) driver->ClearMotion();
  car.railSpeed_ = 0;
  car.cursor_ = {};
  car.cursor_.lane = lane;
  car.stuckTime_ = car.reverseTime_ = car.lostTime_ = 0;
  car.waitingAt_ = -1;
  car.waited_ = 0;
}

void TrafficSystem::StopCar(TrafficVehicle& car) {
  LeaveRails(car);
  Release(car);
  car.systemDriving_ = false;
  car.waitingAt_ = -1;
  // Drive no longer runs for this car, so the last command would otherwise stay in force.
  if (auto* driver = car.driver()) driver->externalInput = {};
}

// A car handed back drives on, even one that waited at the roadside before.
void TrafficSystem::ResumeCar(TrafficVehicle& car) {
  LeaveRails(car);
  // The fixed step skips parked cars whatever `systemDriving_` says. The car must still be listed,
  // as nothing here adds it.
  car.parked = false;
  float along = 0;
  car.cursor_ = {};
  car.cursor_.lane =
      network_.NearestLane(car.transform().position(), car.transform().forward(), &along);
  car.stuckTime_ = car.reverseTime_ = car.lostTime_ = 0;
  car.systemDriving_ = true;
}

std::vector<TrafficVehicle*> TrafficSystem::cars() const {
  std::vector<TrafficVehicle*> out;
  for (const auto& h : cars_)
    if (auto* car = h.get()) out.push_back(car);
  return out;
}

void TrafficSystem::Release(TrafficVehicle& car) {
  // Does nothing for a car that holds no intersection, so callers need not check first.
  if (car.held_ >= 0 && car.held_ < static_cast<int>(holders_.size()))
    std::erase_if(holders_[car.held_], [&](const Holder& h) { return h.car == &car; });
  car.held_ = -1;
}

void TrafficSystem::Forget(TrafficVehicle& car) {
  // Holders keep raw pointers, so the car's entry has to go before the car does.
  Release(car);
  std::erase_if(cars_, [&](const auto& h) { return !h.get() || h.get() == &car; });
}

void TrafficSystem::OnFixedStep() {
  const float dt = engine::GameClock::fixedStepSeconds();
  const std::optional<Focus> seen = focus ? focus() : std::nullopt;
  for (const auto& h : cars_) {
    TrafficVehicle* car = h.get();
    if (!car || !car->systemDriving_ || car->parked || !car->entity().activeInTree()) continue;
    // Settled before Drive, which then sees the mode for this step. With no focus, cars return to
    // their wheels.
    if (seen && WantsRails(*car, *seen))
      EnterRails(*car);
    else
      LeaveRails(*car);
    Drive(*car, dt);
  }
}

void TrafficSystem::OnFrame() {
  upkeepTimer_ -= engine::GameClock::frameSeconds();
  if (upkeepTimer_ > 0) return;
  upkeepTimer_ = 0.5f;  // the population needs no per-frame care
  KeepPopulation();
}

bool TrafficSystem::LaneSpotFree(const glm::vec3& point, float radius) const {
  // Looks at every listed vehicle, not only traffic, so nothing is placed on top of the player.
  for (const VehicleController* other : VehicleController::All())
    if (other->entity().activeInTree() &&
        glm::distance(other->transform().position(), point) < radius)
      return false;
  return true;
}

void TrafficSystem::KeepPopulation() {
  if (densityNow) density = densityNow();
  if (!focus || network_.lanes().empty()) return;
  const std::optional<Focus> seen = focus();
  if (!seen) return;
  const glm::vec3* at = &seen->position;
  // A free lane spot in the ring around the focus, or none after a few tries, drawn
  // from the lanes that pass through the ring.
  const float inner = filled_ ? spawnMin : 15.0f;  // the first fill is behind the overlay
  std::vector<int> candidates;
  for (int l = 0; l < static_cast<int>(network_.lanes().size()); ++l) {
    float along = 0;
    const LaneRoute& route = network_.lane(l);
    const float d = network_.DistanceToLane(l, *at, &along);
    // The farthest point of a straight lane is one of its ends; if both are nearer than `inner`,
    // no spot on it can qualify.
    if (d <= spawnMax &&
        std::max(glm::distance(route.start, *at), glm::distance(route.end, *at)) >= inner)
      candidates.push_back(l);
  }
  if (candidates.empty()) return;
  auto freeSpot = [&](int* lane, float* along) {
    for (int attempt = 0; attempt < 24; ++attempt) {
      const int l = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
      const LaneRoute& route = network_.lane(l);
      // Stays 30 m short of the lane's end: a 50 m lane offers 5 to 20 m, one under 35 m just 5 m.
      const float s = engine::Random::Range(5.0f, std::max(route.length - 30, 5.0f));
      const glm::vec3 p = route.start + route.direction * s;
      const float d = glm::distance(p, *at);
      if (d < inner || d > spawnMax || !LaneSpotFree(p, 12)) continue;
      // With the defaults, a spot 100 m ahead is refused while one 100 m behind is accepted.
      if (filled_ && d < unseenDistance && glm::dot(p - *at, seen->forward) > 0) continue;
      *lane = l;
      *along = s;
      return true;
    }
    return false;
  };
  int near = 0;
  for (const auto& h : cars_) {
    TrafficVehicle* car = h.get();
    if (!car || car->parked || !car->systemDriving_) continue;
    if (glm::distance(car->transform().position(), *at) <= keepRadius) {
      ++near;
      continue;
    }
    // Left far behind: it reappears somewhere ahead instead of driving where nobody is.
    int lane = 0;
    float along = 0;
    if (freeSpot(&lane, &along)) {
      // Place does not clear `held_`, so the intersection left behind would stay occupied.
      Release(*car);
      Place(*car, lane, along);
      ++near;
    }
  }
  for (int n = near; n < density && spawnCar; ++n) {
    int lane = 0;
    float along = 0;
    // A full ring ends this round; the next upkeep tries again.
    if (!freeSpot(&lane, &along)) break;
    const LaneRoute& route = network_.lane(lane);
    TrafficVehicle* car = spawnCar(route.start + route.direction * along, route.direction);
    if (!car) break;
    Add(*car);
    // Add picks the nearest lane, which may differ from the drawn one where lanes lie close
    // together.
    car->cursor_.lane = lane;
  }
  // Not reached without a focus or candidate lanes, so the wider first fill waits for both.
  filled_ = true;
}

}  // namespace platform::traffic
