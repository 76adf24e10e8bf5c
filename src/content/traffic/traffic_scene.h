#pragma once
// The additive "TrafficSystem" scene: the traffic system on the city's roads, its cars
// around the player (as many as the quality level asks for), parked cars in the
// parking lots and along the streets, and police among the traffic, one of them
// waiting at a fixed roadside spot.
//
//   TrafficSystem                  the system; its controller hides the loading overlay
//   TrafficSystem/Cars/<model><n>  driving cars, recycled around the player
//   TrafficSystem/Parked/<n>       parked cars with their alarm
//   TrafficSystem/Police/Police0   the waiting police car
#include <glm/vec3.hpp>

#include "engine/scene.h"

namespace content::traffic {

// Cars kept around the player at each quality level (0 lowest).
int TrafficDensity(int qualityLevel);
// Where Police0 waits, and which way it faces: on the east quay beside the outer ring
// road, facing north, mid-block south of the centre line.
glm::vec3 PoliceWaitingSpot();
glm::vec3 PoliceWaitingDirection();

void BuildTrafficScene(engine::Scene& scene);

}  // namespace content::traffic
