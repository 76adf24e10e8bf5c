#pragma once
// The vehicle sound catalogue. Every part is a template object with a looping or
// one-shot AudioSource on the "vehicle" mixer and an EngineSoundPlayer; clips carry a
// synthesis recipe ("engine:v8", "turbo:1", ...) that the desktop turns into sound.
#include "engine/object.h"
#include "vehicles/vehicle_sounds.h"

namespace content::vehicles {

// Engines: bike 3, car 3, sport 2, heavy 3. Turbochargers 3, gearboxes 3, shifting 3,
// muffler crackles 3, horns 4.
const gravelon::VehicleSounds::VehicleSound& SoundCatalogue();

// A child "VehicleSounds" of `parent` holding the catalogue.
gravelon::VehicleSounds& AddVehicleSounds(engine::Entity& parent);

}  // namespace content::vehicles
