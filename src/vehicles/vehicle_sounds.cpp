/*
 * Looks up engine sound templates by family number and index, answering null or 0 for numbers
 * outside the catalogue, so callers need no range check of their own.
 */
#include "vehicles/vehicle_sounds.h"

namespace gravelon {
namespace {

// Works for the four family types because each names its template exteriorSounds; a new family
// type must do the same.
template <class T>
const engine::Template* At(const std::vector<T>& family, int current) {
  if (current < 0 || current >= static_cast<int>(family.size())) return nullptr;
  return family[current].exteriorSounds;
}

}  // namespace

const engine::Template* VehicleSounds::EngineTemplate(int type, int current) const {
  const Engines& e = vehicleSounds.enignes;
  switch (type) {
    case 0: return At(e.bike, current);
    case 1: return At(e.car, current);
    case 2: return At(e.sport, current);
    case 3: return At(e.heavy, current);
    default: return nullptr;
  }
}

int VehicleSounds::EngineCount(int type) const {
  const Engines& e = vehicleSounds.enignes;
  switch (type) {
    case 0: return static_cast<int>(e.bike.size());
    case 1: return static_cast<int>(e.car.size());
    case 2: return static_cast<int>(e.sport.size());
    case 3: return static_cast<int>(e.heavy.size());
    default: return 0;
  }
}

}  // namespace gravelon
