#pragma once
// What one stamp puts on a paintable texture: a stamp image tinted by a colour, turned
// and stretched around its centre.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/color.h"
#include "engine/texture.h"

namespace platform::painting {

struct DecalBrush {
  // The stamp's shape and colours; null stamps a plain rectangle of `color`.
  std::shared_ptr<engine::Texture2D> texture;
  // Multiplies every stamp texel, alpha included.
  engine::Color color = engine::Color::white();
  // Counter-clockwise on the canvas (texture coordinates, y up).
  float angle = 0;
  // x and y stretch the footprint (a negative value mirrors it); z is carried for
  // whoever projects the brush into the scene and does not affect the canvas.
  glm::vec3 scale{1, 1, 1};
  // Footprint width in canvas pixels at scale 1; the height follows the stamp's aspect.
  float size = 64;

  // Width and height on the canvas before rotation, signed like `scale`.
  glm::vec2 footprint() const {
    const float aspect =
        texture ? static_cast<float>(texture->height()) / static_cast<float>(texture->width())
                : 1.0f;
    return {size * scale.x, size * scale.y * aspect};
  }
};

}  // namespace platform::painting
