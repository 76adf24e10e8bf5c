// The cheap way the traffic drives where nobody looks: a car far from the player, or
// behind them, is a kinematic body moved along its route at the speed the lane driver
// wants, with its wheels off the physics server (no rays, no tyre forces). The lane
// driver's rules (gaps, intersections) still decide that speed, so the order of the
// traffic is the same when the car comes back onto its wheels.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic {
namespace {

// About what a driven car does on the lane driver's pedals, m/s².
constexpr float kRailsAcceleration = 2.5f;
constexpr float kRailsDeceleration = 6;
// The root stands about this high above the lane on its wheels (m); a car that enters
// the rails in the air or sunk is put at a height within it.
constexpr float kMaxRideHeight = 0.4f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

bool TrafficSystem::WantsRails(const TrafficVehicle& car, const Focus& seen) const {
  const glm::vec3 to = Flat(car.transform().position() - seen.position);
  const float distance = glm::length(to);
  // Nearer than the line it left by, before it comes back: no switching at the edge.
  const float margin = car.onRails_ ? railsMargin : 0;
  if (distance > railsDistance - margin) return true;
  const glm::vec3 look = Flat(seen.forward);
  const float lookLength = glm::length(look);
  const bool inView =
      lookLength < 1e-4f || glm::dot(to, look) > railsViewCosine * distance * lookLength;
  return !inView && distance > railsUnseenDistance - margin;
}

void TrafficSystem::EnterRails(TrafficVehicle& car) {
  if (car.onRails_) return;
  engine::Rigidbody* body = car.body();
  VehicleDriver* driver = car.driver();
  if (!body || !driver || car.cursor_.lane < 0) return;
  const LaneRoute& lane = network_.lane(car.cursor_.lane);
  car.rideHeight_ = std::clamp(car.transform().position().y - lane.start.y, 0.0f, kMaxRideHeight);
  car.railSpeed_ = std::max(0.0f, glm::dot(body->velocity(), car.transform().forward()));
  body->set_velocity(glm::vec3(0.0f));
  body->set_angularVelocity(glm::vec3(0.0f));
  body->set_isKinematic(true);
  driver->set_enabled(false);
  car.onRails_ = true;
}

void TrafficSystem::LeaveRails(TrafficVehicle& car) {
  if (!car.onRails_) return;
  car.onRails_ = false;
  engine::Rigidbody* body = car.body();
  if (body) {
    body->set_isKinematic(false);
    body->set_velocity(car.transform().forward() * car.railSpeed_);
    body->set_angularVelocity(glm::vec3(0.0f));
    body->WakeUp();
  }
  if (VehicleDriver* driver = car.driver()) {
    driver->set_enabled(true);
    // The lane driver's pedals reach it on its next step; until then it holds its speed.
    driver->useExternalInput = true;
    driver->externalInput = {};
  }
  car.stuckTime_ = car.reverseTime_ = car.lostTime_ = 0;
}

void TrafficSystem::Glide(TrafficVehicle& car, float along, float wanted, float dt) {
  const float rate = wanted > car.railSpeed_ ? kRailsAcceleration : kRailsDeceleration;
  const float change = std::clamp(wanted - car.railSpeed_, -rate * dt, rate * dt);
  car.railSpeed_ = std::max(0.0f, car.railSpeed_ + change);
  const float step = car.railSpeed_ * dt;
  const glm::vec3 at = PointAhead(car.cursor_, along, step);
  const glm::vec3 heading = Flat(PointAhead(car.cursor_, along, step + 2) - at);
  // Through a turn the cursor moves itself: the lane driver finds it again from the
  // position only to the nearest twentieth of the turn, too coarse for one step's glide.
  if (car.cursor_.turning)
    car.cursor_.turnT = std::min(
        1.0f, car.cursor_.turnT +
                  step / std::max(network_.TurnLength(car.cursor_.lane, car.cursor_.next), 0.1f));
  engine::Transform& t = car.transform();
  t.set_position(at + glm::vec3(0, car.rideHeight_, 0));
  if (glm::length(heading) > 1e-3f)
    t.set_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)));
  // The wheel models spin from the controller's speed while no driver reports it.
  if (VehicleController* controller = car.controller()) controller->speed = car.railSpeed_ * 3.6f;
}

}  // namespace platform::traffic
