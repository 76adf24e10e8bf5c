#include "platform/vehicle/vehicle_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
constexpr float kRad2Deg = 180.0f / kPi;
// The bottle refills this much per second while the boost is off (percent).
constexpr float kNitrousRefill = 4;
constexpr float kNitrousBoost = 1.5f;
constexpr float kTurboBoost = 0.2f;  // extra torque share at full spool
constexpr float kTurboSpoolRate = 1.5f;
// A motorcycle falls when it leans this far past its limit for this long, or when an
// impact changes its speed this much (m/s).
constexpr float kCrashLeanMargin = 10;
constexpr float kCrashLeanSeconds = 0.1f;
constexpr float kCrashImpactSpeed = 9;
constexpr float kCrashSeconds = 3;
// Rear slip angle (degrees) above which a car is drifting, and the speed it needs.
constexpr float kDriftAngle = 10;
constexpr float kDriftSpeed = 15;  // km/h
// The rider's pitch in a wheelie or stoppie: how fast it closes on the wanted pitch
// (1/s) and the fastest it turns (deg/s).
constexpr float kPitchResponse = 2.5f;
constexpr float kPitchRate = 45;
constexpr float kPivotPress = 0.05f;  // m/s
// Off the ground this long before the rider's pose counts as airborne.
constexpr float kPoseAirSeconds = 0.2f;
// On all its wheels this long, the vehicle stands on the road: where it goes back to.
constexpr float kOnRoadSeconds = 0.1f;
// With no pedal pressed below this speed (m/s) the vehicle holds itself still.
constexpr float kHoldSpeed = 0.5f;
// Standing a vehicle up: open ground is looked for this far around where it lies, in
// rings this far apart (m); a spot's ground is looked for from this high above it, this
// far below (m), and is no place to stand when steeper than this (cosine of its slope).
constexpr float kStandSearch = 24, kStandRing = 2;
constexpr float kGroundAbove = 2.5f, kGroundBelow = 4;
constexpr float kFlatGround = 0.9f;
// The spheres that test whether the hull fits are this much smaller than it.
constexpr float kFitMargin = 0.9f;

float MoveTowards(float from, float to, float step) {
  if (std::abs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Radians about Y of where `t` looks, level (0 along +Z).
float Heading(const engine::Transform& t) {
  glm::vec3 fwd = t.forward();
  fwd.y = 0;
  return glm::length(fwd) > 1e-3f ? std::atan2(fwd.x, fwd.z) : 0;
}

// Level, turned about the vertical to look along `forward`.
glm::quat Facing(const glm::vec3& forward) {
  const glm::vec2 flat(forward.x, forward.z);
  const float yaw = glm::length(flat) > 1e-3f ? std::atan2(flat.x, flat.y) : 0;
  return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

// `facing` tipped so that its up is the ground's normal: on its wheels on a slope.
glm::quat OnGround(const glm::quat& facing, const glm::vec3& normal) {
  return glm::rotation(glm::vec3(0, 1, 0), glm::normalize(normal)) * facing;
}

}  // namespace

VehicleDriver& VehicleDriver::Attach(engine::Entity& root, const VehicleHandling& handling) {
  auto& body = root.Add<engine::Rigidbody>();
  body.set_mass(handling.mass);
  body.set_centerOfMass(handling.centerOfMass);
  body.set_drag(0);
  body.set_angularDrag(0.05f);
  body.set_canSleep(false);
  auto& hull = root.Add<engine::BoxCollider>();
  hull.set_center(handling.hullCenter);
  hull.set_size(handling.hullSize);
  engine::PhysicsMaterial shell;
  shell.name = "VehicleShell";
  shell.friction = 0.3f;
  hull.set_material(shell);
  auto& driver = root.Add<VehicleDriver>();
  driver.handling = handling;
  return driver;
}

bool VehicleDriver::isBike() const {
  return controller_ && controller_->vehicleType == VehicleType::Motorcycle;
}

float VehicleDriver::Mass() const { return body_ ? body_->mass() : handling.mass; }

void VehicleDriver::OnCreated() {
  if (!DisableRagdoll)
    DisableRagdoll = [this] {
      if (auto* rider = transform().Find("Driver")) rider->entity().SetActive(false);
    };
  if (!EnableRagdoll)
    EnableRagdoll = [this] {
      if (auto* rider = transform().Find("Driver")) rider->entity().SetActive(true);
    };
}

void VehicleDriver::OnFirstFrame() {
  started_ = true;
  lastOnRoad_ = transform().position();
  lastOnRoadYaw_ = Heading(transform());
  if (!vehicle_) BuildVehicle();
}

void VehicleDriver::OnActivated() {
  if (started_ && !vehicle_) BuildVehicle();
}

void VehicleDriver::OnDeactivated() { OnDestroyed(); }

void VehicleDriver::OnDestroyed() {
  if (vehicle_ && engine::Engine::exists())
    engine::CurrentPhysicsWorld().server().DestroyVehicle(vehicle_);
  vehicle_ = 0;
  if (controller_) controller_->physicsDriven = false;
}

void VehicleDriver::BuildVehicle() {
  controller_ = Get<VehicleController>();
  body_ = Get<engine::Rigidbody>();
  if (!controller_ || !body_ || controller_->wheels.empty()) return;
  controller_->physicsDriven = true;
  engine::PhysicsServer& server = engine::CurrentPhysicsWorld().server();

  const bool bike = isBike();
  const float mass = Mass();
  const glm::vec3 com = handling.centerOfMass;
  // Hubs in the root's space, and the axles' positions along it.
  std::vector<glm::vec3> hubs;
  float frontZ = -1e9f, rearZ = 1e9f;
  for (auto& wheel : controller_->wheels) {
    glm::vec3 hub = wheel.collider
                        ? transform().InverseTransformPoint(wheel.collider->transform().position())
                        : glm::vec3(0.0f);
    hubs.push_back(hub);
    frontZ = std::max(frontZ, hub.z);
    rearZ = std::min(rearZ, hub.z);
  }
  wheelbase_ = std::max(frontZ - rearZ, 0.5f);
  const float frontShare = std::clamp((com.z - rearZ) / wheelbase_, 0.2f, 0.8f);
  int frontCount = 0, rearCount = 0;
  for (const auto& hub : hubs) (hub.z > (frontZ + rearZ) / 2 ? frontCount : rearCount)++;

  std::vector<engine::WheelDef> defs;
  wheels_.clear();
  float drivenRadius = 0;
  int driven = 0;
  for (std::size_t i = 0; i < controller_->wheels.size(); ++i) {
    auto& wheel = controller_->wheels[i];
    WheelState state;
    state.front = hubs[i].z > (frontZ + rearZ) / 2;
    state.steer = wheel.canSteer;
    state.power = bike ? !state.front
                       : (handling.drive == DriveLayout::AllWheel ||
                          (handling.drive == DriveLayout::FrontWheel) == state.front);
    // Bikes get a long rest length: a wheelie lifts the chassis off the rear ray.
    float suspension = bike ? 0.22f : 0.2f;
    if (auto* c = wheel.carCollider()) {
      state.radius = c->radius;
      suspension = c->suspensionDistance;
    } else if (auto* b = wheel.bikeCollider()) {
      state.radius = b->radius;
    }
    suspension = std::max(suspension, 0.08f);
    state.massShare = mass * (state.front ? frontShare / std::max(frontCount, 1)
                                          : (1 - frontShare) / std::max(rearCount, 1));
    const float omega = 2 * kPi * handling.springHz;
    engine::WheelDef def;
    def.radius = state.radius;
    def.restLength = suspension;
    def.travel = suspension;
    def.stiffness = state.massShare * omega * omega;
    def.damping = 2 * handling.dampingRatio * std::sqrt(def.stiffness * state.massShare);
    const float sag = state.massShare * kGravity / def.stiffness;
    def.chassisPoint = hubs[i] + glm::vec3(0, suspension - sag, 0);
    state.restY = hubs[i].y;
    state.sag = state.compression = sag;
    defs.push_back(def);
    if (state.power) {
      drivenRadius += state.radius;
      ++driven;
    }
    wheels_.push_back(state);
  }

  powertrainSpec_.maxTorque = controller_->maxEngineTorque;
  powertrainSpec_.minRpm = controller_->minEngineRPM;
  powertrainSpec_.maxRpm = controller_->maxEngineRPM;
  powertrainSpec_.wheelRadius = driven ? drivenRadius / driven : 0.34f;
  powertrainSpec_.shiftSeconds = handling.shiftSeconds;
  powertrainSpec_.efficiency = handling.drivetrainEfficiency;
  powertrainSpec_.reverseRatio = handling.reverseRatio;
  // The top gear reaches the top speed just under the red line; the others step down to
  // the class's first gear geometrically.
  const float topRatio = powertrainSpec_.maxRpm * 0.96f * 2 * kPi / 60 *
                         powertrainSpec_.wheelRadius / std::max(controller_->maxSpeed / 3.6f, 1.0f);
  const std::size_t n = std::max<std::size_t>(handling.gears.size(), 1);
  const float first =
      std::max(handling.gears.empty() ? topRatio * 3 : handling.gears.front(), topRatio);
  powertrainSpec_.gears.clear();
  for (std::size_t g = 0; g < n; ++g)
    powertrainSpec_.gears.push_back(
        n == 1 ? topRatio : first * std::pow(topRatio / first, static_cast<float>(g) / (n - 1)));

  engine::VehicleDef def;
  def.chassis = body_->bodyId();
  def.wheels = defs;
  def.forces = [this](const engine::VehicleSubStep& step,
                      std::span<const engine::WheelContact> contacts,
                      const std::vector<engine::WheelDef>& wheelDefs,
                      engine::VehicleForces& out) { Forces(step, contacts, wheelDefs, out); };
  if (def.chassis) vehicle_ = server.CreateVehicle(def);
}

void VehicleDriver::ReadInput() {
  const bool driving = controller_->canControl && !controller_->inGarage;
  if (useExternalInput)
    input_ = externalInput;
  else if (driving)
    input_ = ReadDriverInput();
  else
    input_ = DriverInput{};
  if (crashed_) input_ = DriverInput{};
}

void VehicleDriver::StepDrive(float dt) {
  VehicleController& c = *controller_;
  const glm::vec3 v = body_->velocity();
  const glm::vec3 fwd = transform().forward();
  forwardSpeed_ = glm::dot(v, fwd);
  const float speedKmh = glm::length(v) * 3.6f;

  // The steering follows the input at the button sensitivity and comes back to centre
  // at the button gravity of the settings (0.75 each: a little quicker than the class's
  // own steering speed).
  const ControllerSettings& settings = ControllerSettings::Get();
  const bool centring = std::abs(input_.steer) < std::abs(steer_) || input_.steer * steer_ < 0;
  const float feel = 0.5f + (centring ? settings.buttonGravity : settings.buttonSensitivity);
  steer_ = MoveTowards(steer_, input_.steer, handling.steerSpeed * feel * dt);
  throttle_ = brake_ = 0;
  if (input_.vertical > 0.05f) {
    if (reverse_ && forwardSpeed_ < -kHoldSpeed) {
      brake_ = input_.vertical;
    } else {
      reverse_ = false;
      throttle_ = input_.vertical;
    }
  } else if (input_.vertical < -0.05f) {
    if (!reverse_ && forwardSpeed_ > kHoldSpeed) {
      brake_ = -input_.vertical;
    } else {
      reverse_ = true;
      throttle_ = -input_.vertical;
      if (-forwardSpeed_ * 3.6f > handling.maxReverseSpeed) throttle_ = 0;
    }
  }
  handbrake_ = input_.handbrake;

  // The traction helper eases the throttle while the tail steps out.
  const BehaviorPreset& preset = c.behavior();
  if (c.tractionHelper && !reverse_) {
    const float over = std::clamp((std::abs(rearSlip_) - 8) / 15, 0.0f, 1.0f);
    throttle_ *= 1 - preset.tractionHelperStrength * over;
  }
  // ESP takes the power off a sliding tail (a preset that lets it slide, later).
  if (c.ESP && !reverse_ && !isBike()) {
    const float band = preset.applyCounterSteering ? 20.0f : 6.0f;
    const float over = std::clamp((std::abs(rearSlip_) - band) / 6, 0.0f, 1.0f);
    throttle_ *= 1 - 0.8f * over;
  }
  // Nitrous burns while held and refills slowly when it is not.
  nitrousBurning_ = input_.nitrous && c.useNOS && nitrous_ > 0 && throttle_ > 0.1f && !reverse_;
  if (nitrousBurning_)
    nitrous_ = std::max(0.0f, nitrous_ - c.nitrousConsumption * dt);
  else
    nitrous_ = std::min(100.0f, nitrous_ + kNitrousRefill * dt);
  const float limit = c.maxSpeed * (nitrousBurning_ ? 1.08f : 1.0f);
  if (!reverse_) throttle_ *= std::clamp((limit - speedKmh) / 4, 0.0f, 1.0f);
  const float rpmShare = std::clamp(
      (c.engineRPM - c.minEngineRPM) / std::max(c.maxEngineRPM - c.minEngineRPM, 1.0f), 0.0f, 1.0f);
  spool_ = c.useTurbo ? MoveTowards(spool_, throttle_ * rpmShare, kTurboSpoolRate * dt) : 0;
  const float boost = (nitrousBurning_ ? kNitrousBoost : 1.0f) * (1 + kTurboBoost * spool_);

  float drivenSpeed = 0;
  int driven = 0;
  for (const WheelState& w : wheels_)
    if (w.power) {
      drivenSpeed += w.rollingSpeed;
      ++driven;
    }
  drivenSpeed = driven ? drivenSpeed / driven : forwardSpeed_;
  powertrainSpec_.maxTorque = c.maxEngineTorque;
  const Powertrain::Output drive =
      powertrain_.Step(powertrainSpec_, drivenSpeed * 3.6f, throttle_ * boost, reverse_, dt);
  c.engineRPM = drive.rpm;
  if (drive.shifted) ++shifts_;

  // Brakes: the catalogue's torque for the whole vehicle, shared front and rear.
  const bool bike = isBike();
  float frontWheels = 0, rearWheels = 0, drivenWeight = 0;
  for (const WheelState& w : wheels_) {
    (w.front ? frontWheels : rearWheels) += 1;
    if (w.power) drivenWeight += handling.drive == DriveLayout::AllWheel && !w.front ? 1.5f : 1.0f;
  }
  const float meanRadius = powertrainSpec_.wheelRadius;
  const float brakeForce = c.brakeTorque * handling.brakeGain / std::max(meanRadius, 0.05f);
  const bool hold = throttle_ == 0 && brake_ == 0 && std::abs(forwardSpeed_) < kHoldSpeed;
  for (WheelState& w : wheels_) {
    w.driveForce = 0;
    if (w.power && drivenWeight > 0)
      w.driveForce = drive.wheelForce *
                     (handling.drive == DriveLayout::AllWheel && !w.front ? 1.5f : 1.0f) /
                     drivenWeight;
    const float share = w.front ? handling.frontBrakeShare / std::max(frontWheels, 1.0f)
                                : (1 - handling.frontBrakeShare) / std::max(rearWheels, 1.0f);
    w.brakeForce = brakeForce * share * brake_;
    if (bike && w.front)
      w.brakeForce = std::max(w.brakeForce, brakeForce * share * 1.3f * input_.frontBrake);
    if (!w.front) w.brakeForce += handling.handbrakeForce / std::max(rearWheels, 1.0f) * handbrake_;
    // A vehicle left alone stands on its brakes rather than rolling off.
    if (hold) w.brakeForce = std::max(w.brakeForce, w.massShare * kGravity * 0.8f);
    if (w.steer) {
      // The lock shrinks with speed to what the tyres can turn on, plus the preset's
      // allowance past it (a drift preset lets the front overdrive the grip).
      const float v2 = std::max(forwardSpeed_ * forwardSpeed_, 1e-3f);
      const float gripAngle =
          std::atan(wheelbase_ * handling.tyreGrip * preset.gripFactor * kGravity / v2) * kRad2Deg;
      float lock = std::min(handling.maxSteerAngle, gripAngle + 0.5f * preset.highSpeedSteerAngle);
      if (bike)
        lock = MaxBikeSteer(std::abs(forwardSpeed_), wheelbase_, handling.maxLean, handling.caster,
                            handling.maxSteerAngle);
      float angle = steer_ * lock;
      // Counter-steering: the front follows a sliding tail.
      if (!bike && preset.applyCounterSteering && std::abs(forwardSpeed_) > 3)
        angle =
            std::clamp(angle + rearSlip_ * 0.5f, -handling.maxSteerAngle, handling.maxSteerAngle);
      w.steerAngle = angle;
    }
  }

  // A motorcycle's wheelie and stoppie: the rider pitches the bike.
  pitchWanted_ = 0;
  if (bike && !crashed_) {
    if (input_.wheelie > 0.1f && throttle_ > 0.1f && handling.wheelieTorque > 0 &&
        forwardSpeed_ > 2)
      pitchWanted_ = 28 * input_.wheelie * handling.wheelieTorque;
    else if (input_.frontBrake > 0.3f && handling.canStoppie && forwardSpeed_ > 8)
      pitchWanted_ = -16 * input_.frontBrake;
  }
}

void VehicleDriver::ReportState() {
  VehicleController& c = *controller_;
  engine::PhysicsServer& server = engine::CurrentPhysicsWorld().server();
  const auto contacts = server.GetWheelContacts(vehicle_);
  DriveState& d = c.drive;
  d.grounded = !contacts.empty();
  bool anyNow = false;
  d.frontContact = d.rearContact = false;
  float slip = 0;
  int rear = 0;
  smoking_ = false;
  slips_.assign(wheels_.size(), WheelSlip{});
  for (std::size_t i = 0; i < contacts.size() && i < wheels_.size(); ++i) {
    const bool touching = contacts[i].inContact;
    d.grounded = d.grounded && touching;
    anyNow = anyNow || touching;
    (wheels_[i].front ? d.frontContact : d.rearContact) |= touching;
    if (!touching) continue;
    if (!wheels_[i].front) {
      slip += wheels_[i].tyre.slipAngle;
      ++rear;
    }
    int ground = 0;
    for (std::size_t g = 0; g < c.groundMaterials.size(); ++g)
      if (c.groundMaterials[g].name == contacts[i].groundMaterial.name)
        ground = static_cast<int>(g);
    slips_[i] = {true, contacts[i].point, wheels_[i].tyre.slipSpeed, ground};
    if (wheels_[i].tyre.slipSpeed > kSmokeSlipSpeed) {
      smoking_ = true;
      smokeColor_ =
          c.groundMaterials.empty() ? engine::Color::white() : c.groundMaterials[ground].smokeColor;
    }
  }
  rearSlip_ = rear ? slip / rear : 0;
  c.tyreSmoke = smoking_;
  c.tyreSmokeColor = smokeColor_;
  // The riding pose holds through a bounce of a wheel or two sub-steps long.
  airborne_ = anyNow ? 0 : airborne_ + engine::GameClock::fixedStepSeconds();
  d.anyWheelGrounded = airborne_ < kPoseAirSeconds;
  // A few steps on all wheels: the first after a move by code still reads the contacts
  // of where it was before.
  groundedFor_ = d.grounded ? groundedFor_ + engine::GameClock::fixedStepSeconds() : 0;
  if (groundedFor_ >= kOnRoadSeconds && !crashed_) {
    lastOnRoad_ = transform().position();
    lastOnRoadYaw_ = Heading(transform());
  }

  const glm::vec3 v = body_->velocity();
  c.speed = glm::length(v) * 3.6f;
  c.direction = glm::dot(v, transform().forward()) < -0.3f ? -1 : 1;
  d.drifting = !isBike() && std::abs(rearSlip_) > kDriftAngle && c.speed > kDriftSpeed;

  const glm::vec3 fwd = transform().forward();
  const float pitch = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * kRad2Deg;  // nose up positive
  d.tilt = std::clamp(-pitch / 30, -1.0f, 1.0f);
  d.spin = body_->angularVelocity().y * kRad2Deg / 180;
  // On its wheels the height is read off their contacts; in the air a ray finds it.
  const glm::vec3 origin = transform().position();
  if (d.grounded && !contacts.empty()) {
    float ground = 0;
    for (const auto& contact : contacts) ground += contact.point.y;
    d.heightAboveGround = std::max(0.0f, origin.y - ground / contacts.size());
  } else {
    engine::RaycastHit hit;
    engine::QueryFilter filter;
    filter.ignoreBody = body_->bodyId();
    const glm::vec3 from = origin + glm::vec3(0, 0.5f, 0);
    d.heightAboveGround = server.Raycast(from, {0, -1, 0}, 200, &hit, filter)
                              ? std::max(0.0f, hit.distance - 0.5f)
                              : 200;
  }
  d.crashed = crashed_;
  d.steerInput = steer_;
  d.throttleInput = reverse_ ? 0 : throttle_;
  d.brakeInput = brake_;
  d.frontBrakeInput = input_.frontBrake;
  d.wheelieInput = input_.wheelie;
}

void VehicleDriver::UpdateCrash(float dt) {
  if (!isBike()) return;
  if (crashed_) {
    crashTimer_ -= dt;
    if (crashTimer_ <= 0) StandUp();
    return;
  }
  overLeanTimer_ = std::abs(lean_) > handling.maxLean + kCrashLeanMargin ? overLeanTimer_ + dt : 0;
  if (overLeanTimer_ > kCrashLeanSeconds) {
    crashed_ = true;
    crashTimer_ = kCrashSeconds;
    if (DisableRagdoll) DisableRagdoll();
  }
}

void VehicleDriver::OnContactBegin(const engine::Collision& collision) {
  if (!controller_) return;
  // A hard knock unseats the rider; the impulse over the mass is the speed it took.
  const float change = glm::length(collision.impulse) / std::max(Mass(), 1.0f);
  if (isBike() && !crashed_ && change > kCrashImpactSpeed) {
    crashed_ = true;
    crashTimer_ = kCrashSeconds;
    if (DisableRagdoll) DisableRagdoll();
  }
}

// A wheelie or stoppie: the rider pitches the bike about the contact of the wheel that
// stays down, at a rate that closes on the wanted pitch. Set as velocities between
// steps: a torque about the centre of mass would drive that wheel into the road.
void VehicleDriver::PitchAboutContact(float dt) {
  if (pitchWanted_ == 0) return;
  const auto contacts = engine::CurrentPhysicsWorld().server().GetWheelContacts(vehicle_);
  const engine::WheelContact* pivot = nullptr;
  for (std::size_t i = 0; i < contacts.size() && i < wheels_.size(); ++i)
    if (contacts[i].inContact && wheels_[i].front == (pitchWanted_ < 0)) pivot = &contacts[i];
  if (!pivot) return;
  const glm::vec3 fwd = transform().forward(), right = transform().right();
  const float pitch = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * kRad2Deg;  // nose up
  const glm::vec3 w = body_->angularVelocity();
  const float rate = -glm::dot(w, right) * kRad2Deg;
  const float wanted = std::clamp((pitchWanted_ - pitch) * kPitchResponse, -kPitchRate, kPitchRate);
  const float change = std::clamp(wanted - rate, -kPitchRate * dt * 20, kPitchRate * dt * 20);
  const glm::vec3 spun = w - right * (change / kRad2Deg);
  // The wheel that stays down stays on the road, pressed a little into it, as the
  // rider's weight over it does. Only the velocity across the road follows the turn:
  // along it the body keeps what the step left, the brake's or the engine's pull
  // included (carrying the wheel's travel over would turn every step's pitch
  // correction into speed).
  const glm::vec3 com = body_->worldCenterOfMass();
  const glm::vec3 v = body_->velocity();
  const glm::vec3 atPivot = v + glm::cross(spun, pivot->point - com);
  body_->set_angularVelocity(spun);
  body_->set_velocity(v - pivot->normal * (glm::dot(atPivot, pivot->normal) + kPivotPress));
}

void VehicleDriver::OnFixedStep() {
  if (!vehicle_ || !controller_ || !body_) return;
  const float dt = engine::GameClock::fixedStepSeconds();
  ReportState();
  if (transform().position().y < fallOutHeight) {
    ResetOnRoad();
    return;
  }
  UpdateCrash(dt);
  ReadInput();
  StepDrive(dt);
  if (isBike() && !crashed_) PitchAboutContact(dt);
}

void VehicleDriver::OnFrame() {
  if (!vehicle_ || !controller_) return;
  if (controller_->canControl && !controller_->inGarage && !useExternalInput) {
    const DriverInput now = ReadDriverInput();
    if (now.horn && controller_->hornSource) controller_->hornSource->Play();
    if (now.reset) ResetOnRoad();
  }
  // The wheel models roll, steer and ride the suspension.
  const float dt = engine::GameClock::frameSeconds();
  for (std::size_t i = 0; i < wheels_.size() && i < controller_->wheels.size(); ++i) {
    auto& wheel = controller_->wheels[i];
    const WheelState& w = wheels_[i];
    if (w.rollingSpeed != 0) wheel.Spin(w.rollingSpeed * dt / std::max(w.radius, 0.05f) * kRad2Deg);
    if (!wheel.collider) continue;
    auto& t = wheel.collider->transform();
    t.localRotation = glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0));
    // The hub rides its spring (hanging at full length in the air).
    const float travel = w.compression > 0 ? w.compression - w.sag : -w.sag;
    t.localPosition.y = w.restY + travel;
  }
}

void VehicleDriver::ResetOnRoad() {
  if (!body_) return;
  if (transform().position().y < fallOutHeight)
    Place(lastOnRoad_ + glm::vec3(0, 0.3f, 0), glm::angleAxis(lastOnRoadYaw_, glm::vec3(0, 1, 0)));
  if (roadSpots)
    for (const RoadSpot& spot : roadSpots(transform().position(), transform().forward())) {
      const std::optional<GroundSpot> ground = GroundAt(spot.position);
      if (!ground) continue;
      const glm::quat facing = OnGround(Facing(spot.forward), ground->normal);
      if (!Fits(ground->point, facing)) continue;
      Place(ground->point, facing);
      return;
    }
  StandUp();
}

void VehicleDriver::StandUp() {
  const glm::vec3 at = transform().position();
  const glm::quat facing = Facing(transform().forward());
  // Ring by ring outward from where it lies, so the first spot that fits is the nearest.
  for (float r = 0; r <= kStandSearch; r += kStandRing) {
    const int count = r == 0 ? 1 : static_cast<int>(std::ceil(2 * kPi * r / kStandRing));
    for (int i = 0; i < count; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
      const std::optional<GroundSpot> ground =
          GroundAt(at + r * glm::vec3(std::sin(a), 0, std::cos(a)));
      if (!ground) continue;
      const glm::quat upright = OnGround(facing, ground->normal);
      if (!Fits(ground->point, upright)) continue;
      Place(ground->point, upright);
      return;
    }
  }
  // Walled in all round: upright where it is, a little above.
  Place(at + glm::vec3(0, 0.3f, 0), facing);
}

bool VehicleDriver::Own(const engine::Collider* collider) const {
  return collider && &collider->transform().root() == &transform().root();
}

std::optional<VehicleDriver::GroundSpot> VehicleDriver::GroundAt(const glm::vec3& at) const {
  engine::QueryFilter filter;
  if (body_) filter.ignoreBody = body_->bodyId();
  const auto hits = engine::CurrentPhysicsWorld().server().RaycastAll(
      at + glm::vec3(0, kGroundAbove, 0), {0, -1, 0}, kGroundAbove + kGroundBelow, filter);
  for (const engine::RaycastHit& hit : hits) {
    if (Own(hit.collider)) continue;  // a fallen rider lying there
    // Ground stays put: a vehicle's roof or a loose crate is no place to stand on.
    if (!hit.collider || hit.collider->attachedRigidbody()) return std::nullopt;
    if (hit.normal.y < kFlatGround) return std::nullopt;
    return GroundSpot{hit.point, hit.normal};
  }
  return std::nullopt;
}

bool VehicleDriver::Fits(const glm::vec3& ground, const glm::quat& rotation) const {
  // Rows of spheres along the hull, its width in one or two columns.
  const glm::vec3& size = handling.hullSize;
  const float r = 0.5f * kFitMargin * std::min(size.x, size.y);
  if (r <= 0) return true;
  const float across = std::max(0.5f * kFitMargin * size.x - r, 0.0f);
  const float along = std::max(0.5f * kFitMargin * size.z - r, 0.0f);
  const int rows = static_cast<int>(std::ceil(2 * along / r)) + 1;
  engine::QueryFilter filter;
  if (body_) filter.ignoreBody = body_->bodyId();
  const engine::PhysicsServer& server = engine::CurrentPhysicsWorld().server();
  for (int row = 0; row < rows; ++row) {
    const float z = rows == 1 ? 0 : -along + 2 * along * static_cast<float>(row) / (rows - 1);
    for (const float x : {-across, across}) {
      const glm::vec3 centre = ground + rotation * (handling.hullCenter + glm::vec3(x, 0, z));
      for (const engine::OverlapHit& hit : server.OverlapSphere(centre, r, filter))
        if (!Own(hit.collider)) return false;
      if (across == 0) break;
    }
  }
  return true;
}

void VehicleDriver::Place(const glm::vec3& position, const glm::quat& rotation) {
  if (crashed_ && EnableRagdoll) EnableRagdoll();
  crashed_ = false;
  crashTimer_ = 0;
  transform().set_position(position);
  transform().set_rotation(rotation);
  for (engine::Rigidbody* body : entity().FindAllInChildren<engine::Rigidbody>(true))
    body->Teleport();
  ClearMotion();
}

void VehicleDriver::Halt() {
  for (engine::Rigidbody* body : entity().FindAllInChildren<engine::Rigidbody>(true)) {
    body->set_velocity(glm::vec3(0.0f));
    body->set_angularVelocity(glm::vec3(0.0f));
  }
  ClearMotion();
}

void VehicleDriver::ClearMotion() {
  powertrain_.Reset();
  balance_.Reset();
  reverse_ = false;
  overLeanTimer_ = 0;
  groundedFor_ = 0;
  steer_ = 0;
  pitchWanted_ = 0;
  for (WheelState& w : wheels_) w.rollingSpeed = 0;
}

}  // namespace platform
