// Motorcycle bodies: frame, engine, painted tank, side panels or fairing and fenders,
// seat, raked fork and handlebar, lamps, plate, exhaust and two spoked wheels.
#include <cmath>

#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/vehicle_parts.h"
#include "content/vehicles/wheel_styles.h"
#include "engine/math_functions.h"
#include "engine/render/mesh.h"
#include "platform/vehicle/wheel_collider.h"

namespace content::vehicles {
namespace {

using engine::Mesh;

// The wheelbase is a share of the length, while seatY and tyreWidth are absolute distances that
// don't grow with the bike.
struct BikeProportions {
  float wheelbase;  // share of the length
  // Kept in degrees because the fork's rotation takes degrees; only the sine and cosine that place
  // the fork need radians.
  float rake;       // fork angle from vertical, degrees
  float seatY;      // seat height over the wheel tops
  // The rear tyre's width. The front tyre gets 85% of it and both fenders 130%, so changing it
  // moves those too.
  float tyreWidth;
};

BikeProportions ProportionsOf(Shape shape) {
  switch (shape) {
    case Shape::Scooter: return {0.68f, 25, 0.25f, 0.11f};
    case Shape::Offroad: return {0.7f, 27, 0.45f, 0.1f};
    case Shape::Chopper: return {0.74f, 38, 0.05f, 0.16f};
    // Catches the sportbike and also a shape that isn't a motorcycle, so the caller gets usable
    // numbers for any value.
    default: return {0.68f, 24, 0.3f, 0.17f};
  }
}

// Merges a disc and `count` thin boxes into one mesh that turns about X. Each box is first lifted
// by 0.42 of the radius, so its inner end lies near the axle, then rotated about the centre. With
// the two poses swapped, the boxes would turn in place above the axle instead of fanning out. A
// count of 8 gives steps of 45 degrees, 24 gives 15.
std::shared_ptr<Mesh> Spokes(float radius, float width, int count) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Spokes";
  AppendTransformed(*mesh, *Mesh::Cylinder(radius * 0.92f, width * 0.5f, 24), Pose({0, 0, 0}));
  const auto spoke = Mesh::Box({0.01f, radius * 0.85f, 0.015f});
  for (int i = 0; i < count; ++i)
    AppendTransformed(*mesh, *spoke,
                      Pose({0, 0, 0}, {360.0f * i / count, 0, 0}) * Pose({0, radius * 0.42f, 0}));
  return mesh;
}

}  // namespace

// Builds in the root's space with +Z forward, the ground at y = 0 and the origin midway between
// the axles. With length 2, wheel radius 0.3 and sportbike proportions, the wheelbase is 1.36, the
// axles sit at z = 0.68 and -0.68, and the seat is at 0.6 + 0.3 = 0.9. Later heights follow from
// seatY or r, so a change to either carries through the whole bike.
void BuildBikeBody(engine::Entity& root, const VehicleSpec& design, const TemplateMaterials& m,
                   BodyParts& parts) {
  const BikeProportions p = ProportionsOf(design.shape);
  const float L = design.length, r = design.wheelRadius;
  const float base = L * p.wheelbase;
  const float frontZ = base / 2, rearZ = -base / 2;
  const float seatY = 2 * r + p.seatY;
  const float tankY = seatY + 0.05f;
  // Without a rim material the spokes fall back to chrome.
  const auto rim = m.rim ? m.rim : ChromeMaterial();

  engine::Entity& body = root.AddChild("Body");
  // Painted parts: the tank carries the decal; the second panel is the fairing, shield
  // or side covers; the third the fenders.
  auto fenders = std::make_shared<Mesh>();
  // Both fenders go into one mesh so that they form a single painted panel.
  fenders->name = "Fenders";
  // Only the front fender is raised on off-road bikes, to leave a gap over the tyre; the rear one
  // keeps its 0.04.
  const float fenderLift = design.shape == Shape::Offroad ? 0.18f : 0.05f;
  AppendTransformed(*fenders, *Mesh::Box({p.tyreWidth * 1.3f, 0.03f, r * 1.3f}),
                    Pose({0, 2 * r + fenderLift, frontZ}, {-10, 0, 0}));
  AppendTransformed(*fenders, *Mesh::Box({p.tyreWidth * 1.3f, 0.03f, r * 1.4f}),
                    Pose({0, 2 * r + 0.04f, rearZ + r * 0.3f}, {15, 0, 0}));

  // Each case adds exactly two painted panels, the first with the atlas layout, so the fenders
  // added afterwards come third whatever the shape. A new case has to keep that count and order.
  switch (design.shape) {
    case Shape::Scooter: {
      parts.body.push_back(&Part(body, "RearCowl", AtlasBox({0.36f, 0.3f, L * 0.38f}), m.body,
                                 {0, seatY - 0.2f, rearZ + L * 0.2f}));
      // One panel from two boxes: the upright leg shield, leaning back, and the flat floor board
      // between the wheels.
      auto shield = std::make_shared<Mesh>();
      shield->name = "Shield";
      AppendTransformed(*shield, *Mesh::Box({0.42f, 0.7f, 0.06f}),
                        Pose({0, seatY + 0.05f, frontZ - 0.25f}, {-15, 0, 0}));
      AppendTransformed(*shield, *Mesh::Box({0.34f, 0.05f, L * 0.3f}), Pose({0, r * 0.9f, 0.05f}));
      parts.body.push_back(&Part(body, "Shield", shield, m.body));
      break;
    }
    case Shape::Chopper: {
      parts.body.push_back(&Part(body, "Tank", AtlasBox({0.3f, 0.2f, 0.55f}), m.body,
                                 {0, tankY + 0.1f, frontZ - 0.55f}, {-8, 0, 0}));
      parts.body.push_back(&Part(body, "SideCovers", Mesh::Box({0.32f, 0.18f, 0.3f}), m.body,
                                 {0, seatY - 0.15f, rearZ + 0.55f}));
      break;
    }
    case Shape::Offroad: {
      parts.body.push_back(
          &Part(body, "Tank", AtlasBox({0.26f, 0.18f, 0.4f}), m.body, {0, tankY, frontZ - 0.45f}));
      parts.body.push_back(&Part(body, "NumberBoards", Mesh::Box({0.34f, 0.22f, 0.3f}), m.body,
                                 {0, seatY - 0.12f, rearZ + 0.35f}));
      break;
    }
    default: {  // sportbike
      parts.body.push_back(
          &Part(body, "Tank", AtlasBox({0.34f, 0.22f, 0.45f}), m.body, {0, tankY, frontZ - 0.5f}));
      // One panel from three boxes: the nose ahead of the tank, the lower cowl around the engine
      // and the tail behind the seat.
      auto fairing = std::make_shared<Mesh>();
      fairing->name = "Fairing";
      AppendTransformed(*fairing, *Mesh::Box({0.44f, 0.45f, 0.5f}),
                        Pose({0, seatY - 0.05f, frontZ - 0.25f}, {-20, 0, 0}));
      AppendTransformed(*fairing, *Mesh::Box({0.38f, 0.32f, 0.6f}), Pose({0, r * 1.4f, 0.05f}));
      AppendTransformed(*fairing, *Mesh::Box({0.24f, 0.14f, 0.45f}),
                        Pose({0, seatY + 0.06f, rearZ + 0.25f}, {12, 0, 0}));
      parts.body.push_back(&Part(body, "Fairing", fairing, m.body));
      break;
    }
  }
  parts.body.push_back(&Part(body, "Fenders", fenders, m.body));

  // Glass is optional: with no glass material nothing is built and parts.glass keeps its value.
  // The scooter's screen is centred 0.55 above the seat because its shield already reaches about
  // 0.39 above it.
  if (m.glass)
    parts.glass = &Part(
        body, "Windscreen", Mesh::Box({0.34f, 0.24f, 0.02f}), m.glass,
        {0, seatY + (design.shape == Shape::Scooter ? 0.55f : 0.3f), frontZ - 0.33f}, {-30, 0, 0});

  // Frame, engine, seat, exhaust.
  const float frameLen = base * 0.75f;
  // From here on, parts hang directly on the root and aren't added to parts.body, which keeps them
  // out of the painted panels.
  Part(root, "Frame", Mesh::Box({0.07f, 0.07f, frameLen}), DarkMaterial(), {0, r * 1.7f, 0},
       {-12, 0, 0});
  Part(root, "Engine", Mesh::Box({0.3f, 0.32f, 0.4f}),
       design.shape == Shape::Chopper ? ChromeMaterial() : DarkMaterial(), {0, r * 1.15f, 0.05f});
  Part(root, "Seat", Mesh::Box({0.28f, 0.08f, design.shape == Shape::Chopper ? 0.4f : 0.6f}),
       SeatMaterial(), {0, seatY, rearZ + base * 0.38f});
  // A cylinder's axis is X, as the wheels use it, so the 90 degree yaw lays the pipe along the
  // bike.
  Part(root, "Exhaust", Mesh::Cylinder(0.045f, 0.9f, 10), ChromeMaterial(),
       {0.2f, r * 0.9f, rearZ + 0.35f}, {0, 90, -5});

  // Fork and handlebar, raked back from the front axle.
  const float forkLen = seatY + 0.35f - r;
  // The fork length is measured from the front axle, at height r, to 0.35 above the seat, along
  // the raked line.
  const float rake = p.rake * engine::math::kDegToRad;
  // A box is positioned by its centre, so the legs are placed half their length up the raked line,
  // which puts their lower ends at the axle. For a chopper with r = 0.3 the seat is at 0.65 and
  // the fork 0.7 long; at 38 degrees its middle is at y = 0.576, 0.215 behind the axle.
  const glm::vec3 forkMid{0, r + std::cos(rake) * forkLen / 2,
                          frontZ - std::sin(rake) * forkLen / 2};
  for (float side : {-1.0f, 1.0f})
    Part(root, side < 0 ? "ForkL" : "ForkR", Mesh::Box({0.04f, forkLen, 0.04f}), ChromeMaterial(),
         forkMid + glm::vec3(side * 0.09f, 0, 0), {-p.rake, 0, 0});
  // The same line followed for the full length. The handlebar and head lamp hang from this point,
  // so they follow a change of rake or seat height.
  const glm::vec3 forkTop{0, r + std::cos(rake) * forkLen, frontZ - std::sin(rake) * forkLen};
  // AddBikeRider looks this part up by name and works out the hand grips from the mesh's width
  // along X, so the name and the bar's direction both matter to it.
  Part(root, "Handlebar",
       Mesh::Box({design.shape == Shape::Chopper ? 0.8f : 0.65f, 0.035f, 0.035f}), DarkMaterial(),
       forkTop + glm::vec3(0, 0.05f, 0));

  AddLamp(root, parts, true, forkTop + glm::vec3(0, -0.12f, 0.1f), {0.16f, 0.14f, 0.05f}, 1);
  AddLamp(root, parts, false, {0, seatY - 0.02f, rearZ - 0.05f}, {0.14f, 0.06f, 0.04f}, -1);
  AddPlate(root, parts, {0, 2 * r - 0.02f, rearZ - 0.1f}, {0.2f, 0.13f, 0.01f});

  // Wheels: front steers, rear is driven. Models spin on X with their spokes in rim paint.
  engine::Entity& wheels = root.AddChild("Wheels");
  for (int i = 0; i < 2; ++i) {
    const bool front = i == 0;
    engine::Entity& collider = wheels.AddChild(front ? "Front" : "Rear");
    collider.transform().localPosition = {0, r, front ? frontZ : rearZ};
    collider.Add<platform::BikeWheelCollider>().radius = r;
    // The visuals sit under a child of the collider, and the slot below records both, because the
    // controller is handed collider and model separately.
    engine::Entity& model = collider.AddChild("Model");
    const float width = front ? p.tyreWidth * 0.85f : p.tyreWidth;
    Part(model, "Tyre", Mesh::Cylinder(r, width, 28), TyreMaterial());
    Part(model, "Spokes", Spokes(r * 0.8f, width, design.shape == Shape::Offroad ? 24 : 8), rim);
    Part(model, "Hub", Mesh::Cylinder(r * 0.12f, width * 1.2f, 10), ChromeMaterial());
    // The last two values are canSteer and canPower, in that order.
    parts.wheels.push_back({&collider, &model, front, !front});
  }

  // The seat's top is 0.04 above its centre, so the rider's point lies just over the cushion and
  // slightly behind its middle.
  parts.driverAt = {0, seatY + 0.05f, rearZ + base * 0.36f};
  parts.policeAt = {0, seatY + 0.12f, rearZ + 0.05f};
  parts.policeWidth = 0.3f;
  parts.footprint = {0.7f, L * 1.05f};
}

}  // namespace content::vehicles
