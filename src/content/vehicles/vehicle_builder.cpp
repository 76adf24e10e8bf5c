/*
 * Turns an empty entity into a drivable car or motorcycle from one VehicleSpec. BuildVehicle has
 * the body builder fill a BodyParts, and the later steps (controller wiring, shadows, police
 * lights, the VehicleProperties record) read positions, sizes and renderers from it, so the body
 * must come first. AddLamp and AddPlate write into a struct of that same type. Materials sit in
 * function-local statics, made at first use and then shared: paint, glass and neon per design id,
 * the rest across designs.
 */
#include "content/vehicles/vehicle_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/vehicles/bike_rider.h"
#include "content/vehicles/car_driver.h"
#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/rider.h"
#include "content/vehicles/vehicle_parts.h"
#include "content/vehicles/wheel_styles.h"
#include "engine/audio/audio.h"
#include "engine/render/mesh.h"
#include "platform/painting/paintable.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/vehicle_properties.h"

namespace content::vehicles {
namespace {

using engine::Color;
using engine::Mesh;

// A white disc whose alpha falls off from the middle as `alpha(r)` says (r = 1 at the rim).
std::shared_ptr<engine::Texture2D> DiscTexture(const char* name, float (*alpha)(float r)) {
  constexpr int n = 64;
  auto t = std::make_shared<engine::Texture2D>(n, n, name);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres, which keeps the disc symmetric: x = 0 gives -0.984 and x = 63
      // gives 0.984.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      // The corners reach r = 1.39, where a falloff such as (1 - r) squared would climb again to
      // 0.15; forcing 0 from the rim outwards keeps them clear.
      t->SetPixel(x, y, {1, 1, 1, r >= 1 ? 0 : alpha(r)});
    }
  return t;
}

// A soft dark ellipse, the blob shadow every vehicle casts; the neon glow reuses it.
std::shared_ptr<engine::Texture2D> BlobTexture() {
  static auto tex = DiscTexture("Blob", [](float r) { return (1 - r) * (1 - r); });
  return tex;
}

// The contact shadow's: even across most of the body, soft only at its rim.
std::shared_ptr<engine::Material> ContactShadowMaterial() {
  static auto m = [] {
    static auto tex = DiscTexture("Contact Blob", [](float r) {
      // t stays 0 up to r = 0.65, so alpha is 1 there; at r = 0.825 both t and alpha are 0.5, and
      // the fade starts and ends with zero slope.
      const float t = std::clamp((r - 0.65f) / 0.35f, 0.0f, 1.0f);
      return 1 - t * t * (3 - 2 * t);
    });
    auto s = std::make_shared<engine::Material>("Contact Shadow", "Projector/Shadow");
    s->SetTexture("_MainTex", tex);
    s->SetColor("_Color", {0, 0, 0, 0.6f});
    return s;
  }();
  return m;
}

std::shared_ptr<engine::Material> ShadowMaterial() {
  static auto m = [] {
    auto s = std::make_shared<engine::Material>("Blob Shadow", "Projector/Shadow");
    s->SetTexture("_MainTex", BlobTexture());
    s->SetColor("_Color", {0, 0, 0, 0.7f});
    return s;
  }();
  return m;
}

// Keyed by id alone: a second design with an id already seen gets the first one's materials,
// whatever its own flags say. Slots for parts the design lacks stay null, which BuildVehicle tests
// for neon. The reference stays valid because map nodes don't move when others are added.
const TemplateMaterials& MaterialsFor(const VehicleSpec& design) {
  static std::map<std::string, TemplateMaterials> cache;
  auto it = cache.find(design.id);
  if (it != cache.end()) return it->second;
  TemplateMaterials m;
  m.body = PaintMaterial("Body");
  if (design.glass) {
    m.glass = std::make_shared<engine::Material>("Glass", "VehicleGlass");
    m.glass->SetColor("_Color", {0, 0, 0, 0.5f});
    m.glass->SetFloat("_ReflectionAmount", 0.6f);
  }
  // The vehicle's own rim paint is named "Rim": fixed wheels carry it in slots of that
  // name, and a wheel change finds them by it.
  if (design.rimPaint) m.rim = PaintMaterial("Rim");
  if (design.neon) {
    m.neon = std::make_shared<engine::Material>("Neon", "Projector/Neon");
    m.neon->SetTexture("_MainTex", BlobTexture());
    m.neon->SetColor("_Color", Color::white());
  }
  return cache.emplace(design.id, std::move(m)).first->second;
}

// The orthographic size is half the extent along the vehicle, and the aspect ratio gives the
// extent across it. A footprint of {1.8, 4.4} at scale 1.1 gives size 2.42 and aspect 0.409, an
// area 1.98 wide and 4.84 long. footprint.y is a divisor, so it must not be zero.
engine::Projector& AddProjector(engine::Entity& root, const char* name, glm::vec2 footprint,
                                std::shared_ptr<engine::Material> material, float scale) {
  engine::Entity& object = root.AddChild(name);
  object.transform().localPosition = {0, 2.0f, 0};
  object.transform().localRotation = engine::EulerToQuat({90, 0, 0});  // looking down
  auto& projector = object.Add<engine::Projector>();
  projector.material = std::move(material);
  projector.orthographic = true;
  projector.orthographicSize = footprint.y * 0.5f * scale;
  projector.aspectRatio = footprint.x / footprint.y;
  // Measured from the projector, so the volume reaches 2 m below the root's origin.
  projector.farClipPlane = 4;
  return projector;
}

engine::Entity& AddPoliceLights(engine::Entity& root, const BodyParts& parts) {
  engine::Entity& bar = root.AddChild("PoliceLights");
  bar.transform().localPosition = parts.policeAt;
  const float w = parts.policeWidth;
  static const auto red = Lamp("Police Red", {0.8f, 0.05f, 0.05f});
  static const auto blue = Lamp("Police Blue", {0.05f, 0.1f, 0.9f});
  red->SetColor("_EmissionColor", {1, 0.1f, 0.1f, 1});
  blue->SetColor("_EmissionColor", {0.1f, 0.2f, 1, 1});
  Part(bar, "Bar", Mesh::Box({w, 0.05f, 0.16f}), TrimMaterial());
  // For w = 1 the red lens spans -0.475 to -0.025 and the blue one mirrors it, leaving a 0.05 gap
  // in the middle.
  Part(bar, "Red", Mesh::Box({w * 0.45f, 0.08f, 0.14f}), red, {-w * 0.25f, 0.06f, 0});
  Part(bar, "Blue", Mesh::Box({w * 0.45f, 0.08f, 0.14f}), blue, {w * 0.25f, 0.06f, 0});
  for (int side = 0; side < 2; ++side) {
    engine::Entity& glow = bar.AddChild(side ? "BlueGlow" : "RedGlow");
    glow.transform().localPosition = {side ? w * 0.25f : -w * 0.25f, 0.15f, 0};
    auto& light = glow.Add<engine::Light>();
    light.type = engine::Light::Type::Point;
    light.color = side ? Color{0.1f, 0.2f, 1, 1} : Color{1, 0.1f, 0.1f, 1};
    light.range = 8;
    light.intensity = 2;
  }
  // Starts switched off; the record's paint.lights.police keeps the handle for turning it on.
  bar.SetActive(false);
  return bar;
}

}  // namespace

engine::Projector& AddContactShadow(engine::Entity& root, glm::vec2 footprint) {
  // A little wider than the body, so that it shows beside it from the chase camera.
  auto& projector = AddProjector(root, "ContactShadow", footprint, ContactShadowMaterial(), 1.3f);
  // Its volume ends a metre under the body: it fades out as the vehicle leaves the ground.
  projector.farClipPlane = 3;
  return projector;
}

std::shared_ptr<engine::Material> TrimMaterial() {
  static auto m = Plain("Trim", {0.08f, 0.08f, 0.09f}, 0.2f);
  return m;
}
std::shared_ptr<engine::Material> DarkMaterial() {
  static auto m = Plain("Dark Metal", {0.2f, 0.2f, 0.22f}, 0.5f);
  return m;
}
std::shared_ptr<engine::Material> SeatMaterial() {
  static auto m = Plain("Seat", {0.1f, 0.07f, 0.05f}, 0.35f);
  return m;
}
std::shared_ptr<engine::Material> PlateMaterial() {
  static auto m = Plain("Plate", {0.95f, 0.95f, 0.9f}, 0.4f);
  return m;
}
std::shared_ptr<engine::Material> HeadLampMaterial() {
  static auto m = Lamp("Head Lamp", {0.9f, 0.9f, 0.85f});
  return m;
}
// AddLamp hands this one object to each brake lamp, so changing it in place, say to make a lamp
// glow, would reach other vehicles too.
std::shared_ptr<engine::Material> BrakeLampMaterial() {
  static auto m = Lamp("Brake Lamp", {0.5f, 0.02f, 0.02f});
  return m;
}

// Head and brake lamps are counted separately, so the first of each is "HeadLight1" and
// "BrakeLight1". A lens and its light are pushed together, so index i in the lamp list matches
// index i in the light list.
void AddLamp(engine::Entity& parent, BodyParts& parts, bool head, const glm::vec3& at,
             const glm::vec3& size, float forward) {
  const int n = static_cast<int>(head ? parts.headLamps.size() : parts.brakeLamps.size());
  const std::string name = std::string(head ? "HeadLight" : "BrakeLight") + std::to_string(n + 1);
  auto& lamp =
      Part(parent, name, Mesh::Box(size), head ? HeadLampMaterial() : BrakeLampMaterial(), at);
  engine::Entity& source = lamp.entity().AddChild("Light");
  // Only the sign of `forward` counts, and zero faces backwards. The light has its own child
  // entity so that turning it leaves the lens box alone.
  source.transform().localRotation = engine::EulerToQuat({0, forward > 0 ? 0.0f : 180.0f, 0});
  auto& light = source.Add<engine::Light>();
  light.type = head ? engine::Light::Type::Spot : engine::Light::Type::Point;
  light.range = head ? 30.0f : 3.0f;
  light.spotAngle = 50;
  light.intensity = head ? 1.5f : 0.8f;
  light.set_enabled(false);
  (head ? parts.headLamps : parts.brakeLamps).push_back(&lamp);
  (head ? parts.headLights : parts.brakeLights).push_back(&light);
}

void AddPlate(engine::Entity& parent, BodyParts& parts, const glm::vec3& at,
              const glm::vec3& size) {
  auto& plate = Part(parent, "Plate", Mesh::Box(size), PlateMaterial(), at, {0, 180, 0});
  engine::Entity& label = plate.entity().AddChild("PlateText");
  // Half the thickness puts the text on the plate's face, and 2 mm more keep the two surfaces from
  // flickering: a plate 0.02 thick gives 0.012. As the plate is turned by 180 degrees, this +z
  // side faces the parent's rear.
  label.transform().localPosition = {0, 0, size.z * 0.5f + 0.002f};
  auto& text = label.Add<engine::Text>();
  text.color = {0.05f, 0.05f, 0.2f, 1};
  text.fontSize = 32;
  text.richText = false;
  // There is one slot, so a further plate replaces this one and the record then points at the last
  // plate added.
  parts.plate = &text;
}

void BuildVehicle(engine::Entity& root, const VehicleSpec& design, const engine::Template& self) {
  const TemplateMaterials& materials = MaterialsFor(design);
  const bool car = design.type() == platform::VehicleType::Car;
  root.tag = "Vehicle";

  BodyParts parts;
  if (car)
    BuildCarBody(root, design, materials, parts);
  else
    BuildBikeBody(root, design, materials, parts);

  // The first body renderer carries the decal canvas.
  if (!parts.body.empty()) parts.body.front()->entity().Add<platform::painting::Paintable>();

  auto& controller = root.Add<platform::VehicleController>();
  controller.vehicleType = design.type();
  controller.maxEngineTorque = design.torque;
  controller.brakeTorque = design.brakeTorque;
  controller.maxSpeed = design.maxSpeed;
  controller.wheelCatalogue = WheelStyles();
  WireBodyParts(root, parts, controller);

  auto& shadow = AddProjector(root, "Shadow", parts.footprint, ShadowMaterial(), 1.1f);
  // Stays null for a design without neon, and the record then carries that null; otherwise the
  // glow exists but starts switched off.
  engine::Projector* neon = nullptr;
  if (materials.neon) {
    neon = &AddProjector(root, "Neon", parts.footprint, materials.neon, 1.5f);
    neon->entity().SetActive(false);
  }
  engine::Entity& police = AddPoliceLights(root, parts);
  AddContactShadow(root, parts.footprint);

  auto& record = root.Add<gravelon::VehicleProperties>();
  record.ID = design.id;
  record.name = design.name;
  record.price = design.price;
  record.engineType = design.engineType;
  record.engineSound = design.engineSound;
  record.hornSound = design.horn;
  record.currrentwheel = design.wheel;
  record.frontSuspension = record.rearSuspension = design.suspension;
  record.vehicleBodykit.haveRim = design.haveRim;
  record.vehicleBodykit.plateText = parts.plate;
  auto& paint = record.vehiclePaint;
  // The slots follow the order in which the body builder listed its renderers, so the first is
  // also the one with the decal canvas. A fourth renderer would get no slot.
  if (!parts.body.empty()) {
    paint.body.myMeshRenderer = parts.body[0];
    if (parts.body.size() > 1) paint.body.myMeshRenderer2 = parts.body[1];
    if (parts.body.size() > 2) paint.body.myMeshRenderer3 = parts.body[2];
    paint.body.material = materials.body;
  }
  if (parts.glass) {
    paint.glass.myMeshRenderer = parts.glass;
    paint.glass.material = materials.glass;
  }
  paint.rim.material = materials.rim;
  paint.lights.shadow = &shadow;
  paint.lights.neon = neon;
  paint.lights.police = &police;
  // A bare pointer, so the template has to outlive the record; the catalog's templates are static.
  record.prefab = &self;

  if (car)
    AddCarDriver(root, parts.driverAt, controller);
  else
    AddBikeRider(root, parts.driverAt, controller);
}

}  // namespace content::vehicles
