// The lane-following driver of TrafficSystem: pure pursuit of a point ahead on the
// route, a speed that keeps the gap to whatever is ahead, one car at a time through an
// intersection, and the way back when a car is pushed off its lane.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic {
namespace {

constexpr float kRad2Deg = 57.2957795f;
// Below this (m/s) a car counts as standing still.
constexpr float kStill = 0.5f;
// Ask for the intersection this far (m) before the stop line.
constexpr float kAskDistance = 25;
// A car entering the next lane needs this much room (m) behind its start.
constexpr float kExitRoom = 8;
// How far ahead (m) the route is watched, and how close to it (m) a vehicle's centre
// must be to stand in the way: less than a lane's width, so the next lane is free.
constexpr float kLookDistance = 40;
constexpr float kCorridor = 2.2f;
// Centre to centre (m) two cars' turns through one intersection must keep.
constexpr float kTurnClearance = 3.0f;
// After this long (s) first in the queue, a car's turn goes before newcomers'.
constexpr float kPatience = 4;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

float NearestTurnT(const LaneNetwork& network, int from, int to, float fromT,
                   const glm::vec3& position) {
  float best = fromT, bestDistance = 1e9f;
  for (int k = 0; k <= 12; ++k) {
    const float t = std::min(1.0f, fromT + k * 0.05f);
    const float d = glm::length(Flat(network.TurnPoint(from, to, t) - position));
    if (d < bestDistance) bestDistance = d, best = t;
  }
  return best;
}

}  // namespace

bool TrafficSystem::Compatible(int fromA, int toA, int fromB, int toB) const {
  const std::array<int, 4> key{fromA, toA, fromB, toB};
  auto it = compatible_.find(key);
  if (it != compatible_.end()) return it->second;
  // Wider than a car, so bodies on parallel paths pass with room; crossing paths meet.
  const bool ok = !network_.TurnsConflict(fromA, toA, fromB, toB, kTurnClearance);
  compatible_[key] = ok;
  return ok;
}

int TrafficSystem::ChooseExit(int lane) const {
  const auto& exits = network_.Exits(lane);
  if (exits.empty()) return -1;
  // Keep the lane number where the next road has it.
  const int wanted = network_.lane(lane).lane;
  std::vector<int> same;
  for (int e : exits)
    if (network_.lane(e).lane == std::min(wanted, network_.lane(e).lane)) same.push_back(e);
  const auto& pool = same.empty() ? exits : same;
  return pool[engine::Random::Range(0, static_cast<int>(pool.size()))];
}

glm::vec3 TrafficSystem::PointAhead(const TrafficVehicle::Cursor& c, float along,
                                    float distance) const {
  if (!c.turning) {
    const LaneRoute& lane = network_.lane(c.lane);
    const float s = along + distance;
    if (s <= lane.length || c.next < 0)
      return lane.start + lane.direction * std::min(s, lane.length);
    distance = s - lane.length;
    const float turn = network_.TurnLength(c.lane, c.next);
    if (distance <= turn) return network_.TurnPoint(c.lane, c.next, distance / turn);
    const LaneRoute& next = network_.lane(c.next);
    return next.start + next.direction * std::min(distance - turn, next.length);
  }
  const float turn = network_.TurnLength(c.lane, c.next);
  const float t = c.turnT + distance / std::max(turn, 0.1f);
  if (t <= 1) return network_.TurnPoint(c.lane, c.next, t);
  const LaneRoute& next = network_.lane(c.next);
  return next.start + next.direction * std::min((t - 1) * turn, next.length);
}

float TrafficSystem::GapAhead(const TrafficVehicle& car, const glm::vec3& position, float along) {
  // Whatever stands on the route ahead, bends and turns included: points every 2 m
  // along it, and the first one another vehicle's centre is close to.
  std::vector<glm::vec3>& others = nearby_;
  others.clear();
  for (const VehicleController* other : VehicleController::All()) {
    if (&other->entity() == &car.entity() || !other->entity().activeInTree()) continue;
    const glm::vec3 p = other->transform().position();
    if (glm::length(Flat(p - position)) < kLookDistance + 3) others.push_back(p);
  }
  if (others.empty()) return 1e9f;
  float travelled = 0;
  glm::vec3 last = position;
  for (float d = 1; d <= kLookDistance; d += 2) {
    const glm::vec3 point = PointAhead(car.cursor_, along, d);
    travelled += glm::length(Flat(point - last));
    last = point;
    for (const glm::vec3& p : others)
      if (glm::length(Flat(p - point)) < kCorridor) return travelled;
  }
  return 1e9f;
}

bool TrafficSystem::MayEnter(TrafficVehicle& car) {
  const TrafficVehicle::Cursor& c = car.cursor_;
  const int at = network_.lane(c.lane).to;
  if (at < 0 || at >= static_cast<int>(holders_.size())) return true;
  auto& holders = holders_[at];
  if (car.held_ == at) return true;
  if (c.next < 0) return false;
  for (const Holder& h : holders)
    if (!Compatible(h.from, h.to, c.lane, c.next)) return false;
  // Fair turns: a car that has waited long keeps the cars whose way would cross its own
  // out, so a stream of compatible turns cannot starve it.
  for (const auto& handle : cars_) {
    const TrafficVehicle* other = handle.get();
    if (!other || other == &car || other->waitingAt_ != at || other->waited_ < kPatience ||
        other->waited_ <= car.waited_)
      continue;
    if (!Compatible(other->cursor_.lane, other->cursor_.next, c.lane, c.next)) return false;
  }
  // Room on the lane it turns into: nobody in that lane's first metres (the other
  // direction's waiting cars stand beside it and do not count).
  if (c.next >= 0) {
    const LaneRoute& exit = network_.lane(c.next);
    for (const VehicleController* other : VehicleController::All()) {
      if (&other->entity() == &car.entity() || !other->entity().activeInTree()) continue;
      const glm::vec3 d = Flat(other->transform().position() - exit.start);
      const float ahead = glm::dot(d, exit.direction);
      if (ahead > -3 && ahead < kExitRoom && glm::length(d - exit.direction * ahead) < 1.8f)
        return false;
    }
  }
  holders.push_back({&car, c.lane, c.next});
  car.held_ = at;
  return true;
}

void TrafficSystem::Drive(TrafficVehicle& car, float dt) {
  VehicleDriver* driver = car.driver();
  engine::Rigidbody* body = car.body();
  if (!driver || !body || car.cursor_.lane < 0) return;
  TrafficVehicle::Cursor& c = car.cursor_;
  const glm::vec3 position = car.transform().position();
  const glm::vec3 forward = car.transform().forward();
  const float speed = car.onRails_ ? car.railSpeed_ : glm::dot(body->velocity(), forward);
  if (c.next < 0) c.next = ChooseExit(c.lane);

  // Follow the route: along the lane, then through the turn into the next one.
  float along = 0, off = 0;
  if (!c.turning) {
    off = network_.DistanceToLane(c.lane, position, &along);
    const float left = network_.lane(c.lane).length - along;
    if (left < 0.8f && c.next >= 0 && car.held_ >= 0 && MayEnter(car)) {
      c.turning = true;
      c.turnT = 0;
    }
  }
  if (c.turning) {
    c.turnT = NearestTurnT(network_, c.lane, c.next, c.turnT, position);
    off = glm::length(Flat(network_.TurnPoint(c.lane, c.next, c.turnT) - position));
    if (c.turnT >= 0.95f) {
      Release(car);
      c.lane = c.next;
      c.next = ChooseExit(c.lane);
      c.turning = false;
      c.turnT = 0;
      off = network_.DistanceToLane(c.lane, position, &along);
    }
  }

  // Speed: cruise, slow into a turn, stop at the line while the crossing is taken,
  // and keep the gap to what is ahead. Only the first car of a queue asks for the
  // crossing, so a car behind never holds it for the one in front.
  const TrafficTuning& t = tuning;
  const float lookahead = 4 + 0.5f * std::max(speed, 0.0f);
  const glm::vec3 target = PointAhead(c, along, lookahead);
  const float gap = GapAhead(car, position, along);
  float wanted = c.turning ? t.turnSpeed : t.cruiseSpeed;
  if (!c.turning) {
    const float left = network_.lane(c.lane).length - along;
    wanted = std::min(wanted, t.turnSpeed + left * 0.3f);
    const bool first = gap > left + 1;
    const bool asking = left < kAskDistance && c.next >= 0 && first;
    const bool refused = asking && !MayEnter(car);
    if (refused) {
      car.waited_ = car.waitingAt_ == network_.lane(c.lane).to ? car.waited_ + dt : 0;
      car.waitingAt_ = network_.lane(c.lane).to;
    } else {
      car.waitingAt_ = -1;
      car.waited_ = 0;
    }
    if (left < kAskDistance && c.next >= 0 && (!first || refused))
      wanted = std::min(wanted, std::max(0.0f, (left - 0.5f) * 0.5f));
  }
  const float gapWanted = t.standGap + t.timeGap * std::max(speed, 0.0f);
  wanted = std::min(wanted, std::max(0.0f, (gap - t.standGap) * 0.6f));
  if (gap < gapWanted * 0.6f) wanted = 0;

  // Pure pursuit: the steering angle that puts the car on an arc through the target.
  const glm::vec3 local = car.transform().InverseTransformDirection(target - position);
  const float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
  const float angle = std::atan(2 * t.wheelbase * std::sin(alpha) / lookahead) * kRad2Deg;
  const float maxSteer = std::max(driver->handling.maxSteerAngle, 1.0f);
  float steer = std::clamp(angle / maxSteer, -1.0f, 1.0f);
  float vertical = std::clamp((wanted - speed) * 0.4f, -1.0f, 1.0f);
  // Standing still with nothing to do: no pedal, so the driver holds the car on its
  // brakes instead of backing up.
  if (speed < kStill && vertical < 0) vertical = 0;
  if (wanted > 0.5f && vertical > 0 && vertical < 0.25f) vertical = 0.25f;

  // Pushed into something: back up a little, steering the other way, then try again.
  const bool stuck = wanted > 2 && std::abs(speed) < kStill;
  car.stuckTime_ = stuck ? car.stuckTime_ + dt : 0;
  if (car.stuckTime_ > t.stuckSeconds) {
    car.reverseTime_ = t.reverseSeconds;
    car.stuckTime_ = 0;
  }
  if (car.reverseTime_ > 0) {
    car.reverseTime_ -= dt;
    vertical = -0.6f;
    steer = -steer;
  }
  // Lost (far off the route) or overturned for too long: put back on the lane.
  const bool lost = off > t.lostDistance || car.transform().up().y < 0.4f;
  car.lostTime_ = lost ? car.lostTime_ + dt : 0;
  if (car.lostTime_ > t.lostSeconds) {
    PutBack(car);
    return;
  }
  if (car.onRails_) {
    Glide(car, along, wanted, dt);
    return;
  }
  driver->useExternalInput = true;
  driver->externalInput = DriverInput{.steer = steer, .vertical = vertical};
}

void TrafficSystem::PutBack(TrafficVehicle& car) {
  Release(car);
  float along = 0;
  const int lane =
      network_.NearestLane(car.transform().position(), car.transform().forward(), &along);
  if (lane < 0) return;
  Place(car, lane, along);
  ++car.resets_;
}

}  // namespace platform::traffic
