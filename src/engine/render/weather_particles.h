#pragma once
// Falling rain or snow around the camera, drawn by the renderer in one batch: drops are
// placed in a box of `radius` metres around the camera and `height` metres tall, and
// stay put in the world as the camera moves. Headless it is only data.
#include "engine/color.h"
#include "engine/object.h"

namespace engine {

class WeatherParticles : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::WeatherParticles;
  enum class Kind { Rain, Snow };
  Kind kind = Kind::Rain;
  int count = 6000;
  float radius = 30;        // m, half the box's width
  float height = 18;        // m
  float fallSpeed = 14;     // m/s (snow falls at about 1.5)
  float dropLength = 0.6f;  // m, a rain streak's length; a snowflake's size in pixels at 10 m
  Color color{0.75f, 0.8f, 0.9f, 0.35f};
};

}  // namespace engine
