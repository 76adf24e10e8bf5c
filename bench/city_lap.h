#pragma once
// What the city benchmarks share on the game's side: a driver for the player's vehicle
// that laps the block south-west of the centre, steering toward the next corner's
// crossing and holding about 50 km/h.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "gameplay/game_events.h"

namespace city_bench {

struct CityLap {
  int corner = 0;  // index of the crossing driven toward, 0..3

  // Sets this frame's steering and throttle axes for `player` (nothing when null).
  void Drive(engine::Entity* player) {
    static constexpr glm::vec2 kCorners[] = {
        {-1.75f, -118}, {-118, -121.75f}, {-121.75f, -2}, {-4, 1.75f}};
    if (!player) return;
    const engine::Transform& t = player->transform();
    const glm::vec3 p = t.position();
    glm::vec2 to = kCorners[corner] - glm::vec2(p.x, p.z);
    if (glm::length(to) < 10)
      corner = (corner + 1) % 4, to = kCorners[corner] - glm::vec2(p.x, p.z);
    const glm::vec3 f = t.TransformDirection({0, 0, 1});
    const float heading = std::atan2(f.x, f.z), wanted = std::atan2(to.x, to.y);
    const float error = std::remainder(wanted - heading, 2 * glm::pi<float>());
    const auto* v =
        gravelon::GameEvents::manage ? gravelon::GameEvents::manage->CurrentVehicle.get() : nullptr;
    const float speed = v ? v->speed : 0;
    engine::Input::SetAxis("Horizontal", std::clamp(error / 0.5f, -1.0f, 1.0f));
    engine::Input::SetAxis("Vertical", speed < 50 ? 1.0f : 0.0f);
  }
};

}  // namespace city_bench
