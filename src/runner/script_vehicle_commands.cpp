// The vehicle commands of the script language: teleport, dump object, expect near,
// expect speed, and the @player path that names the player's vehicle in any mode
// (online its name is the player's nickname, which may hold any character).
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "content/world_box.h"
#include "core/store_value.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"
#include "runner/script_number.h"
#include "runner/script_runner.h"

namespace runner {
namespace {

constexpr std::string_view kPlayerAlias = "@player";

std::string F(float v) { return gravelon::FormatFloat(v); }

std::string Vec(const glm::vec3& v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }

glm::vec3 VelocityOf(engine::Entity& o) {
  auto* body = o.Get<engine::Rigidbody>();
  return body ? body->velocity() : glm::vec3(0.0f);
}

}  // namespace

engine::Entity* ScriptRunner::ResolvePlayer(const ScriptLine& line, std::size_t arg) {
  const std::string& word = line.words[arg];
  const std::string rest = word.substr(kPlayerAlias.size());
  if (!rest.empty() && rest[0] != '/') {
    Error(line, "malformed path " + word);
    return nullptr;
  }
  engine::Entity* player = nullptr;
  for (engine::Entity* o : engine::FindEntitiesWithTag("Player"))
    if (o->Get<platform::VehicleController>()) {
      player = o;
      break;
    }
  if (!player) {
    Error(line, "@player names nothing: no vehicle is tagged Player");
    return nullptr;
  }
  if (rest.size() <= 1) return player;
  engine::Transform* child = player->transform().Find(rest.substr(1));
  if (!child) Error(line, word + " names nothing");
  return child ? &child->entity() : nullptr;
}

// teleport PATH X Y Z [YAW]
ScriptRunner::Outcome ScriptRunner::Teleport(const ScriptLine& line) {
  const auto& w = line.words;
  auto x = ParseFloat(w[2]), y = ParseFloat(w[3]), z = ParseFloat(w[4]);
  std::optional<float> yaw = w.size() > 5 ? ParseFloat(w[5]) : std::optional<float>(0);
  if (!x || !y || !z || !yaw) return BadArguments(line);
  // Past the world there is no ground to come back to: the object would fall for ever.
  const content::WorldBox& world = content::GameWorldBox();
  if (!world.Contains({*x, *y, *z}))
    return Error(line, "usage: " + std::string(command_->usage) + " (X Y Z within the world, " +
                           Vec(world.min) + " to " + Vec(world.max) + ")");
  engine::Entity* o = Resolve(line, 1);
  if (!o) return Outcome::Error;
  // The body follows its moved object before the next fixed step; triggers see the
  // move then. A vehicle takes its rider along, all of it at rest.
  const glm::vec3 at(*x, *y, *z);
  const glm::quat facing = glm::angleAxis(glm::radians(*yaw), glm::vec3(0, 1, 0));
  if (auto* driver = o->Get<platform::VehicleDriver>()) {
    driver->Place(at, facing);
    return Outcome::Ok;
  }
  o->transform().set_position(at);
  o->transform().set_rotation(facing);
  if (auto* body = o->Get<engine::Rigidbody>()) body->Teleport();
  return Outcome::Ok;
}

// dump object PATH
ScriptRunner::Outcome ScriptRunner::DumpObject(const ScriptLine& line) {
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  const glm::vec3 v = VelocityOf(*o);
  out_ << "object\t" << engine::PathOf(*o) << "\n";
  out_ << "position\t" << Vec(o->transform().position()) << "\n";
  out_ << "rotation\t" << Vec(o->transform().eulerAngles()) << "\n";
  out_ << "velocity\t" << Vec(v) << "\n";
  out_ << "speed\t" << F(glm::length(v) * 3.6f) << "\n";
  if (auto* c = o->Get<platform::VehicleController>()) {
    const platform::DriveState& d = c->drive;
    out_ << "drive\tgrounded=" << d.grounded << " anyWheelGrounded=" << d.anyWheelGrounded
         << " drifting=" << d.drifting << " crashed=" << d.crashed
         << " frontContact=" << d.frontContact << " rearContact=" << d.rearContact
         << " tilt=" << F(d.tilt) << " spin=" << F(d.spin)
         << " heightAboveGround=" << F(d.heightAboveGround) << " steerInput=" << F(d.steerInput)
         << " throttleInput=" << F(d.throttleInput) << " brakeInput=" << F(d.brakeInput)
         << " frontBrakeInput=" << F(d.frontBrakeInput) << " wheelieInput=" << F(d.wheelieInput)
         << " trickIndex=" << d.trickIndex << "\n";
    const auto* driver = o->Get<platform::VehicleDriver>();
    out_ << "engine\trpm=" << F(c->engineRPM) << " gear=" << (driver ? driver->gear() : 0)
         << " direction=" << c->direction << "\n";
  }
  return Outcome::Ok;
}

// expect near PATH X Y Z R
ScriptRunner::Outcome ScriptRunner::ExpectNear(const ScriptLine& line) {
  const auto& w = line.words;
  auto x = ParseFloat(w[3]), y = ParseFloat(w[4]), z = ParseFloat(w[5]), r = ParseFloat(w[6]);
  if (!x || !y || !z || !r) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  const glm::vec3 at = o->transform().position();
  const float distance = glm::length(at - glm::vec3(*x, *y, *z));
  if (distance <= *r) return Outcome::Ok;
  return Fail(line, Vec(at) + ", " + F(distance) + " m away");
}

// expect speed PATH MIN MAX
ScriptRunner::Outcome ScriptRunner::ExpectSpeed(const ScriptLine& line) {
  const auto& w = line.words;
  auto lo = ParseFloat(w[3]), hi = ParseFloat(w[4]);
  if (!lo || !hi) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  auto* c = o->Get<platform::VehicleController>();
  if (!c) return Error(line, w[2] + " is not a vehicle");
  if (c->speed >= *lo && c->speed <= *hi) return Outcome::Ok;
  return Fail(line, F(c->speed) + " km/h");
}

}  // namespace runner
