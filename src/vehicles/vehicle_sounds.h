#pragma once
// The scene's catalogue of vehicle sound parts. Every template is a ready-made object
// that plays by itself once it hangs under a vehicle.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/template.h"

namespace gravelon {

class VehicleSounds : public engine::Component {
 public:
  static inline VehicleSounds* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("VehicleSounds::manage", [] { manage = nullptr; });

  struct Bike {
    const engine::Template* exteriorSounds = nullptr;
  };
  struct Car {
    const engine::Template* exteriorSounds = nullptr;
  };
  struct Sport {
    const engine::Template* exteriorSounds = nullptr;
  };
  struct Heavy {
    const engine::Template* exteriorSounds = nullptr;
  };
  // Engine families by number: 0 bike, 1 car, 2 sport, 3 heavy.
  struct Engines {
    std::vector<Bike> bike;
    std::vector<Car> car;
    std::vector<Sport> sport;
    std::vector<Heavy> heavy;
  };
  struct Turbochargers {
    const engine::Template* turbocharger = nullptr;
  };
  struct Shifting {
    const engine::Template* shift = nullptr;
  };
  struct Gearboxes {
    const engine::Template* gearbox = nullptr;
  };
  struct MufflerCrackles {
    const engine::Template* mufflerCrackle = nullptr;
  };

  struct VehicleSound {
    Engines enignes;
    std::vector<Turbochargers> turbochargers;
    std::vector<Shifting> shifting;
    std::vector<Gearboxes> gearboxes;
    std::vector<MufflerCrackles> mufflerCrackles;
    std::vector<std::shared_ptr<engine::AudioClip>> horns;
  };

  VehicleSound vehicleSounds;

  // The engine template of family `type` (0..3), entry `current`; null outside them.
  const engine::Template* EngineTemplate(int type, int current) const;
  // How many sounds family `type` has; 0 outside 0..3.
  int EngineCount(int type) const;

  void OnCreated() override { manage = this; }
  void OnDestroyed() override {
    if (manage == this) manage = nullptr;
  }
};

}  // namespace gravelon
