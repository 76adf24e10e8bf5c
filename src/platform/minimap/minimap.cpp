#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

#include "engine/transform.h"

namespace platform {
namespace {

constexpr engine::Color kBackground{0.12f, 0.16f, 0.14f, 0.85f};
constexpr engine::Color kRoad{0.78f, 0.78f, 0.8f, 1};
constexpr engine::Color kArrow{0.2f, 0.75f, 1, 1};

struct Rgba {
  std::uint8_t v[4];
  explicit Rgba(const engine::Color& c) : v{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)} {}
  static std::uint8_t Byte(float f) {
    return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
  }
};

// Straight into the pixel bytes: the map is repainted often, a pixel at a time.
struct Canvas {
  std::uint8_t* px;
  int w, h;
  void Stamp(glm::vec2 p, float half, const Rgba& c) {
    const int x0 = std::max(0, static_cast<int>(p.x - half));
    const int x1 = std::min(w, static_cast<int>(p.x + half) + 1);
    const int y0 = std::max(0, static_cast<int>(p.y - half));
    const int y1 = std::min(h, static_cast<int>(p.y + half) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        std::copy(c.v, c.v + 4, px + (static_cast<std::size_t>(y) * w + x) * 4);
  }
};

}  // namespace

void Minimap::Update() {
  if (++frame_ % std::max(1, framesPerPaint) == 0 || !texture_) Paint();
}

void Minimap::Paint() {
  if (!texture_ || texture_->width() != size) {
    texture_ = std::make_shared<engine::Texture2D>(size, size, "Minimap");
    if (image) image->texture = texture_;
  }
  engine::Texture2D& t = *texture_;
  t.Fill(kBackground);
  Canvas canvas{t.mutable_pixels().data(), t.width(), t.height()};
  const Rgba road(kRoad), arrow(kArrow);
  engine::GameObject* centreObject = target.get();
  const glm::vec3 centre = centreObject ? centreObject->transform().position() : glm::vec3(0);
  glm::vec3 heading =
      centreObject ? centreObject->transform().TransformDirection({0, 0, 1}) : glm::vec3(0, 0, 1);
  heading.y = 0;
  heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
  const glm::vec3 right(heading.z, 0, -heading.x);  // +X is right of +Z
  const float scale = size / (2 * radius);          // pixels per metre
  const glm::vec2 middle(size / 2.0f);
  // Map space: the heading points to the texture's top (larger y is up).
  auto toMap = [&](const glm::vec3& world) {
    const glm::vec3 d = world - centre;
    return middle + glm::vec2(glm::dot(d, right), glm::dot(d, heading)) * scale;
  };
  if (roads) {
    for (const auto& s : roads->segments()) {
      const glm::vec3 a = roads->intersections()[s.from].position,
                      b = roads->intersections()[s.to].position;
      // Skip roads wholly outside the map's circle.
      const glm::vec3 ab = b - a;
      const float t01 =
          std::clamp(glm::dot(centre - a, ab) / std::max(1e-3f, glm::dot(ab, ab)), 0.0f, 1.0f);
      if (glm::distance(a + ab * t01, centre) > radius * 1.5f) continue;
      const glm::vec2 pa = toMap(a), pb = toMap(b);
      const int steps = std::max(1, static_cast<int>(glm::distance(pa, pb)));
      const float half = std::max(1.0f, s.width() * scale / 2);
      for (int k = 0; k <= steps; ++k)
        canvas.Stamp(pa + (pb - pa) * (static_cast<float>(k) / steps), half, road);
    }
  }
  for (const Icon& icon : icons)
    if (auto* o = icon.object.get())
      canvas.Stamp(toMap(o->transform().position()), 3, Rgba(icon.color));
  // The arrow: a small triangle pointing up.
  for (int row = 0; row < 9; ++row) {
    const float w = row * 0.5f;
    for (float x = -w; x <= w; x += 1) canvas.Stamp(middle + glm::vec2(x, 4 - row), 0, arrow);
  }
}

}  // namespace platform
