#pragma once
// The garage's 3D room: floor, walls, lights, the vehicle spot, the orbit camera.
#include "engine/scene.h"
#include "platform/camera/orbit_camera.h"

namespace content {

struct GarageRoom {
  engine::Transform& vehicleSpot;
  platform::OrbitCamera& camera;
  engine::Entity& editSet;       // the normal garage set
  engine::Entity& decalSet;      // shown in decal mode instead
  engine::Transform& riderSpot;  // where the garage rider stands
};

GarageRoom BuildGarageRoom(engine::Scene& scene);

}  // namespace content
