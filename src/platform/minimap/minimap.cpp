#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/transform.h"

namespace platform {
namespace {

constexpr engine::Color kBackground{0.12f, 0.16f, 0.14f, 0.85f};
constexpr engine::Color kRoad{0.78f, 0.78f, 0.8f, 1};
constexpr engine::Color kArrow{0.2f, 0.75f, 1, 1};

void Stamp(engine::Texture2D& t, glm::vec2 p, float half, const engine::Color& c) {
  const int x0 = static_cast<int>(std::floor(p.x - half)),
            x1 = static_cast<int>(std::ceil(p.x + half));
  const int y0 = static_cast<int>(std::floor(p.y - half)),
            y1 = static_cast<int>(std::ceil(p.y + half));
  for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x) t.SetPixel(x, y, c);
}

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
        Stamp(t, pa + (pb - pa) * (static_cast<float>(k) / steps), half, kRoad);
    }
  }
  for (const Icon& icon : icons)
    if (auto* o = icon.object.get()) Stamp(t, toMap(o->transform().position()), 3, icon.color);
  // The arrow: a small triangle pointing up.
  for (int row = 0; row < 9; ++row) {
    const float w = row * 0.5f;
    for (float x = -w; x <= w; x += 1) Stamp(t, middle + glm::vec2(x, 4 - row), 0.5f, kArrow);
  }
}

}  // namespace platform
