// The commands that read how a vehicle looks and what a chat shows, so that a script can
// tell that another player's copy wears its owner's paint and decal, and count lines:
// expect paint, expect decal, expect count.
#include <cmath>
#include <string>

#include "core/store_value.h"
#include "engine/object.h"
#include "platform/painting/paintable.h"
#include "runner/script_number.h"
#include "runner/script_runner.h"
#include "runner/ui_dump.h"
#include "vehicles/vehicle_properties.h"

namespace runner {
namespace {

gravelon::VehicleProperties* VehicleAt(engine::Entity& o) {
  if (auto* v = o.Get<gravelon::VehicleProperties>()) return v;
  return o.FindInParents<gravelon::VehicleProperties>();
}

// Whether any texel of the body's decal canvas carries paint.
bool HoldsPaint(platform::painting::Paintable& paint) {
  const auto& canvas = paint.canvas().texture();
  if (!canvas) return false;
  const auto& texels = canvas->pixels();
  for (std::size_t i = 3; i < texels.size(); i += 4)
    if (texels[i] != 0) return true;
  return false;
}

}  // namespace

// expect paint PATH R G B
ScriptRunner::Outcome ScriptRunner::ExpectPaint(const ScriptLine& line) {
  const auto& w = line.words;
  float want[3];
  for (int i = 0; i < 3; ++i) {
    auto v = ParseFloat(w[3 + i]);
    if (!v) return BadArguments(line);
    want[i] = *v;
  }
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  gravelon::VehicleProperties* vehicle = VehicleAt(*o);
  if (!vehicle) return Error(line, w[2] + " is not a vehicle");
  if (!vehicle->BodyMaterial) return Error(line, w[2] + " has no painted body");
  // What the body shows, not only what its record says.
  const engine::Color c = vehicle->BodyMaterial->color();
  const float got[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(got[i] - want[i]) <= 0.01f))
      return Fail(line, gravelon::FormatFloat(c.r) + " " + gravelon::FormatFloat(c.g) + " " +
                            gravelon::FormatFloat(c.b));
  return Outcome::Ok;
}

// expect decal PATH painted|blank
ScriptRunner::Outcome ScriptRunner::ExpectDecal(const ScriptLine& line) {
  const auto& w = line.words;
  if (w[3] != "painted" && w[3] != "blank") return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  gravelon::VehicleProperties* vehicle = VehicleAt(*o);
  if (!vehicle) return Error(line, w[2] + " is not a vehicle");
  platform::painting::Paintable* paint = vehicle->bodyPaint();
  const bool painted = paint && paint->active() && HoldsPaint(*paint);
  if (painted == (w[3] == "painted")) return Outcome::Ok;
  return Fail(line, painted ? "painted" : "blank");
}

// expect count PATH "TEXT" N
ScriptRunner::Outcome ScriptRunner::ExpectCount(const ScriptLine& line) {
  const auto& w = line.words;
  auto n = ParseInt(w[4]);
  if (!line.quoted[3] || w[3].empty() || !n || *n < 0) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  std::string text;
  if (!ReadText(*o, &text)) return Error(line, w[2] + " shows no text");
  int found = 0;
  for (auto at = text.find(w[3]); at != std::string::npos; at = text.find(w[3], at + w[3].size()))
    ++found;
  return found == *n ? Outcome::Ok : Fail(line, std::to_string(found));
}

}  // namespace runner
