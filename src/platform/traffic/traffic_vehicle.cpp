/*
 * Looks up the car's sibling components on demand and tells the traffic system when the car is
 * destroyed or switched off.
 */
#include "platform/traffic/traffic_vehicle.h"

#include "engine/physics/rigidbody.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic {

engine::Rigidbody* TrafficVehicle::body() const {
  // An empty handle is looked up again on the next call, so a body added later is still found.
  if (!body_) body_ = Get<engine::Rigidbody>();
  return body_.get();
}
VehicleDriver* TrafficVehicle::driver() const {
  if (!driver_) driver_ = Get<VehicleDriver>();
  return driver_.get();
}
VehicleController* TrafficVehicle::controller() const {
  if (!controller_) controller_ = Get<VehicleController>();
  return controller_.get();
}

// A car that goes must not keep an intersection closed to the others.
void TrafficVehicle::OnDestroyed() {
  if (TrafficSystem::manage) TrafficSystem::manage->Forget(*this);
}
void TrafficVehicle::OnDeactivated() {
  // The car stays listed, so it can drive on once reactivated.
  if (TrafficSystem::manage) TrafficSystem::manage->Release(*this);
}

}  // namespace platform::traffic
