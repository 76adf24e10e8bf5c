/*
 * Builds the vehicle sound catalogue once, on first use, and hands out the same object from then
 * on. Engines, turbochargers, gearboxes, shifts and crackles go through SoundTemplate and become
 * object templates, while horns stay plain clips. The catalogue holds raw pointers into a static
 * deque of templates, so the copy that AddVehicleSounds stores in its component leads to those
 * same templates.
 */
#include "content/vehicles/vehicle_sound_assets.h"

#include <deque>
#include <string>

#include "engine/audio/audio.h"
#include "engine/template.h"
#include "platform/vehicle/engine_sound_player.h"

namespace content::vehicles {
namespace {

using Kind = platform::EngineSoundPlayer::Kind;

// One row of the catalogue. `kind` also decides whether the sound loops. The recipe comes before
// the length here, while AudioClip takes them the other way round.
struct SoundDef {
  std::string name;
  std::string synth;
  Kind kind;
  float length;
};

const engine::Template* SoundTemplate(const SoundDef& def) {
  // A deque keeps its elements in place when it grows at the end, so the addresses already handed
  // out stay valid; a vector would move them.
  static std::deque<engine::Template> prefabs;
  auto clip = std::make_shared<engine::AudioClip>(def.name, def.length, def.synth);
  // Kinds listed here both loop and start as soon as they are created. Shifts and crackles do
  // neither, so a new continuous kind has to be added to this test.
  const bool loops =
      def.kind == Kind::Engine || def.kind == Kind::Turbocharger || def.kind == Kind::Gearbox;
  const Kind kind = def.kind;
  // The clip is captured by shared pointer, so all objects made from one template play the same
  // clip.
  prefabs.emplace_back(def.name, [clip, loops, kind](engine::Entity& root) {
    auto& source = root.Add<engine::AudioSource>();
    source.clip = clip;
    source.loop = loops;
    source.playWhenCreated = loops;
    source.spatialBlend = 1;
    // Full from the driver's seat to the chase camera; other vehicles' fall off past it.
    source.minDistance = 10;
    source.outputAudioMixerGroup = engine::AudioMixer::Get("vehicle").masterGroup();
    root.Add<platform::EngineSoundPlayer>().kind = kind;
  });
  return &prefabs.back();
}

}  // namespace

const gravelon::VehicleSounds::VehicleSound& SoundCatalogue() {
  using S = gravelon::VehicleSounds;
  static const S::VehicleSound catalogue = [] {
    S::VehicleSound c;
    auto engine = [](const char* name, const char* synth) {
      return SoundTemplate({name, synth, Kind::Engine, 2.0f});
    };
    c.enignes.bike = {{engine("Single 50cc", "engine:single50")},
                      {engine("Single 250", "engine:single250")},
                      {engine("Inline Four Bike", "engine:i4bike")}};
    c.enignes.car = {{engine("Inline Four", "engine:i4")},
                     {engine("Straight Six", "engine:i6")},
                     {engine("V6", "engine:v6")}};
    c.enignes.sport = {{engine("Flat Six", "engine:flat6")}, {engine("V12", "engine:v12")}};
    c.enignes.heavy = {{engine("V-Twin", "engine:vtwin")},
                       {engine("V8 Muscle", "engine:v8")},
                       {engine("Turbo Diesel", "engine:diesel")}};
    // For i = 2 this adds "Turbo 2" with recipe "turbo:2", and likewise for the others; crackles
    // use the recipe prefix "muffler:".
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      c.turbochargers.push_back(
          {SoundTemplate({"Turbo " + n, "turbo:" + n, Kind::Turbocharger, 1.5f})});
      c.gearboxes.push_back({SoundTemplate({"Gearbox " + n, "gearbox:" + n, Kind::Gearbox, 1.5f})});
      c.shifting.push_back({SoundTemplate({"Shift " + n, "shift:" + n, Kind::Shifting, 0.3f})});
      c.mufflerCrackles.push_back(
          {SoundTemplate({"Crackle " + n, "muffler:" + n, Kind::MufflerCrackle, 0.6f})});
    }
    c.horns = {std::make_shared<engine::AudioClip>("Beep", 0.5f, "horn:beep"),
               std::make_shared<engine::AudioClip>("City Horn", 0.8f, "horn:city"),
               std::make_shared<engine::AudioClip>("Air Horn", 1.2f, "horn:air"),
               std::make_shared<engine::AudioClip>("Melody", 1.6f, "horn:melody")};
    return c;
  }();
  return catalogue;
}

gravelon::VehicleSounds& AddVehicleSounds(engine::Entity& parent) {
  auto object = engine::Entity::Create("VehicleSounds");
  auto& sounds = object->Add<gravelon::VehicleSounds>();
  sounds.vehicleSounds = SoundCatalogue();
  // The move passes on the handle, not the entity itself, so `sounds` still refers to the live
  // component afterwards.
  parent.AdoptChild(std::move(object));
  return sounds;
}

}  // namespace content::vehicles
