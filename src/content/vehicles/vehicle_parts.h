#pragma once
// Shared between the vehicle builder and the car and motorcycle body builders: what a
// body builder hands back for the builder to wire into the controller and record.
#include <memory>
#include <vector>

#include "content/vehicles/vehicle_builder.h"
#include "engine/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace platform {
class VehicleController;
}

namespace content::vehicles {

// The per-template shared materials: what a copy clones before it paints.
struct TemplateMaterials {
  std::shared_ptr<engine::Material> body, glass, rim, neon;
};

struct WheelSlot {
  engine::Entity* collider = nullptr;
  engine::Entity* model = nullptr;
  bool canSteer = false, canPower = false;
};

struct BodyParts {
  std::vector<engine::MeshRenderer*> body;  // up to three; the first is paintable
  engine::MeshRenderer* glass = nullptr;
  std::vector<engine::MeshRenderer*> headLamps, brakeLamps;
  std::vector<engine::Light*> headLights, brakeLights;
  engine::Text* plate = nullptr;
  std::vector<WheelSlot> wheels;
  glm::vec3 driverAt{0};
  glm::vec3 policeAt{0};
  float policeWidth = 0.5f;
  glm::vec2 footprint{2, 4};  // width and length the shadow covers
};

// Shared by every template.
std::shared_ptr<engine::Material> TrimMaterial();
std::shared_ptr<engine::Material> DarkMaterial();
std::shared_ptr<engine::Material> SeatMaterial();
std::shared_ptr<engine::Material> PlateMaterial();
std::shared_ptr<engine::Material> HeadLampMaterial();
std::shared_ptr<engine::Material> BrakeLampMaterial();

// Lamps: a glowing box and a light source under it, facing `forward` (+1 or -1 on Z).
void AddLamp(engine::Entity& parent, BodyParts& parts, bool head, const glm::vec3& at,
             const glm::vec3& size, float forward);
// The plate: a white box with the text on it, facing backwards.
void AddPlate(engine::Entity& parent, BodyParts& parts, const glm::vec3& at, const glm::vec3& size);

// Hands the body's wheels and lamps to the controller and gives it a spatial horn on a
// "Horn" child of `root`.
void WireBodyParts(engine::Entity& root, const BodyParts& parts,
                   platform::VehicleController& controller);

void BuildCarBody(engine::Entity& root, const VehicleSpec& design, const TemplateMaterials& m,
                  BodyParts& parts);
void BuildBikeBody(engine::Entity& root, const VehicleSpec& design, const TemplateMaterials& m,
                   BodyParts& parts);

}  // namespace content::vehicles
