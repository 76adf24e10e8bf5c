/*
 * Draws matcap spheres, sky cube maps and pattern textures texel by texel and hands them out as
 * two sets that live as long as the process. Each set is built inside a function-local static when
 * it is first asked for, and later calls get the same vector. Spheres and patterns are drawn on
 * threads of their own, so their drawing functions work just from their arguments and a texture
 * they create. Results are collected in table order, which keeps entry 0 the default whichever
 * thread ends first. The last function puts both sets on a component of a new child entity.
 */
#include "content/vehicles/paint_assets.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace content::vehicles {
namespace {

using engine::Color;

constexpr int kMatcapSize = 128;
constexpr int kCubeFace = 32;
constexpr int kPatternSize = 256;

// The colours are mixed per pixel: shade where no light falls, base where it falls straight on,
// highlight over both. A shininess of 4 spreads the highlight wide, 200 shrinks it to a point.
struct MatcapLook {
  const char* name;
  Color base, shade, highlight;
  float shininess;  // highlight tightness
  float bands;      // 0, or the number of horizon bands (chrome)
};

// A lit sphere seen from the front, light from the upper left.
std::shared_ptr<engine::Texture2D> DrawMatcap(const MatcapLook& look) {
  auto tex = std::make_shared<engine::Texture2D>(kMatcapSize, kMatcapSize, look.name);
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.8f));
  for (int y = 0; y < kMatcapSize; ++y)
    for (int x = 0; x < kMatcapSize; ++x) {
      const float nx = (x + 0.5f) / kMatcapSize * 2 - 1, ny = (y + 0.5f) / kMatcapSize * 2 - 1;
      // Corners lie outside the disc; capping r2 at 1 gives them a normal with z = 0 and keeps the
      // square root from going NaN.
      const float r2 = std::min(nx * nx + ny * ny, 1.0f);
      const glm::vec3 n(nx, ny, std::sqrt(1 - r2));
      const float diffuse = std::max(glm::dot(n, light), 0.0f);
      const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, 1));
      const float specular = std::pow(std::max(glm::dot(n, half), 0.0f), look.shininess);
      Color c = engine::Lerp(look.shade, look.base, diffuse);
      if (look.bands > 0) {
        // Chrome mirrors a bright sky over a dark ground, split at the horizon.
        const float band = 0.5f + 0.5f * std::sin(ny * look.bands * 3.14159f);
        // `band` runs from 0 to 1, so at most half of the mirrored colour is mixed in; at ny = 0
        // band is 0.5 and the share 0.25.
        c = engine::Lerp(c, ny > -0.1f ? look.highlight : look.shade, 0.5f * band);
      }
      c = engine::Lerp(c, look.highlight, std::clamp(specular, 0.0f, 1.0f));
      c.a = 1;
      tex->SetPixel(x, y, c);
    }
  return tex;
}

struct SkyLook {
  const char* name;
  Color zenith, horizon, ground;
};

// Faces +X, -X, +Y, -Y, +Z, -Z; sides fade from horizon (middle row) to sky and ground.
std::shared_ptr<engine::Cubemap> DrawSky(const SkyLook& look) {
  auto cube = std::make_shared<engine::Cubemap>();
  cube->name = look.name;
  for (int face = 0; face < 6; ++face) {
    auto tex = std::make_shared<engine::Texture2D>(kCubeFace, kCubeFace, look.name);
    for (int y = 0; y < kCubeFace; ++y)
      for (int x = 0; x < kCubeFace; ++x) {
        // The two middle rows almost meet at the horizon colour: row 15 has v = 0.484 and is 97%
        // horizon over ground, row 16 has v = 0.516 and is 3% zenith over horizon.
        const float v = (y + 0.5f) / kCubeFace;  // 0 bottom, 1 top
        Color c;
        if (face == 2)
          c = look.zenith;
        else if (face == 3)
          c = look.ground;
        else
          c = v >= 0.5f ? engine::Lerp(look.horizon, look.zenith, (v - 0.5f) * 2)
                        : engine::Lerp(look.ground, look.horizon, v * 2);
        tex->SetPixel(x, y, c);
      }
    cube->faces[face] = std::move(tex);
  }
  return cube;
}

// `shade` is a plain function pointer, so a lambda passed here cannot capture. It runs on a worker
// thread and should depend on u and v alone. Its grey goes to all three colour channels.
std::shared_ptr<engine::Texture2D> DrawPattern(const char* name, float (*shade)(float u, float v)) {
  auto tex = std::make_shared<engine::Texture2D>(kPatternSize, kPatternSize, name);
  for (int y = 0; y < kPatternSize; ++y)
    for (int x = 0; x < kPatternSize; ++x) {
      const float k = shade((x + 0.5f) / kPatternSize, (y + 0.5f) / kPatternSize);
      tex->SetPixel(x, y, {k, k, k, 1});
    }
  return tex;
}

// Smooth value noise on a grid of `cells`, tiling.
float Noise(float u, float v, int cells) {
  auto hash = [cells](int i, int j) {
    // Wrapping the cell index makes the right edge reuse the left edge's values: with 6 cells, i =
    // 6 becomes 0 and i = -1 becomes 5. Adding `cells` corrects the negative remainder C++ gives.
    i = ((i % cells) + cells) % cells;
    j = ((j % cells) + cells) % cells;
    unsigned h = static_cast<unsigned>(i) * 374761393u + static_cast<unsigned>(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  const float x = u * cells, y = v * cells;
  const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
  const float fx = x - i, fy = y - j;
  // Smoothstep weights flatten the slope at cell borders, so the grid does not show as creases:
  // 0.25 becomes 0.156, 0.5 stays 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

const std::vector<gravelon::Matcaps>& MatcapSet() {
  static const std::vector<gravelon::Matcaps> set = [] {
    const MatcapLook looks[] = {
        {"Gloss", {0.92f, 0.92f, 0.92f}, {0.35f, 0.35f, 0.38f}, {1, 1, 1}, 60, 0},
        {"Pearl", {0.95f, 0.9f, 0.95f}, {0.45f, 0.5f, 0.62f}, {1, 0.97f, 0.9f}, 30, 0},
        {"Metallic", {0.8f, 0.8f, 0.82f}, {0.2f, 0.2f, 0.22f}, {1, 1, 1}, 120, 0},
        {"Matte", {0.78f, 0.78f, 0.78f}, {0.42f, 0.42f, 0.42f}, {0.85f, 0.85f, 0.85f}, 4, 0},
        {"Chrome", {0.85f, 0.88f, 0.95f}, {0.1f, 0.1f, 0.12f}, {1, 1, 1}, 200, 3},
    };
    const SkyLook skies[] = {
        {"City", {0.45f, 0.6f, 0.85f}, {0.8f, 0.82f, 0.85f}, {0.25f, 0.25f, 0.27f}},
        {"Sunset", {0.35f, 0.3f, 0.6f}, {1.0f, 0.6f, 0.35f}, {0.2f, 0.15f, 0.15f}},
        {"Studio", {0.95f, 0.95f, 0.95f}, {0.7f, 0.7f, 0.7f}, {0.15f, 0.15f, 0.15f}},
        {"Overcast", {0.7f, 0.72f, 0.75f}, {0.6f, 0.62f, 0.64f}, {0.3f, 0.3f, 0.3f}},
        {"Desert", {0.3f, 0.55f, 0.95f}, {0.95f, 0.9f, 0.8f}, {0.65f, 0.5f, 0.35f}},
    };
    // Each image is drawn on a thread of its own: start-up waits for the slowest only.
    std::vector<std::future<std::shared_ptr<engine::Texture2D>>> spheres;
    for (const MatcapLook& look : looks)
      spheres.push_back(std::async(std::launch::async, DrawMatcap, look));
    std::vector<gravelon::Matcaps> out;
    // Skies are drawn here while the sphere threads run. looks[i] is paired with skies[i], so
    // `skies` needs an entry for each look; get() then blocks until sphere i is done.
    for (std::size_t i = 0; i < std::size(looks); ++i) out.push_back({nullptr, DrawSky(skies[i])});
    for (std::size_t i = 0; i < std::size(looks); ++i) out[i].matCap = spheres[i].get();
    return out;
  }();
  return set;
}

const std::vector<std::shared_ptr<engine::Texture2D>>& PatternSet() {
  static const std::vector<std::shared_ptr<engine::Texture2D>> set = [] {
    using Shade = float (*)(float u, float v);
    // White leaves the paint colour as it is; darker texels darken it.
    const std::pair<const char*, Shade> patterns[] = {
        {"Plain", [](float, float) { return 1.0f; }},
        {"Racing Stripes",
         [](float u, float) {
           // Two stripes, one on either side of the centre line, at u 0.38..0.46 and 0.54..0.62.
           const float d = std::abs(u - 0.5f);
           return (d > 0.04f && d < 0.12f) ? 0.15f : 1.0f;
         }},
        {"Checker",
         [](float u, float v) {
           return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 0.2f : 1.0f;
         }},
        {"Carbon",
         [](float u, float v) {
           const int cu = static_cast<int>(u * 32), cv = static_cast<int>(v * 32);
           const float weave = ((cu + cv) % 2) ? std::fmod(u * 32, 1.0f) : std::fmod(v * 32, 1.0f);
           return 0.15f + 0.25f * weave;
         }},
        {"Camo",
         [](float u, float v) {
           // Both grids have a whole number of cells, so the sum tiles; the weights add up to 1
           // and keep n within 0..1 for the thresholds.
           const float n = Noise(u, v, 6) * 0.7f + Noise(u, v, 12) * 0.3f;
           return n < 0.4f ? 0.3f : (n < 0.6f ? 0.6f : 1.0f);
         }},
        {"Dots",
         [](float u, float v) {
           // Ten dots across, each with a radius of about 0.245 of its cell, the square root of
           // 0.06.
           const float fu = std::fmod(u * 10, 1.0f) - 0.5f, fv = std::fmod(v * 10, 1.0f) - 0.5f;
           return fu * fu + fv * fv < 0.06f ? 0.25f : 1.0f;
         }},
    };
    std::vector<std::future<std::shared_ptr<engine::Texture2D>>> drawing;
    for (const auto& [name, shade] : patterns)
      drawing.push_back(std::async(std::launch::async, DrawPattern, name, shade));
    std::vector<std::shared_ptr<engine::Texture2D>> out;
    for (auto& d : drawing) out.push_back(d.get());
    return out;
  }();
  return set;
}

gravelon::VehcileComponents& AddVehcileComponents(engine::Entity& parent) {
  // Filled before it comes to life, so `manage` never points at an empty set.
  auto object = engine::Entity::Create("VehcileComponents");
  auto& components = object->Add<gravelon::VehcileComponents>();
  components.vehiclePaint = MatcapSet();
  components.patterns = PatternSet();
  parent.AdoptChild(std::move(object));
  return components;
}

}  // namespace content::vehicles
