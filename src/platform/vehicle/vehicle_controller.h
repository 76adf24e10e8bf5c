#pragma once
// The vehicle physics controller: every value, flag and operation the game logic
// touches on a vehicle. This model holds and reports them, keeps the wheel models,
// lights and horn in step with them, and revs in place; a physics driver (a later
// backend) reads the same fields to move the vehicle and writes `speed` and the drive
// state back. No physics library type appears here.
//
// Units: torque in N·m, speed in km/h, lengths in metres, angles in degrees.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/color.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/template.h"
#include "platform/vehicle/controller_settings.h"
#include "platform/vehicle/vehicle_type.h"
#include "platform/vehicle/wheel_collider.h"

namespace platform {

// An entry of the wheel catalogue: a wheel model template and its tyre radius at
// scale 1, so that a swapped-in model can be sized to the collider.
struct WheelStyle {
  std::string name;
  const engine::Template* model = nullptr;
  float radius = 0.35f;
};

// Ground kinds the tyres can smoke on; entry 0 is the road.
struct GroundMaterial {
  std::string name;
  engine::Color smokeColor = engine::Color::white();
};

// What the physics driver reports each step; scoring, the rider's animation and the
// network read it.
struct DriveState {
  bool grounded = true;  // every wheel touches the ground
  // At least one does, or did within 0.2 s: the rider's pose reads it, so a wheelie or
  // a bounce keeps the riding pose.
  bool anyWheelGrounded = true;
  bool drifting = false;  // sliding sideways at the rear now
  bool crashed = false;   // motorcycle: the rider fell off
  bool frontContact = true, rearContact = true;
  float tilt = 0;               // pitch / 30°, -1..1, nose up negative
  float spin = 0;               // yaw rate / (180°/s), positive turning right
  float heightAboveGround = 0;  // m, from a ray down from the chassis
  float steerInput = 0, throttleInput = 0, brakeInput = 0, frontBrakeInput = 0, wheelieInput = 0;
  int trickIndex = 0;  // 0 none, 1..10: set by the rider's animation, sent online
};

class VehicleController : public engine::Component {
 public:
  // One wheel: an object carrying its collider, and under it the wheel model that the
  // record scales and the wheel change replaces the contents of.
  class Wheel {
   public:
    engine::Handle<engine::Entity> collider;
    engine::Handle<engine::Entity> wheelModel;
    bool canSteer = false;
    bool canPower = false;

    // The colliders, looked up on first use. The first lookup records the base radius.
    CarWheelCollider* carCollider();
    BikeWheelCollider* bikeCollider();
    // The collider's radius at its first lookup, before any height scale; 0 without one.
    float baseRadius();

    float camber() const { return camber_; }
    void set_camber(float degrees);
    float offset() const { return offset_; }
    void set_offset(float metres);
    // Rolling angle of the model about its axle.
    float spinAngle() const { return spin_; }
    void Spin(float degrees);

   private:
    void RecordBase(float radius);
    void ApplyPose();
    bool baseRecorded_ = false;
    float baseRadius_ = 0;
    float camber_ = 0, offset_ = 0, spin_ = 0;
  };

  VehicleType vehicleType = VehicleType::Car;

  float maxEngineTorque = 300;
  float brakeTorque = 2000;
  float maxSpeed = 180;
  // Nitrous burnt per second of boost, in percent of a full bottle.
  float nitrousConsumption = 35;
  float minEngineRPM = 800, maxEngineRPM = 7000;

  bool ABS = true, ESP = true, TCS = true;
  bool useNOS = true, useTurbo = true;
  bool steeringHelper = true, tractionHelper = true;
  bool exhaustFlame = true;

  // The vehicle's own handling when the shared settings do not override it.
  BehaviorPreset ownBehavior = ControllerSettings::BehaviorPresets()[0];

  // Front wheels (steerable) first by convention; the record sorts them by canSteer.
  std::vector<Wheel> wheels;
  std::vector<WheelStyle> wheelCatalogue;
  std::vector<GroundMaterial> groundMaterials{{"Asphalt", engine::Color::white()}};

  // Lights: renderers glow with "_EmissionColor"; light sources take the colour too.
  std::vector<engine::Handle<engine::MeshRenderer>> headLightRenderers, brakeLightRenderers;
  std::vector<engine::Handle<engine::Light>> headLights, brakeLights;
  // Off: the lamps glow but their light sources stay dark. Traffic keeps the frame's few
  // lights for the player and the street lamps, and still reads as lit at night.
  bool castsLight = true;

  std::shared_ptr<engine::AudioClip> hornClip;
  engine::Handle<engine::AudioSource> hornSource;

  // Held still and deaf to driving input (the vehicle shown in the garage).
  bool inGarage = false;
  // Another player's vehicle in an online room, moved by the network.
  bool isNetworkCopy = false;
  // Takes driving input (the player's vehicle).
  bool canControl = false;
  // A physics driver moves the vehicle and writes the reported state; the rev model
  // and the wheel spin below stand aside.
  bool physicsDriven = false;

  // Reported state, written by the physics driver (and by the rev preview).
  float speed = 0;    // km/h, never negative
  int direction = 1;  // 1 forward, -1 reversing
  float engineRPM = 800;
  DriveState drive;

  // Colours.
  engine::Color headLightsColor() const { return headLightsColor_; }
  void SetHeadLightsColor(const engine::Color& c);
  engine::Color brakeLightsColor() const { return brakeLightsColor_; }
  void SetBrakeLightsColor(const engine::Color& c);
  // No-op for an index outside groundMaterials.
  void SetSmokeColor(int groundMaterial, const engine::Color& c);

  bool lowBeamHeadLightsOn() const { return lowBeam_; }
  void SetLowBeamHeadLights(bool on);

  // Full throttle while the body stays still: the engine revs, the driven wheels spin
  // and smoke. Used by the garage to preview sounds and smoke.
  bool revPreview() const { return revPreview_; }
  void SetRevPreview(bool on);
  bool smokeEmitting() const { return revPreview_ || tyreSmoke; }
  // Set by the physics driver while a tyre slides; the smoke takes tyreSmokeColor (the
  // ground's colour).
  bool tyreSmoke = false;
  engine::Color tyreSmokeColor = engine::Color::white();

  void SetHornClip(std::shared_ptr<engine::AudioClip> clip);

  // Puts `style` on every wheel. With `replaceModels` each wheel model's contents become
  // a fresh copy of the style and its material slots named "RimMaterial" take
  // `rimMaterial`; without, the models keep their shape and only their slots named
  // "Rim" take it. `adaptRadius` sizes a new copy to the wheel's base radius. A null
  // style or material changes nothing of that kind.
  void ChangeWheels(const WheelStyle* style, const std::shared_ptr<engine::Material>& rimMaterial,
                    bool replaceModels, bool adaptRadius = true);

  // The first steerable and the first other wheel's model (a motorcycle's two wheels).
  engine::Entity* frontWheelModel();
  engine::Entity* rearWheelModel();

  // The handling in force: the shared override when it is on, else the vehicle's own.
  int behaviorIndex() const;
  const BehaviorPreset& behavior() const { return behavior_; }
  // Called by ControllerSettings when the shared handling changes.
  void OnBehaviorChanged();

  // Every live controller, in creation order.
  static const std::vector<VehicleController*>& All();

  ~VehicleController() override;
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void ApplyLights();
  engine::Color headLightsColor_ = engine::Color::white();
  engine::Color brakeLightsColor_ = engine::Color::red();
  bool lowBeam_ = false;
  bool revPreview_ = false;
  bool registered_ = false;
  BehaviorPreset behavior_ = ControllerSettings::BehaviorPresets()[0];
};

}  // namespace platform
