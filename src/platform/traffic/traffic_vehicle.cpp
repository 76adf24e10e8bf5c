#include "platform/traffic/traffic_vehicle.h"

#include "engine/physics/rigidbody.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic {

engine::Rigidbody* TrafficVehicle::body() const { return GetComponent<engine::Rigidbody>(); }
VehicleDriver* TrafficVehicle::driver() const { return GetComponent<VehicleDriver>(); }
VehicleController* TrafficVehicle::controller() const { return GetComponent<VehicleController>(); }

// A car that goes must not keep an intersection closed to the others.
void TrafficVehicle::OnDestroy() {
  if (TrafficSystem::manage) TrafficSystem::manage->Forget(*this);
}
void TrafficVehicle::OnDisable() {
  if (TrafficSystem::manage) TrafficSystem::manage->Release(*this);
}

}  // namespace platform::traffic
