// Wiring a built body into its controller, shared by the garage's vehicles and the
// city's traffic so both drive, light and honk the same way.
#include "content/vehicles/vehicle_parts.h"
#include "engine/audio/audio.h"
#include "platform/vehicle/vehicle_controller.h"

namespace content::vehicles {

void WireBodyParts(engine::Entity& root, const BodyParts& parts,
                   platform::VehicleController& controller) {
  for (const WheelSlot& slot : parts.wheels) {
    platform::VehicleController::Wheel wheel;
    wheel.collider = slot.collider;
    wheel.wheelModel = slot.model;
    wheel.canSteer = slot.canSteer;
    wheel.canPower = slot.canPower;
    controller.wheels.push_back(std::move(wheel));
  }
  for (auto* r : parts.headLamps) controller.headLightRenderers.emplace_back(r);
  for (auto* r : parts.brakeLamps) controller.brakeLightRenderers.emplace_back(r);
  for (auto* l : parts.headLights) controller.headLights.emplace_back(l);
  for (auto* l : parts.brakeLights) controller.brakeLights.emplace_back(l);

  engine::Entity& horn = root.AddChild("Horn");
  auto& hornSource = horn.Add<engine::AudioSource>();
  hornSource.playWhenCreated = false;
  hornSource.spatialBlend = 1;
  // A horn (and a police car's siren, which plays through it) carries down the street.
  hornSource.minDistance = 15;
  hornSource.outputAudioMixerGroup = engine::AudioMixer::Get("vehicle").masterGroup();
  controller.hornSource = &hornSource;
}

}  // namespace content::vehicles
