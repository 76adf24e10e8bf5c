#pragma once
// A vehicle's record: its identity (ID, name, price, ownership) and its complete
// customisation, kept beside its VehicleController on the vehicle's root object.
//
// Lifetime: created with its vehicle. When it comes to life it reads the bought
// upgrades and applies them to the controller (once); on its first frame it makes its
// own copies of the paint materials and loads the rest of its customisation, from the
// profile or, for another player's vehicle online, from the owner's properties.
// Setters change the live vehicle only; SaveVehicle stores it.
//
// A catalog entry is a template instance: never live, so only its identity and
// ownership fields mean anything there.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/template.h"
#include "engine/ui/graphic.h"
#include "platform/network/network_view.h"
#include "platform/painting/paintable.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_type.h"

namespace gravelon {

using VehicleType = platform::VehicleType;
using VehicleController = platform::VehicleController;

enum class BehaviorTypes : std::int32_t {
  Racing = 0,
  Drift = 1,
  SemiArcade = 2,
  Simulator = 3,
  Fun = 4
};

class VehicleProperties : public engine::Component {
 public:
  // The sound objects attached to this vehicle now.
  struct VehicleSound {
    engine::Handle<engine::Entity> EngineSound, ChargerSound, GearBoxSound, ShiftingSound,
        MufflerSound;
  };
  struct VehicleBodyKit {
    engine::Handle<engine::Text> plateText;  // the text on the number plate
    bool haveRim = false;                    // wheel models can be swapped for catalogue wheels
  };
  // Parts a vehicle lacks stay empty.
  struct Body {
    // Up to three body renderers; the first carries the paintable decal texture.
    engine::Handle<engine::MeshRenderer> myMeshRenderer, myMeshRenderer2, myMeshRenderer3;
    std::shared_ptr<engine::Material> material;  // shared by the template's copies
  };
  struct Rim {
    std::shared_ptr<engine::Material> material;
  };
  struct Glass {
    engine::Handle<engine::MeshRenderer> myMeshRenderer;
    std::shared_ptr<engine::Material> material;
  };
  struct Lights {
    engine::Handle<engine::Projector> shadow;  // blob shadow under the vehicle
    engine::Handle<engine::Projector> neon;    // neon glow, in the shadow's place
    engine::Handle<engine::Entity> police;     // the police light bar
  };
  struct VehiclePaint {
    Body body;
    Rim rim;
    Glass glass;
    Lights lights;
  };

  std::string ID;
  std::string name;
  int price = 0;
  bool isBought = false;
  int sortVehicle = 0;
  int engineType = 0;     // engine sound family: 0 bike, 1 car, 2 sport, 3 heavy
  int engineSound = 0;    // index within the family
  int currrentwheel = 0;  // index into the controller's wheel catalogue
  VehicleSound vehicleSound;
  VehicleBodyKit vehicleBodykit;
  VehiclePaint vehiclePaint;
  VehicleController* controller = nullptr;
  std::vector<VehicleController::Wheel*> frontWheels, rearWheels;
  platform::network::NetworkView* networkView = nullptr;
  std::shared_ptr<engine::Material> BodyMaterial, GlassMaterial, RimMaterial, NeonMaterial;
  // The first body renderer's copy of BodyMaterial, carrying the decal canvas.
  std::shared_ptr<engine::Material> DecalMaterial;
  // 0 = none, n = catalogue entry n - 1.
  int chargerSound = 0, gearBoxSound = 0, shiftingSound = 0, mufflerSound = 0;
  int hornSound = 0;                                   // index into the horn clips
  int enigne = 0, brake = 0, turbo = 0, topspeed = 0;  // upgrade levels 0..5
  float frontSuspension = 0.2f, rearSuspension = 0.2f;
  float frontCamber = 0, rearCamber = 0;
  float frontOffset = 0, rearOffset = 0;
  float frontWidthScale = 1, rearWidthScale = 1;
  float frontHightScale = 1, rearHightScale = 1;
  int modeBehaviorType = 0;
  BehaviorTypes behaviorTypes = BehaviorTypes::Racing;
  bool ABS = true, ESP = true, TCS = true, NOS = true, Turbo = true, SteeringHelper = true,
       TractionHelper = true, ExhaustFlame = true;
  std::string currrenPlate;
  engine::Color bodyColor = engine::Color::white();
  int bodyPattern = 0, bodyMatcap = 0;
  float bodyRef = 0.25f;
  engine::Color glassColor{0, 0, 0, 0.5f};  // alpha is the glass opacity
  float glassAlpha = 0.5f, glassRef = 0.6f;
  engine::Color rimColor = engine::Color::white();
  int rimPattern = 0, rimMatcap = 0;
  float rimRef = 0.9f;
  bool neonLight = false, policeLight = false;
  bool light1 = false, light2 = false;  // stored only
  engine::Color lightColor = engine::Color::white();
  engine::Color brakeLightColor = engine::Color::red();
  engine::Color neonColor = engine::Color::white();
  engine::Color smokeColor = engine::Color::white();

  // The template this vehicle is built from, for making copies of a catalog entry.
  const engine::Template* prefab = nullptr;

  // ---- persistence ----
  void LoadFromDevice();
  void LoadFromOnline();
  // Writes the 51 customisation keys and the decal, then starts the cloud save step.
  void SaveVehicle();
  // Deletes the 51 keys, stores a blank decal, then starts the cloud save step. The
  // live record keeps its values; rebuild the vehicle to see the defaults.
  void ClearVehicle();

  // ---- tuning ----
  // Adds one level: 0 engine, 1 brake, 2 turbo, 3 top speed; other values do nothing.
  // The controller feels it the next time the vehicle is built.
  void Set_TuningExtraPower(int currentPower);
  void SetFrontWidthScale(float width);
  void SetRearWidthScale(float width);
  void SetFrontHightScale(float hight);
  void SetRearHightScale(float hight);
  void SetFrontSuspensions(float distance);
  void SetRearSuspensions(float distance);
  void SetFrontCambers(float camber);
  void SetRearCambers(float camber);
  void SetFrontOffset(float offset);
  void SetRearOffset(float offset);
  void Set_TuningModeOptions(bool currentABS, bool currentESP, bool currentTCS, bool currentNOS,
                             bool currentTURBO, bool currentStreeingHelper,
                             bool currentTractionHelper, bool currentExhaustFlame);
  // The handling preset is global: every vehicle of the scene takes it.
  void Set_TuningModeType(int current);

  // ---- paint, lights, smoke, body kit ----
  void CloneBodyMaterial();
  void CloneGlassMaterial();
  void CloneRimMaterial();
  void CloneNeonMaterial();
  void Set_PaintBody(engine::Color CurrentColor, int CurrentPattern, int CurrentMatcap,
                     float CurrentRef);
  void Set_PaintRim(engine::Color CurrentColor, int CurrentPattern, int CurrentMatcap,
                    float CurrentRef);
  void Set_PaintGlass(engine::Color CurrentColor, float CurrentAlpha, float CurrentRef);
  void Set_LightsStyle(engine::Color CurrentColor);
  void Set_BrakeLightsStyle(engine::Color CurrentColor);
  void Set_SmokeStyle(engine::Color CurrentColor);
  void Set_NeonLightsStyle(engine::Color CurrentColor);
  void Set_NeonLight(bool active);
  void Set_PoliceLight(bool active);
  void Set_WheelStyle(int CurrentWheel);
  void Set_PlateStyle(const std::string& plateText);

  // ---- sounds ----
  void Set_EngineSound(int type, int current);
  void Set_ChargerSound(int current);
  void Set_GearboxSound(int current);
  void Set_ShiftingSound(int current);
  void Set_MufflerSound(int current);
  void Set_HornSound(int current);
  void InstantiateEngineSound(int engineType, int current);
  void InstantiateChargerSound(int current);
  void InstantiateGearboxSound(int current);
  void InstantiateShiftingSound(int current);
  void InstantiateMufflerSound(int current);

  // ---- decal ----
  // The paintable texture on the first body renderer; null when the body has none.
  platform::painting::Paintable* bodyPaint() const;
  void SaveDecal(const std::string& key);
  void LoadDecal(const std::string& key);
  void ClearDecal();

  // Current wheel model scales (x = width, y = z = height).
  glm::vec3 frontWheelScaleNow() const { return frontWheelScale; }
  glm::vec3 rearWheelScaleNow() const { return rearWheelScale; }

  // Template carry-over: a copy of a catalog entry takes over its ownership and sort.
  static void CarryOver(const engine::Entity& templ, engine::Entity& copy);

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  // The template's own choices, the defaults of their keys and the fallback for an
  // index outside its catalogue.
  struct TemplateDefaults {
    int engineType = 0, engineSound = 0, hornSound = 0, currrentwheel = 0;
  };

  void ApplyUpgrades();
  void ApplyHightScale(std::vector<VehicleController::Wheel*>& wheels, glm::vec3& scale,
                       float hight);
  void ApplyPaint(const std::shared_ptr<engine::Material>& material, const engine::Color& color,
                  int pattern, int matcap, float reflection);
  void LoadDecalFromBytes(std::span<const std::uint8_t> png);
  engine::Entity* AttachSound(engine::Handle<engine::Entity>& slot, const engine::Template* sound,
                              engine::Transform& parent);
  void AttachExtra(engine::Handle<engine::Entity>& live, const engine::Template* sound);
  bool isCar() const;

  // Validation of indexes read from the profile or the network.
  static bool ValidEngine(int type, int sound);
  int ValidHorn(int horn) const;
  int ValidWheel(int wheel) const;
  static int ValidExtra(int value, int count);
  static int ValidIndex(int value, int count);

  glm::vec3 frontWheelScale{1, 1, 1};
  glm::vec3 rearWheelScale{1, 1, 1};
  TemplateDefaults defaults_;
};

}  // namespace gravelon
