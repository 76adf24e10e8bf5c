#include "content/garage/decal_brushes.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>

namespace content::garage {
namespace {

constexpr int kSize = 128;
constexpr int kSamples = 3;  // per axis, for soft edges

using Coverage = bool (*)(float x, float y);  // x, y in -1..1, y up

std::shared_ptr<engine::Texture2D> Draw(const std::string& name, Coverage inside,
                                        float aspect = 1) {
  const int w = kSize, h = std::max(1, static_cast<int>(kSize * aspect));
  auto tex = std::make_shared<engine::Texture2D>(w, h, name);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (px + (sx + 0.5f) / kSamples) / w * 2 - 1;
          const float y = (py + (sy + 0.5f) / kSamples) / h * 2 - 1;
          if (inside(x, y)) ++hits;
        }
      tex->SetPixel(px, py, {1, 1, 1, static_cast<float>(hits) / (kSamples * kSamples)});
    }
  return tex;
}

bool Star(float x, float y) {
  // Five points: the radius swings between the outer and inner circle with the angle.
  const float r = std::hypot(x, y);
  const float a = std::atan2(x, y);  // 0 at the top point
  const float sector = 2 * std::numbers::pi_v<float> / 5;
  const float t = std::abs(std::remainder(a, sector)) / (sector / 2);  // 0 at a point, 1 between
  const float outer = 0.95f, inner = 0.4f;
  return r <= outer + (inner - outer) * t;
}

bool Stripes(float, float y) {
  // Two racing stripes with a gap, along the stamp's width.
  const float d = std::abs(y);
  return d > 0.12f && d < 0.62f;
}

bool Flame(float x, float y) {
  // Tongues licking to the right from a solid root at the left edge.
  const float u = (x + 1) / 2;  // 0 at the root, 1 at the tips
  const float reach = 0.75f * (1 - u) + 0.25f * std::abs(std::sin(u * 9.0f)) * (1 - u * 0.6f);
  const float wobble = 0.12f * std::sin(u * 14.0f) * u;
  return std::abs(y - wobble) < reach && u < 0.97f;
}

bool Number(float x, float y) {
  // A racing roundel with a seven cut out of it.
  if (std::hypot(x, y) > 0.95f) return false;
  const bool top = y > 0.38f && y < 0.58f && x > -0.42f && x < 0.46f;
  // The stem runs from the top bar's right end down to the bottom left.
  const float stemX = 0.3f + (y - 0.48f) * 0.45f;
  const bool stem = y > -0.62f && y <= 0.48f && std::abs(x - stemX) < 0.12f;
  return !(top || stem);
}

bool Ring(float x, float y) {
  const float r = std::hypot(x, y);
  return r < 0.95f && r > 0.65f;
}

}  // namespace

const std::vector<DecalBrushShape>& DecalBrushShapes() {
  static const std::vector<DecalBrushShape> shapes = [] {
    struct Shape {
      const char* name;
      Coverage inside;
      float aspect;
    };
    const Shape list[] = {{"Star", Star, 1},
                          {"Stripes", Stripes, 0.5f},
                          {"Flame", Flame, 0.5f},
                          {"Number", Number, 1},
                          {"Ring", Ring, 1}};
    // Each shape is drawn on a thread of its own: start-up waits for the slowest only.
    std::vector<std::future<std::shared_ptr<engine::Texture2D>>> drawing;
    for (const Shape& shape : list)
      drawing.push_back(std::async(std::launch::async, Draw, std::string(shape.name), shape.inside,
                                   shape.aspect));
    std::vector<DecalBrushShape> out;
    for (std::size_t i = 0; i < std::size(list); ++i)
      out.push_back({list[i].name, drawing[i].get()});
    return out;
  }();
  return shapes;
}

}  // namespace content::garage
