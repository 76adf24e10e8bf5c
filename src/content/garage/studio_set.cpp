#include "content/garage/studio_set.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

namespace content {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kFace = 32;

// The direction a texel of a cube face looks along (faces +X, -X, +Y, -Y, +Z, -Z, with
// texture rows running up as the engine's textures do).
glm::vec3 Direction(int face, float u, float v) {
  const float a = u * 2 - 1, b = v * 2 - 1;
  switch (face) {
    case 0: return {1, b, -a};
    case 1: return {-1, b, a};
    case 2: return {a, 1, -b};
    case 3: return {a, -1, b};
    case 4: return {a, b, 1};
    default: return {-a, b, -1};
  }
}

float SoftBox(const glm::vec3& d, float x) {
  // Long boxes along Z overhead, their edges soft.
  if (d.y <= 0.2f) return 0;
  const glm::vec2 onCeiling = glm::vec2(d.x, d.z) / d.y;
  const float across = std::abs(onCeiling.x - x), along = std::abs(onCeiling.y);
  const float edge = std::clamp((0.22f - across) / 0.08f, 0.0f, 1.0f);
  return edge * std::clamp((1.1f - along) / 0.3f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<engine::Cubemap> StudioReflection() {
  static const std::shared_ptr<engine::Cubemap> cube = [] {
    auto c = std::make_shared<engine::Cubemap>();
    c->name = "StudioReflection";
    const glm::vec3 wall(0.09f, 0.1f, 0.12f), ceiling(0.16f, 0.17f, 0.2f), box(1.0f, 0.97f, 0.92f);
    for (int face = 0; face < 6; ++face) {
      auto tex = std::make_shared<engine::Texture2D>(kFace, kFace, "StudioReflection");
      for (int y = 0; y < kFace; ++y)
        for (int x = 0; x < kFace; ++x) {
          const glm::vec3 d =
              glm::normalize(Direction(face, (x + 0.5f) / kFace, (y + 0.5f) / kFace));
          const float up = std::clamp(d.y, -1.0f, 1.0f);
          glm::vec3 col = up > 0 ? glm::mix(wall, ceiling, up) : wall * (1 + up * 0.6f);
          const float lit = std::max(SoftBox(d, -0.45f), SoftBox(d, 0.45f));
          col = glm::mix(col, box, lit);
          tex->SetPixel(x, y, {col.r, col.g, col.b, 1});
        }
      c->faces[static_cast<std::size_t>(face)] = std::move(tex);
    }
    return c;
  }();
  return cube;
}

std::shared_ptr<engine::Mesh> StudioCove(float width, float depth, float back, float radius,
                                         float height) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "StudioCove";
  // The profile from the front of the floor to the top of the wall, as (z, y, normal).
  struct Point {
    float z, y;
    glm::vec2 normal;  // (z, y)
  };
  std::vector<Point> profile;
  profile.push_back({-depth, 0, {0, 1}});
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    // The curve's centre is at (back - radius, radius): from under it to level with it.
    const float a = -kPi / 2 + kPi / 2 * i / kSteps;
    const float z = back - radius + radius * std::cos(a);
    const float y = radius + radius * std::sin(a);
    const glm::vec2 toCentre(-std::cos(a), -std::sin(a));
    profile.push_back({z, y, toCentre});
  }
  profile.push_back({back, height, {-1, 0}});
  float run = 0;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    if (i)
      run += glm::distance(glm::vec2(profile[i].z, profile[i].y),
                           glm::vec2(profile[i - 1].z, profile[i - 1].y));
    for (int side = 0; side < 2; ++side) {
      m->vertices.push_back({side ? width / 2 : -width / 2, profile[i].y, profile[i].z});
      m->normals.push_back({0, profile[i].normal.y, profile[i].normal.x});
      m->uv.push_back({side ? width : 0.0f, run});
    }
  }
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Seen from the room (above the floor, in front of the wall).
    m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
  }
  return m;
}

std::shared_ptr<engine::Mesh> FlatRing(float inner, float outer, int segments) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "FlatRing";
  segments = std::max(segments, 8);
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments;
    const glm::vec3 dir(std::cos(a), 0, std::sin(a));
    for (int rim = 0; rim < 2; ++rim) {
      m->vertices.push_back(dir * (rim ? outer : inner));
      m->normals.push_back({0, 1, 0});
      m->uv.push_back({static_cast<float>(i) / segments, static_cast<float>(rim)});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
  }
  return m;
}

}  // namespace content
