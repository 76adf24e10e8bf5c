// Car bodies: a lower hull, a glass cabin under a painted roof, a third painted panel
// (hood, or a wing on coupes), bumpers, grille, lamps, plate, exhaust and four wheels.
#include <algorithm>

#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/vehicle_parts.h"
#include "content/vehicles/wheel_styles.h"
#include "engine/render/mesh.h"
#include "platform/vehicle/wheel_collider.h"

namespace content::vehicles {
namespace {

using engine::Mesh;

struct CarProportions {
  float hullShare;   // share of the height below the window line
  float cabinShare;  // share of the length under the roof
  float cabinShift;  // cabin centre behind the middle, share of the length
  float wheelbase;   // share of the length
};

// Shapes other than coupe and SUV get the default row, so every value yields a buildable car.
CarProportions ProportionsOf(Shape shape) {
  switch (shape) {
    case Shape::Coupe: return {0.5f, 0.38f, 0.08f, 0.6f};
    case Shape::Suv: return {0.5f, 0.58f, 0.1f, 0.62f};
    default: return {0.47f, 0.46f, 0.05f, 0.6f};
  }
}

// Fixed wheels: a tyre and a pressed rim in the vehicle's own rim paint.
void FixedWheelVisual(engine::Entity& holder, float radius, float width,
                      const std::shared_ptr<engine::Material>& rim, float side) {
  engine::Entity& visual = holder.AddChild("Steel Wheel");
  // Left wheels are turned half round so that the same face of the wheel points outwards on both
  // sides.
  visual.transform().localRotation = engine::EulerToQuat({0, side < 0 ? 180.0f : 0.0f, 0});
  Part(visual, "Tyre", Mesh::Cylinder(radius, width, 28), TyreMaterial());
  // Rim and hub are slightly wider than the tyre, so their faces stand proud of its side instead
  // of being hidden in it. At a width of 0.24 the rim sticks out by about 0.005 on each side and
  // the hub by 0.012.
  Part(visual, "Rim", Mesh::Cylinder(radius * 0.66f, width * 1.04f, 20),
       rim ? rim : ChromeMaterial());
  Part(visual, "Hub", Mesh::Cylinder(radius * 0.15f, width * 1.1f, 10), ChromeMaterial());
}

// Uses a wheel from the shared style list in place of the fixed one. An index outside the list
// falls back to style 0, so the list must have at least one entry.
void StyledWheelVisual(engine::Entity& holder, const VehicleSpec& design, float side) {
  const auto& styles = WheelStyles();
  const auto& style =
      styles[design.wheel >= 0 && design.wheel < static_cast<int>(styles.size()) ? design.wheel
                                                                                 : 0];
  engine::Entity& visual = holder.AdoptChild(style.model->Build());
  // Scales the model evenly until its radius matches the car's: a style of radius 0.3 on a 0.36
  // wheel is scaled by 1.2. Its width grows by the same factor.
  visual.transform().localScale = glm::vec3(design.wheelRadius / style.radius);
  visual.transform().localRotation = engine::EulerToQuat({0, side < 0 ? 180.0f : 0.0f, 0});
}

}  // namespace

// Works in the root's space with +Z forward, the ground at y = 0 and the origin at the middle of
// the length. Heights stack up from the ground as clearance, hull, cabin and roof, and add up to
// exactly H. For the default shape with H = 1.5 and r = 0.4 that is 0.22 + 0.60 + 0.62 + 0.06.
void BuildCarBody(engine::Entity& root, const VehicleSpec& design, const TemplateMaterials& m,
                  BodyParts& parts) {
  const CarProportions p = ProportionsOf(design.shape);
  const float L = design.length, W = design.width, H = design.height, r = design.wheelRadius;
  const float clearance = r * (design.shape == Shape::Suv ? 0.9f : 0.55f);
  // The hull's share is taken from the height above the clearance, not from the full height.
  const float hullH = (H - clearance) * p.hullShare;
  const float hullTop = clearance + hullH;
  const float roofT = 0.06f;
  // The cabin gets what is left, so a taller hull or thicker roof makes the windows lower, not the
  // car higher.
  const float cabinH = H - hullTop - roofT;
  const float cabinL = L * p.cabinShare;
  // Negative because the shift is towards the rear.
  const float cabinZ = -L * p.cabinShift;

  engine::Entity& body = root.AddChild("Body");
  // The hull comes first and is the only panel with the atlas layout; the roof is second, and
  // either branch below adds exactly one third panel.
  parts.body.push_back(
      &Part(body, "Hull", AtlasBox({W, hullH, L}), m.body, {0, clearance + hullH / 2, 0}));
  parts.body.push_back(&Part(body, "Roof", Mesh::Box({W * 0.86f, roofT, cabinL * 0.96f}), m.body,
                             {0, H - roofT / 2, cabinZ}));
  if (design.shape == Shape::Coupe) {
    auto wing = std::make_shared<Mesh>();
    wing->name = "Wing";
    // Modelled with y = 0 at the foot of the struts. They are 0.2 high and centred at 0.1, so they
    // meet the blade at 0.2, and the finished mesh can be set straight on the hull's top.
    AppendTransformed(*wing, *Mesh::Box({W * 0.9f, 0.04f, 0.3f}), Pose({0, 0.2f, 0}, {-6, 0, 0}));
    AppendTransformed(*wing, *Mesh::Box({0.05f, 0.2f, 0.12f}), Pose({-W * 0.3f, 0.1f, 0}));
    AppendTransformed(*wing, *Mesh::Box({0.05f, 0.2f, 0.12f}), Pose({W * 0.3f, 0.1f, 0}));
    parts.body.push_back(&Part(body, "Wing", wing, m.body, {0, hullTop, -L * 0.42f}));
  } else {
    parts.body.push_back(&Part(body, "Hood", Mesh::Box({W * 0.94f, 0.05f, L * 0.28f}), m.body,
                               {0, hullTop + 0.02f, L * 0.34f}, {-3, 0, 0}));
  }
  // Optional, as on the bikes. The glass fills the height between the hull's top and the roof's
  // underside.
  if (m.glass)
    parts.glass = &Part(body, "Glass", Mesh::Box({W * 0.84f, cabinH, cabinL}), m.glass,
                        {0, hullTop + cabinH / 2, cabinZ});

  // Trim: bumpers, grille, sills, exhaust.
  const float bumperY = clearance + 0.12f;
  Part(root, "BumperFront", Mesh::Box({W * 1.02f, 0.22f, 0.16f}), TrimMaterial(),
       {0, bumperY, L / 2 + 0.05f});
  Part(root, "BumperRear", Mesh::Box({W * 1.02f, 0.22f, 0.16f}), TrimMaterial(),
       {0, bumperY, -L / 2 - 0.05f});
  // Centred 0.01 beyond the nose and 0.03 deep, so its back sinks 0.005 into the hull and no two
  // faces share a plane.
  Part(root, "Grille", Mesh::Box({W * 0.45f, hullH * 0.35f, 0.03f}), DarkMaterial(),
       {0, clearance + hullH * 0.55f, L / 2 + 0.01f});
  Part(root, "Sills", Mesh::Box({W * 1.01f, 0.08f, L * 0.5f}), TrimMaterial(),
       {0, clearance + 0.04f, 0});
  Part(root, "Exhaust", Mesh::Cylinder(0.05f, 0.3f, 10), ChromeMaterial(),
       {W * 0.3f, clearance, -L / 2 - 0.1f}, {0, 90, 0});

  const float lampY = clearance + hullH * 0.72f;
  // One head lamp and one brake lamp per side. The last argument is 1 at the front and -1 at the
  // rear, matching the end of the car each lamp is on.
  for (float side : {-1.0f, 1.0f}) {
    AddLamp(root, parts, true, {side * W * 0.33f, lampY, L / 2 + 0.01f}, {W * 0.2f, 0.12f, 0.04f},
            1);
    AddLamp(root, parts, false, {side * W * 0.36f, lampY, -L / 2 - 0.01f}, {W * 0.16f, 0.1f, 0.04f},
            -1);
  }
  AddPlate(root, parts, {0, clearance + hullH * 0.4f, -L / 2 - 0.02f}, {0.52f, 0.12f, 0.02f});

  // Wheels: left is -X. The collider sits at the hub; the model holder under it.
  const float track = W - 0.26f, base = L * p.wheelbase;
  // Used by fixed wheels only; styled ones bring their own width.
  const float tyreWidth = design.shape == Shape::Coupe ? 0.28f : 0.24f;
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  engine::Entity& wheels = root.AddChild("Wheels");
  // Odd indices are right and the first two are front, which has to agree with the order of the
  // names: i = 2 is left and rear, "RL".
  for (int i = 0; i < 4; ++i) {
    const float side = (i % 2) ? 1.0f : -1.0f;
    const bool front = i < 2;
    engine::Entity& collider = wheels.AddChild(names[i]);
    // The track is 0.26 less than the width, so each wheel's centre is 0.13 inside the hull's
    // side: at a width of 1.8 it is at 0.77.
    collider.transform().localPosition = {side * track / 2, r, front ? base / 2 : -base / 2};
    auto& c = collider.Add<platform::CarWheelCollider>();
    c.radius = r;
    c.suspensionDistance = design.suspension;
    engine::Entity& model = collider.AddChild("Model");
    if (design.haveRim)
      StyledWheelVisual(model, design, side);
    else
      FixedWheelVisual(model, r, tyreWidth, m.rim, side);
    // The front wheels steer and the rear ones are driven.
    parts.wheels.push_back({&collider, &model, front, !front});
  }

  // Seated low enough that the head stays under the roof.
  parts.driverAt = {-W * 0.22f, std::min(hullTop - 0.2f, H - roofT - 0.86f),
                    cabinZ + cabinL * 0.1f};
  // Just above the roof, whose top is at H.
  parts.policeAt = {0, H + 0.01f, cabinZ};
  parts.policeWidth = W * 0.6f;
  parts.footprint = {W * 1.1f, L * 1.05f};
}

}  // namespace content::vehicles
