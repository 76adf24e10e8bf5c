/*
 * Turns a small table of designs into templates, and templates into finished traffic cars.
 * CivilianModels and PoliceModel make their models once, on first call, and register a template
 * for each whose builder runs BuildBody on a copy of the model. BuildTrafficCar spawns that
 * template and adds what depends on the role: physics, sound, lamps, the traffic component, and
 * the alarm or police parts. It finds children such as "Alarm", "RaycastPoint" and "PoliceLights"
 * by name, so those names must match the ones given while the body is built.
 */
#include "content/traffic/traffic_models.h"

#include <cmath>
#include <deque>
#include <glm/gtc/quaternion.hpp>

#include "content/named_child.h"
#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/rider.h"
#include "content/vehicles/vehicle_parts.h"
#include "content/vehicles/vehicle_sound_assets.h"
#include "content/vehicles/wheel_styles.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "gameplay/car_alarm.h"
#include "gameplay/random_driver.h"
#include "gameplay/traffic_ai_vehicle.h"
#include "gameplay/traffic_car.h"
#include "gameplay/vehicle_control.h"
#include "gameplay/weather_manager.h"
#include "platform/traffic/traffic_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace content::traffic {
namespace {

using engine::Color;
using engine::Mesh;
using vehicles::Shape;

std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds, const char* synth) {
  return std::make_shared<engine::AudioClip>(name, seconds, synth);
}

// The siren's tones (wail and yelp of two pitches) and the short whoop a chase opens
// with.
const std::vector<std::shared_ptr<engine::AudioClip>>& SirenTones() {
  static const std::vector<std::shared_ptr<engine::AudioClip>> tones = {
      Clip("Siren Wail", 4, "siren:0"), Clip("Siren Yelp", 2, "siren:1"),
      Clip("Siren Wail Slow", 6, "siren:2"), Clip("Siren Yelp Fast", 1.5f, "siren:3")};
  return tones;
}
std::shared_ptr<engine::AudioClip> StartTone() {
  static auto clip = Clip("Siren Whoop", 1, "siren:5");
  return clip;
}
std::shared_ptr<engine::AudioClip> AlarmTone() {
  static auto clip = Clip("Car Alarm", 1, "horn:4");
  return clip;
}

// One material shared by all traffic cars: a change to it shows on each of them.
std::shared_ptr<engine::Material> GlassMaterial() {
  static auto m = [] {
    auto g = std::make_shared<engine::Material>("Glass", "VehicleGlass");
    g->SetColor("_Color", {0, 0, 0, 0.5f});
    g->SetFloat("_ReflectionAmount", 0.6f);
    return g;
  }();
  return m;
}

// Builds the bar from two coloured halves and a point light over each. With w = 1 the red half
// spans -0.475 to -0.025 and the blue one 0.025 to 0.475, which leaves a gap of 0.05 in the
// middle. The two lamp materials are static and so shared by all police cars.
void AddLightBar(engine::Entity& root, const vehicles::BodyParts& parts) {
  engine::Entity& bar = root.AddChild("PoliceLights");
  bar.transform().localPosition = parts.policeAt;
  const float w = parts.policeWidth;
  static const auto red = vehicles::Lamp("Police Red", {0.9f, 0.05f, 0.05f});
  static const auto blue = vehicles::Lamp("Police Blue", {0.05f, 0.1f, 0.95f});
  vehicles::Part(bar, "Bar", Mesh::Box({w, 0.06f, 0.2f}), vehicles::TrimMaterial());
  vehicles::Part(bar, "Red", Mesh::Box({w * 0.45f, 0.1f, 0.18f}), red, {-w * 0.25f, 0.07f, 0});
  vehicles::Part(bar, "Blue", Mesh::Box({w * 0.45f, 0.1f, 0.18f}), blue, {w * 0.25f, 0.07f, 0});
  for (int side = 0; side < 2; ++side) {
    engine::Entity& glow = bar.AddChild(side ? "BlueGlow" : "RedGlow");
    glow.transform().localPosition = {side ? w * 0.25f : -w * 0.25f, 0.2f, 0};
    auto& light = glow.Add<engine::Light>();
    light.type = engine::Light::Type::Point;
    light.color = side ? Color{0.1f, 0.2f, 1, 1} : Color{1, 0.1f, 0.1f, 1};
    light.range = 12;
    light.intensity = 3;
  }
  // Starts switched off; BuildTrafficCar hands this object to the police AI as its lights.
  bar.SetActive(false);
}

// A parked car's alarm: both indicators flash amber while its sound loops.
void AddAlarm(engine::Entity& root, const vehicles::BodyParts& parts) {
  engine::Entity& alarm = root.AddChild("Alarm");
  static const auto amber = vehicles::Lamp("Alarm Amber", {1, 0.55f, 0.05f});
  for (const auto* lamp : parts.headLamps) {
    // The lamp's local position is reused under "Alarm", which is itself left unmoved under the
    // root, so the flash sits 0.12 above a lamp placed directly under the root.
    const glm::vec3 at = lamp->transform().localPosition + glm::vec3(0, 0.12f, 0);
    vehicles::Part(alarm, "Flash", Mesh::Box({0.12f, 0.08f, 0.05f}), amber, at);
  }
  auto& sound = alarm.Add<engine::AudioSource>();
  sound.clip = AlarmTone();
  sound.loop = true;
  sound.playWhenCreated = true;
  sound.spatialBlend = 1;
  sound.minDistance = 12;
  sound.outputAudioMixerGroup = engine::AudioMixer::Get("vehicle").masterGroup();
  // Dark and silent from the start. Every model carries this object, but only a parked car gets a
  // CarAlarm that refers to it.
  alarm.SetActive(false);
}

// The builder behind each template. BuildCarBody fills `parts`, and the wiring, light bar, alarm,
// shadow and rider all read their positions from it, so it has to run first. The controller must
// exist before WireBodyParts and BuildRider, which both take it.
void BuildBody(engine::Entity& root, const TrafficModel& model) {
  vehicles::TemplateMaterials m;
  m.body = vehicles::PaintMaterial("Body");
  m.body->SetColor("_Color", model.color);
  m.glass = GlassMaterial();
  m.rim = vehicles::PaintMaterial("Rim");
  vehicles::BodyParts parts;
  vehicles::BuildCarBody(root, model.design, m, parts);
  root.tag = "Vehicle";

  auto& controller = root.Add<platform::VehicleController>();
  controller.vehicleType = platform::VehicleType::Car;
  controller.maxEngineTorque = model.design.torque;
  controller.brakeTorque = model.design.brakeTorque;
  controller.maxSpeed = model.design.maxSpeed;
  controller.useNOS = false;
  vehicles::WireBodyParts(root, parts, controller);

  // The steering's rays start at the front bumper, at bumper height.
  engine::Entity& rays = root.AddChild("RaycastPoint");
  // For the 4.5 long sedan this is 2.25 + 0.3 = 2.55 ahead of the root's origin.
  rays.transform().localPosition = {0, 0.6f, model.design.length / 2 + 0.3f};

  // Police roles look up "PoliceLights" by name later, so they need a model with this flag set.
  if (model.police) AddLightBar(root, parts);
  AddAlarm(root, parts);
  vehicles::AddContactShadow(root, parts.footprint);
  if (model.withDriver)
    vehicles::BuildRider(root, vehicles::RiderPose::Seated, parts.driverAt, &controller);
}

// Fills in what the traffic designs have in common. Fields not set here, such as the wheel radius
// that HandlingOf reads, keep the spec's defaults; a model that differs changes its design
// afterwards, as the police car does with its top speed.
vehicles::VehicleSpec Car(const char* id, Shape shape, float length, float width, float height,
                          float torque) {
  vehicles::VehicleSpec s;
  s.id = id;
  s.name = id;
  s.shape = shape;
  s.length = length, s.width = width, s.height = height;
  s.torque = torque;
  s.maxSpeed = 160;
  s.haveRim = false;
  s.neon = false;
  return s;
}

// Derives the physics hull from the design. The hull starts at the ground clearance, a share of
// the wheel radius, and ends at the roof. With a wheel radius of 0.4 and a height of 1.5, a sedan
// has a clearance of 0.22 and a hull 1.28 high centred at 0.86.
platform::VehicleHandling HandlingOf(const vehicles::VehicleSpec& d) {
  platform::VehicleHandling h;
  const float clearance = d.wheelRadius * (d.shape == Shape::Suv ? 0.9f : 0.55f);
  h.hullCenter = {0, clearance + (d.height - clearance) / 2, 0};
  h.hullSize = {d.width, d.height - clearance, d.length};
  // Weight goes by shape, not by model: the van is built on the Suv shape, so it weighs 1800 too.
  h.mass = d.shape == Shape::Suv ? 1800 : 1300;
  h.brakeGain = 2;
  return h;
}

std::vector<TrafficModel> MakeModels() {
  std::vector<TrafficModel> models = {
      {.design = Car("traffic-sedan", Shape::Sedan, 4.5f, 1.8f, 1.45f, 260),
       .color = {0.85f, 0.85f, 0.82f, 1}},
      {.design = Car("traffic-taxi", Shape::Sedan, 4.7f, 1.85f, 1.5f, 260),
       .color = {0.95f, 0.75f, 0.1f, 1}},
      {.design = Car("traffic-hatch", Shape::Sedan, 3.8f, 1.7f, 1.5f, 200),
       .color = {0.2f, 0.35f, 0.7f, 1}},
      {.design = Car("traffic-coupe", Shape::Coupe, 4.3f, 1.85f, 1.25f, 320),
       .color = {0.75f, 0.1f, 0.1f, 1}},
      {.design = Car("traffic-suv", Shape::Suv, 4.8f, 1.95f, 1.8f, 340),
       .color = {0.12f, 0.13f, 0.15f, 1}},
      {.design = Car("traffic-van", Shape::Suv, 5.0f, 1.95f, 2.1f, 300),
       .color = {0.9f, 0.92f, 0.95f, 1}},
  };
  models[2].withDriver = false;  // some cars go by with their driver out of sight
  // What each is heard with (family 1 car: four, six, V6; 3 heavy: V-twin, V8, diesel).
  const int engines[][2] = {{1, 0}, {1, 1}, {1, 0}, {1, 2}, {3, 2}, {3, 2}};
  // Rows are matched to models by position, so the coupe at index 3 gets {1, 2}. A model added to
  // the list needs a row at the same place, or this loop reads past the end of the table.
  for (std::size_t i = 0; i < models.size(); ++i) {
    models[i].design.engineType = engines[i][0];
    models[i].design.engineSound = engines[i][1];
  }
  return models;
}

// The catalogue's engine sound of a design's family and index, if it has one.
const engine::Template* EngineSound(const vehicles::VehicleSpec& design) {
  const auto& engines = vehicles::SoundCatalogue().enignes;
  // An index outside the family gives null instead of reading out of range, as does an unknown
  // family below; the car is then built without an engine sound.
  auto pick = [&](const auto& family) -> const engine::Template* {
    const int i = design.engineSound;
    return i >= 0 && i < static_cast<int>(family.size()) ? family[i].exteriorSounds : nullptr;
  };
  switch (design.engineType) {
    case 0: return pick(engines.bike);
    case 1: return pick(engines.car);
    case 2: return pick(engines.sport);
    case 3: return pick(engines.heavy);
    default: return nullptr;
  }
}

// A deque, because adding at its end leaves existing elements where they are. Models keep plain
// pointers to these templates, and a vector would invalidate them when it grows.
std::deque<engine::Template>& Templates() {
  static std::deque<engine::Template> prefabs;
  return prefabs;
}

// Completes a model with its handling and template. The builder holds its own copy, so it doesn't
// depend on the caller's variable staying alive. That copy is taken after the handling is set but
// before `prefab` is, so the copy's `prefab` stays null.
void MakeTemplate(TrafficModel& model) {
  model.handling = HandlingOf(model.design);
  const TrafficModel copy = model;
  Templates().emplace_back(model.design.id,
                           [copy](engine::Entity& root) { BuildBody(root, copy); });
  model.prefab = &Templates().back();
}

}  // namespace

const std::vector<TrafficModel>& CivilianModels() {
  static const std::vector<TrafficModel> models = [] {
    auto m = MakeModels();
    // Taken by reference so that the handling and the template pointer land in the stored element.
    // With a copy, `prefab` would stay null, and BuildTrafficCar dereferences it unchecked.
    for (auto& model : m) MakeTemplate(model);
    return m;
  }();
  return models;
}

const TrafficModel& PoliceModel() {
  static const TrafficModel model = [] {
    TrafficModel m{.design = Car("traffic-police", Shape::Sedan, 4.8f, 1.85f, 1.45f, 420),
                   .color = {0.06f, 0.07f, 0.1f, 1}};
    m.design.maxSpeed = 200;
    m.design.engineType = 3, m.design.engineSound = 1;  // a V8 interceptor
    m.police = true;
    // Comes last because the template keeps the model as it is at this moment: were `police` set
    // afterwards, the cars would be built without a light bar.
    MakeTemplate(m);
    return m;
  }();
  return model;
}

// Expects a model from CivilianModels or PoliceModel, whose `prefab` is set. Components are added
// in dependency order: the body or driver first, then the traffic component, then the game rules
// that point to one another.
engine::Entity& BuildTrafficCar(engine::Entity& parent, const TrafficModel& model, TrafficRole role,
                                const glm::vec3& position, const glm::vec3& direction) {
  // Yaw about the vertical axis, measured from +Z: {1, 0, 0} gives 90 degrees and {-1, 0, 0} gives
  // -90. Height is ignored, the length doesn't matter, and a zero direction faces +Z.
  const glm::quat facing = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
  engine::Entity& root = model.prefab->Spawn(position, facing, &parent.transform());
  if (role == TrafficRole::Parked) {
    // A parked car rolls nowhere: a body that a knock can shove and that then sleeps,
    // without wheels to cast every sub-step.
    auto& body = root.Add<engine::Rigidbody>();
    body.set_mass(model.handling.mass);
    body.set_centerOfMass(model.handling.centerOfMass);
    body.set_canSleep(true);
    // Down to the ground, so that it stands where its wheels would.
    const float top = model.handling.hullCenter.y + model.handling.hullSize.y / 2;
    // The box reaches from y = 0 to the roof. With a hull 1.28 high centred at 0.86, `top` is 1.5
    // and the box is centred at 0.75.
    auto& hull = root.Add<engine::BoxCollider>();
    hull.set_center({0, top / 2, 0});
    hull.set_size({model.handling.hullSize.x, top, model.handling.hullSize.z});
  } else {
    // The waiting police car takes this branch as well: it stands still but has full vehicle
    // physics.
    platform::VehicleDriver::Attach(root, model.handling);
    // Moving traffic is heard going by: its engine follows its driver's revs and throttle.
    if (const engine::Template* engineSound = EngineSound(model.design)) {
      engine::Entity& sound = engineSound->Spawn(&root.transform());
      // Puts the sound at the car's own origin, whatever placement the spawn gave it.
      sound.transform().localPosition = glm::vec3(0);
      sound.transform().localRotation = glm::quat(1, 0, 0, 0);
      if (auto* source = sound.Get<engine::AudioSource>()) source->minDistance = 5;
    }
  }
  // After dark (and in rain and snow) moving traffic drives with its lamps lit, as the
  // player does; a parked car stands dark.
  if (auto* controller = root.Get<platform::VehicleController>()) {
    controller->castsLight = false;
    const auto* weather = gravelon::WeatherManager::manage;
    // Decided once, while the car is built, so a later change of weather isn't picked up here.
    // Without a weather manager the lamps stay off.
    controller->SetLowBeamHeadLights(role != TrafficRole::Parked && weather &&
                                     weather->current().headLights);
  }
  auto& vehicle = root.Add<platform::traffic::TrafficVehicle>();
  // The traffic system's `parked` also covers the waiting police car, while `carParking` below
  // means the Parked role alone. So Police0 stands still for the system, yet gets police parts and
  // no alarm.
  vehicle.parked = role == TrafficRole::Parked || role == TrafficRole::WaitingPolice;
  auto& car = root.Add<gravelon::TrafficCar>();
  car.carParking = role == TrafficRole::Parked;
  car.police = role == TrafficRole::Police || role == TrafficRole::WaitingPolice;
  engine::Entity* driver = model.withDriver ? &Child(root, "Driver") : nullptr;
  if (car.carParking) {
    auto& alarm = root.Add<gravelon::CarAlarm>();
    alarm.carAlarm = &Child(root, "Alarm");
    // The driver is hidden rather than left out, since the template built one for every model that
    // has `withDriver`.
    if (driver) driver->SetActive(false);
  }
  if (car.police) {
    auto& ai = root.Add<gravelon::TrafficAIVehicle>();
    ai.vehicleStatus = gravelon::TrafficAIVehicle::VehicleStatus::Police;
    ai.raycastPoint = &Child(root, "RaycastPoint").transform();
    // Half the body's width: 0.925 for the police model's 1.85.
    ai.rayCastSideLentgh = model.design.width / 2;
    ai.steerSpeed = 3;
    ai.police.lights = &Child(root, "PoliceLights");
    ai.police.startTone = StartTone();
    ai.police.tons = SirenTones();
    auto& control = root.Add<gravelon::VehicleControl>();
    control.steering = &ai;
    // The AI and its control are wired up but start disabled. The car keeps pointers to both, so
    // they can be reached while they are off.
    ai.set_enabled(false);
    control.set_enabled(false);
    car.trafficAIVehicle = &ai;
    car.vehicleControl = &control;
  }
  if (driver && !car.carParking) driver->Add<gravelon::RandomDriver>();
  return root;
}

}  // namespace content::traffic
