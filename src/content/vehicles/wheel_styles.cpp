/*
 * Builds the wheel templates from a small table of designs. Each row is merged into one rim mesh,
 * which its template captures and BuildWheel later joins with a tyre and hub common to all styles.
 * Tyre, chrome and rim materials are created on first use and shared, whereas PaintMaterial makes
 * a new one per call.
 */
#include "content/vehicles/wheel_styles.h"

#include <cmath>
#include <deque>
#include <functional>

#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/paint_assets.h"
#include "engine/template.h"

namespace content::vehicles {
namespace {

using engine::Mesh;

constexpr float kTyreWidth = 0.24f;
constexpr float kRimRadius = 0.24f;

// One row of the style table. The turbine, for example, has 9 blades 40 degrees apart, each turned
// 35 degrees about its own length.
struct Design {
  const char* name;
  int spokes;
  float spokeWidth;
  float spokeTwist;  // degrees each blade is turned (turbine)
  float dish;        // how far the centre sits in from the face
};

// Spokes from the hub to the rim, in the wheel's YZ plane, on its outer face.
std::shared_ptr<Mesh> RimMesh(const Design& d) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string("Rim ") + d.name;
  AppendTransformed(*mesh, *Mesh::Cylinder(kRimRadius, kTyreWidth * 0.9f, 24), Pose({0, 0, 0}));
  // A ring lip on the outer face; a deep dish shows more of it.
  AppendTransformed(*mesh, *Mesh::Cylinder(kRimRadius + 0.01f, 0.02f + d.dish, 24),
                    Pose({kTyreWidth * 0.46f, 0, 0}));
  // Without a dish the spokes sit at 0.125, just proud of the tyre's side at 0.12; a dish of 0.06
  // brings them in to 0.065.
  const float face = kTyreWidth * 0.5f + 0.005f - d.dish;
  const auto spoke = Mesh::Box({0.03f, kRimRadius * 0.95f, d.spokeWidth});
  for (int i = 0; i < d.spokes; ++i) {
    const float angle = 360.0f * i / d.spokes;
    // The right-hand pose applies first: it twists the spoke and shifts it out along Y, so that it
    // starts near the axle. The left-hand one then turns it about the axle and moves it to the
    // face. Swapping them would break the ring. Five spokes land at 0, 72, 144, 216 and 288
    // degrees.
    glm::mat4 m =
        Pose({face, 0, 0}, {angle, 0, 0}) * Pose({0, kRimRadius * 0.5f, 0}, {0, d.spokeTwist, 0});
    AppendTransformed(*mesh, *spoke, m);
  }
  return mesh;
}

std::shared_ptr<engine::Material> StyleRimMaterial() {
  static auto m = [] {
    auto rim = PaintMaterial("RimMaterial");
    rim->SetColor("_Color", {0.75f, 0.76f, 0.78f, 1});
    rim->SetFloat("_ReflectionAmount", 0.9f);
    return rim;
  }();
  return m;
}

void BuildWheel(engine::Entity& root, const std::shared_ptr<Mesh>& rim) {
  static const auto tyre = Mesh::Cylinder(kWheelStyleRadius, kTyreWidth, 32);
  // The hub is 0.248 wide against the tyre's 0.24, so it shows 0.004 beyond each side.
  static const auto hub = Mesh::Cylinder(0.05f, kTyreWidth * 0.95f + 0.02f, 12);
  Part(root, "Tyre", tyre, TyreMaterial());
  Part(root, "Rim", rim, StyleRimMaterial());
  Part(root, "Hub", hub, ChromeMaterial());
}

}  // namespace

std::shared_ptr<engine::Material> TyreMaterial() {
  static auto m = Plain("Tyre", {0.06f, 0.06f, 0.06f, 1}, 0.1f);
  return m;
}

// Reads entry 4 of the matcap set, which must therefore keep at least five entries.
std::shared_ptr<engine::Material> ChromeMaterial() {
  static auto m = [] {
    auto chrome = std::make_shared<engine::Material>("Chrome", "VehiclePaint");
    chrome->SetColor("_Color", {0.9f, 0.9f, 0.92f, 1});
    chrome->SetTexture("_Layer1Tex", PatternSet()[0]);
    chrome->SetTexture("_MatCapTex", MatcapSet()[4].matCap);
    chrome->SetCubemap("_ReflectionTex", MatcapSet()[4].refCubemap);
    chrome->SetFloat("_ReflectionAmount", 1.0f);
    return chrome;
  }();
  return m;
}

// Returns a fresh material each time, so a caller can recolour its own, as StyleRimMaterial does,
// without changing another's.
std::shared_ptr<engine::Material> PaintMaterial(const std::string& name) {
  auto m = std::make_shared<engine::Material>(name, "VehiclePaint");
  m->SetColor("_Color", engine::Color::white());
  m->SetTexture("_Layer1Tex", PatternSet()[0]);
  m->SetTexture("_MatCapTex", MatcapSet()[0].matCap);
  m->SetCubemap("_ReflectionTex", MatcapSet()[0].refCubemap);
  m->SetFloat("_ReflectionAmount", 0.25f);
  return m;
}

const std::vector<platform::WheelStyle>& WheelStyles() {
  static const Design designs[] = {
      {"Steel", 10, 0.02f, 0, 0.02f},  // a pressed disc: many short slots
      {"Five Spoke", 5, 0.07f, 0, 0.0f}, {"Mesh", 14, 0.015f, 0, 0.01f},
      {"Turbine", 9, 0.06f, 35, 0.0f},   {"Deep Dish", 6, 0.05f, 0, 0.06f},
  };
  // The styles keep pointers to these templates, which a deque does not move as it grows. Declared
  // before `styles`, it also outlives that list at exit.
  static std::deque<engine::Template> prefabs;
  static const std::vector<platform::WheelStyle> styles = [] {
    std::vector<platform::WheelStyle> out;
    for (const Design& d : designs) {
      auto rim = RimMesh(d);
      prefabs.emplace_back(std::string("Wheel ") + d.name,
                           [rim](engine::Entity& root) { BuildWheel(root, rim); });
      out.push_back({d.name, &prefabs.back(), kWheelStyleRadius});
    }
    return out;
  }();
  return styles;
}

}  // namespace content::vehicles
