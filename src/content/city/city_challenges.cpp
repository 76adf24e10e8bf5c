#include "content/city/city_challenges.h"

#include <stdexcept>

#include "content/city/city_materials.h"
#include "content/named_child.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/event_path.h"
#include "gameplay/event_sensors.h"
#include "gameplay/trigger_event.h"

namespace content::city {
namespace {

using gravelon::TotalEvents;

engine::MeshRenderer& Draw(engine::Entity& parent, const std::string& name,
                           std::shared_ptr<engine::Mesh> mesh, const std::string& material,
                           const glm::vec3& at) {
  auto& object = parent.AddChild(name);
  object.transform().localPosition = at;
  auto& renderer = object.Add<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials = {CityMaterial(material)};
  renderer.castShadows = false;
  return renderer;
}

void Trigger(engine::Entity& object, const glm::vec3& size, const glm::vec3& centre) {
  auto& box = object.Add<engine::BoxCollider>();
  box.set_size(size);
  box.set_center(centre);
  box.set_isTrigger(true);
}

// A gate across the road: two posts and a banner, its trigger filling the opening.
void GateObject(engine::Entity& path, const Gate& gate) {
  auto& o = path.AddChild("Gate");
  o.tag = "CheckPoint";
  o.transform().localPosition = gate.position;
  o.transform().set_localEulerAngles({0, gate.yaw, 0});
  Trigger(o, {gate.width, 5, 3}, {0, 2.5f, 0});
  const float half = gate.width / 2;
  Draw(o, "PostL", engine::Mesh::Box({0.4f, 5, 0.4f}), "Marker", {-half, 2.5f, 0});
  Draw(o, "PostR", engine::Mesh::Box({0.4f, 5, 0.4f}), "Marker", {half, 2.5f, 0});
  Draw(o, "Banner", engine::Mesh::Box({gate.width, 0.8f, 0.2f}), "Marker", {0, 5, 0});
}

// Along road line `line` (x = RoadLine(line) for a north-south road), at z.
Gate NorthSouth(int line, float z, float yaw) {
  return {{RoadLine(line), 0, z}, yaw, 2 * RoadHalfWidth(line) + 2};
}
Gate EastWest(int line, float x, float yaw) {
  return {{x, 0, RoadLine(line)}, yaw, 2 * RoadHalfWidth(line) + 2};
}

std::vector<ChallengeLayout> Layouts() {
  // Time trial: north up the east ring road, west along the centre avenue, north up the
  // road past the car park; about 1 km with two turns. The starter passes the second
  // gate 17 s in; 65 s leaves a clean run some 15 s to spare, and a crash into a wall
  // costs the trial.
  ChallengeLayout time{"TimeTrial", 65, 2500, {}, {}};
  time.gates = {NorthSouth(8, -240, 0), NorthSouth(8, -60, 0), EastWest(4, 390, -90),
                EastWest(4, 270, -90),  NorthSouth(6, 90, 0),  NorthSouth(6, 210, 0),
                NorthSouth(6, 330, 0)};

  // Parkour trial: up the car park's ramps deck by deck to the roof. Ramps alternate
  // sides; each deck's far side reaches over to the foot of the next ramp.
  const BlockRect b = BlockArea(kCarParkBlockX, kCarParkBlockZ);
  const glm::vec2 c = (b.min + b.max) / 2.0f;
  const float west = c.x - 34, east = c.x + 34;
  ChallengeLayout parkour{"ParkourTrial", 1, 3000, {}, {}};
  parkour.gates = {
      {{west, kCurb, c.y - 8}, 0, 10},              // the foot of the first ramp
      {{c.x, kDeckHeights[0], c.y + 35}, 90, 10},   // first landing, heading east
      {{east, kDeckHeights[0], c.y - 18}, 0, 10},   // over to the second ramp
      {{c.x, kDeckHeights[1], c.y + 35}, -90, 10},  // second landing, heading west
      {{west, kDeckHeights[1], c.y - 18}, 0, 10},   // over to the third ramp
      {{c.x, kDeckHeights[2], c.y + 35}, 90, 10},   // on the roof's landing
      {{c.x, kDeckHeights[2], c.y - 15}, 180, 12},  // across the roof
  };

  // Explosion trial: crates in rows across the stunt park, clear of its ramps.
  const BlockRect s = BlockArea(6, 1);
  ChallengeLayout explosion{"ExplosionTrial", 60, 2500, {}, {}};
  for (float z : {s.min.y + 30, s.min.y + 45, s.max.y - 28, s.max.y - 12})
    for (int i = 0; i < 6; ++i) explosion.targets.push_back({s.min.x + 18 + i * 16.0f, kCurb, z});
  return {time, parkour, explosion};
}

// The start zone's name says which challenge it starts; a name that says none would
// otherwise start a time trial unnoticed.
TotalEvents ModeOf(const std::string& name) {
  if (name == "TimeTrial") return TotalEvents::TimeTrial;
  if (name == "ParkourTrial") return TotalEvents::ParkourTrial;
  if (name == "ExplosionTrial") return TotalEvents::ExplosionTrial;
  throw std::logic_error("no challenge is named \"" + name + "\"");
}

engine::Entity& Challenge(engine::Entity& zone, engine::Entity& paths,
                          const ChallengeLayout& layout) {
  auto& rules = zone.Add<gravelon::TriggerEvent>();
  rules.myEvent = ModeOf(layout.name);
  zone.Add<engine::AudioSource>().playWhenCreated = false;
  rules.BindStartPanel();
  auto& reward = zone.Add<gravelon::eventReward>();
  reward.time = layout.time;
  reward.rewardScore = layout.reward;

  auto& root = paths.AddChild(layout.name);
  auto& path = root.AddChild("Path");
  auto& start = path.AddChild("Start");
  start.transform().localPosition = zone.transform().localPosition;
  start.transform().localRotation = zone.transform().localRotation;
  for (const Gate& gate : layout.gates) GateObject(path, gate);
  auto& targets = root.AddChild("Zone");
  int n = 0;
  for (const glm::vec3& at : layout.targets) {
    auto& crate = targets.AddChild("Target" + std::to_string(++n));
    crate.transform().localPosition = at;
    crate.transform().set_localEulerAngles({0, 17.0f * n, 0});
    Trigger(crate, {1.8f, 1.8f, 1.8f}, {0, 0.9f, 0});
    crate.Add<gravelon::ExplosionTarget>();
    Draw(crate, "Crate", engine::Mesh::Box({1.2f, 1.2f, 1.2f}), n % 3 ? "Props" : "Marker",
         {0, 0.6f, 0});
  }

  auto& eventPath = zone.Add<gravelon::EventPath>();
  eventPath.path = &path.transform();
  eventPath.zone = &targets.transform();
  gravelon::AuthorEventPath(eventPath);
  // Shown by the challenge's countdown only.
  path.SetActive(false);
  targets.SetActive(false);

  // Beside the zone rather than in it, so that it never stands between the camera and
  // the vehicle on the start point.
  auto& beacon = zone.AddChild("Beacon");
  beacon.transform().localPosition = {6, 0, -4};
  Draw(beacon, "Column", engine::Mesh::Box({1.2f, 30, 1.2f}), "Marker", {0, 15, 0});
  Draw(beacon, "Top", engine::Mesh::Sphere(2), "Marker", {0, 31, 0});
  return beacon;
}

}  // namespace

const std::vector<ChallengeLayout>& ChallengeLayouts() {
  static const std::vector<ChallengeLayout> layouts = Layouts();
  return layouts;
}

std::vector<engine::Entity*> AddChallenges(engine::Entity& city) {
  std::vector<engine::Entity*> beacons;
  engine::Entity& events = Child(city, "Events");
  for (const auto& camera : Child(events, "SpeedCameras").children())
    camera->Add<gravelon::SpeedCameraSensor>();
  for (const auto& box : Child(events, "ScoreBoxes").children())
    box->Add<gravelon::ScoreBoxSensor>();
  engine::Entity& zones = Child(events, "Challenges");
  auto& paths = events.AddChild("ChallengePaths");
  for (const ChallengeLayout& layout : ChallengeLayouts())
    beacons.push_back(&Challenge(Child(zones, layout.name), paths, layout));
  return beacons;
}

}  // namespace content::city
