#pragma once
// The physics driver behind VehicleController: it puts the vehicle on the physics
// server's raycast wheels and drives it from the controller's values, the handling of
// its class and the player's input. Our own tyre model runs in the wheel-force
// callback on every internal sub-step; the engine, gearbox, nitrous, turbo, assists
// and the motorcycle's balance are stepped with the game's fixed step. It writes the
// controller's speed, direction, engine speed and drive state back.
//
// Lifetime: on the vehicle's root beside its controller, added with Attach; the
// server's vehicle goes with the component. Units as the controller's.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "engine/physics/physics_vehicle.h"
#include "platform/vehicle/bike_balance.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/powertrain.h"
#include "platform/vehicle/tyre_model.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_handling.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace platform {

class VehicleDriver : public engine::Component {
 public:
  // Gives `root` (which carries a VehicleController) a rigid body, a chassis box and a
  // driver with `handling`. The vehicle drives from its next fixed step.
  static VehicleDriver& Attach(engine::Entity& root, const VehicleHandling& handling);

  VehicleHandling handling;

  // Input from a script or an AI instead of the player's devices (canControl off).
  bool useExternalInput = false;
  DriverInput externalInput;

  // The rider falls off: a motorcycle's crash calls it (the ragdoll binds it); by
  // default the child "Driver" is hidden until the bike is back up.
  std::function<void()> DisableRagdoll;
  std::function<void()> EnableRagdoll;

  int gear() const { return powertrain_.gear(); }
  float nitrous() const { return nitrous_; }  // 0..100, percent of a full bottle
  bool nitrousBurning() const { return nitrousBurning_; }
  bool exhaustFlameShown() const {
    return nitrousBurning_ && controller_ && controller_->exhaustFlame;
  }
  float turboSpool() const { return spool_; }  // 0..1
  // Tyre smoke from the sliding tyres, in their ground's colour.
  bool smoking() const { return smoking_; }
  engine::Color smokeColor() const { return smokeColor_; }
  // A tyre sliding faster than this (m/s) smokes and squeals.
  static constexpr float kSmokeSlipSpeed = 2;
  // Each wheel as the last fixed step found it, in the controller's wheel order: what
  // the tyre smoke and the skid sound read.
  struct WheelSlip {
    bool touching = false;
    glm::vec3 contact{0.0f};  // world, m
    float slipSpeed = 0;      // m/s of sliding
    int ground = 0;           // into the controller's groundMaterials; 0 is the road
  };
  const std::vector<WheelSlip>& wheelSlips() const { return slips_; }
  // The rear axle's slip angle, degrees, as the last step found it.
  float rearSlipAngle() const { return rearSlip_; }
  float lean() const { return lean_; }  // degrees, positive right (motorcycles)
  int shiftCount() const { return shifts_; }

  // Below this height (world Y, m) the vehicle has fallen out of the world: it is put back
  // on the road at once. None by default; the game's vehicles take their world's floor.
  float fallOutHeight = -std::numeric_limits<float>::infinity();

  // Where R may put the vehicle back on the road: spots on the lanes near `at`, each
  // with the way its lane runs, nearest first. The scene that has roads binds it (the
  // platform knows no lanes); unbound, or with no lane near, there is none.
  struct RoadSpot {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
  };
  std::function<std::vector<RoadSpot>(const glm::vec3& at, const glm::vec3& forward)> roadSpots;

  // R, back on the road: on the first spot roadSpots offers where the vehicle fits (no
  // wall, no other vehicle), facing along its lane; with none, upright on the nearest
  // open ground where it fits, facing as it does. At rest either way, and a fallen
  // rider is back on. Fallen out of the world, the search starts where it last stood on
  // all its wheels (where it started until then), heading as it did there.
  void ResetOnRoad();
  // A spawn, a reset, a checkpoint, a teleport: the vehicle and every body riding on it
  // (the rider) jump to `position` facing `rotation` at once, even while held kinematic,
  // with no velocity left; a fallen rider is back on and the drive cleared (ClearMotion).
  // The root's height is the ground's: the wheels stand at rest on it.
  void Place(const glm::vec3& position, const glm::quat& rotation);
  // Where it stands: no velocity left on the chassis or the bodies riding on it.
  void Halt();
  // After a teleport: no motion left in the drive (gear, nitrous and balance state).
  void ClearMotion();

  void OnCreated() override;
  void OnFirstFrame() override;
  // A disabled driver takes its wheels off the physics server (no rays, no forces); it
  // puts them back, at rest, when enabled again.
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFixedStep() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnContactBegin(const engine::Collision& collision) override;

 private:
  struct WheelState {
    float radius = 0.34f;
    bool steer = false, power = false, front = false;
    float steerAngle = 0;                  // degrees
    float driveForce = 0, brakeForce = 0;  // N, this fixed step
    float massShare = 300;
    float restY = 0;  // the hub's rest height in the root's space
    float sag = 0;    // the spring's compression at rest, m
    float compression = 0;
    float rollingSpeed = 0;  // m/s
    TyreOutput tyre;
    int groundIndex = 0;  // into the controller's ground materials
  };

  void BuildVehicle();
  void ReadInput();
  void StepDrive(float dt);
  void ReportState();
  void UpdateCrash(float dt);
  // Upright at rest on the nearest open ground where the hull fits, facing as it does.
  void StandUp();
  struct GroundSpot {
    glm::vec3 point, normal;
  };
  // The ground under `at` (looked for from a little above it), when it is static and flat
  // enough to stand on; whether the hull standing there with `rotation` touches nothing.
  std::optional<GroundSpot> GroundAt(const glm::vec3& at) const;
  bool Fits(const glm::vec3& ground, const glm::quat& rotation) const;
  bool Own(const engine::Collider* collider) const;  // part of this vehicle (its rider too)
  void PitchAboutContact(float dt);
  void Forces(const engine::VehicleSubStep& step, std::span<const engine::WheelContact> wheels,
              const std::vector<engine::WheelDef>& defs, engine::VehicleForces& out);
  void BikeForces(const engine::VehicleSubStep& step, std::span<const engine::WheelContact> wheels,
                  engine::VehicleForces& out, const glm::vec3& groundForce);
  void AssistForces(const engine::VehicleSubStep& step, engine::VehicleForces& out);
  bool isBike() const;
  float Mass() const;

  VehicleController* controller_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  engine::VehicleId vehicle_ = 0;
  std::vector<WheelState> wheels_;
  std::vector<glm::vec3> longitudinal_;  // each tyre's pull this sub-step, world N
  float lastPull_ = 0;                   // their sum along the heading, N
  std::vector<float> push_;              // each spring's push this sub-step, N
  Powertrain powertrain_;
  PowertrainSetup powertrainSpec_;
  BikeBalance balance_;
  DriverInput input_;
  float steer_ = 0;  // smoothed, -1..1
  float throttle_ = 0, brake_ = 0, handbrake_ = 0;
  bool reverse_ = false;
  float forwardSpeed_ = 0;  // m/s, of the last step
  float nitrous_ = 100;
  bool nitrousBurning_ = false;
  float spool_ = 0;
  bool smoking_ = false;
  std::vector<WheelSlip> slips_;
  engine::Color smokeColor_ = engine::Color::white();
  float rearSlip_ = 0;
  float lean_ = 0, leanRate_ = 0;
  float groundLean_ = 0;
  float wheelbase_ = 2.6f;
  float pitchWanted_ = 0;
  bool crashed_ = false;
  float crashTimer_ = 0;
  float overLeanTimer_ = 0;
  int shifts_ = 0;
  float airborne_ = 0;          // s since any wheel last touched
  float groundedFor_ = 0;       // s on all wheels
  glm::vec3 lastOnRoad_{0.0f};  // where it last stood on all wheels, and the heading there
  float lastOnRoadYaw_ = 0;     // radians
  bool hornPressed_ = false, resetPressed_ = false;
  bool started_ = false;
};

}  // namespace platform
