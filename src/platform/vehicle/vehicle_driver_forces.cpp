// The sub-step half of the driver: suspension, our tyre model, the assists and the
// motorcycle's balance, run inside the physics step (the world is locked: this reads
// the step's state and returns forces, it changes no body).
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle/vehicle_driver.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRad2Deg = 57.2957795f;
constexpr float kDeg2Rad = 0.0174532925f;
constexpr float kAirDensity = 1.2f;
// Ground friction the tyre grips are quoted on (the physics material's default).
constexpr float kReferenceFriction = 0.6f;
// Bump stop: this many times the spring past the travel.
constexpr float kBumpStop = 6;
// ESP acts on a yaw rate this far (rad/s) from the steering's intent.
constexpr float kEspDeadband = 0.08f;
// Airborne cars are steadied against tumbling (share of the spin removed per second).
constexpr float kAirSpinDamping = 1.5f;

const glm::vec3 kUp{0, 1, 0};

// The box inertia about the chassis axes, for turning wanted accelerations to torques.
glm::vec3 BoxInertia(float mass, const glm::vec3& size) {
  return mass / 12 *
         glm::vec3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                   size.x * size.x + size.y * size.y);
}

}  // namespace

void VehicleDriver::Forces(const engine::VehicleSubStep& step,
                           std::span<const engine::WheelContact> contacts,
                           const std::vector<engine::WheelDef>& defs, engine::VehicleForces& out) {
  if (!controller_) return;
  const VehicleController& c = *controller_;
  const glm::quat& rot = step.chassisPose.rotation;
  const glm::vec3 up = rot * kUp;
  const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
  const float grip = handling.tyreGrip * c.behavior().gripFactor;
  const bool bike = isBike();
  const std::size_t n = std::min({contacts.size(), defs.size(), wheels_.size()});
  const glm::vec3 comWorld = step.chassisPose.position + rot * handling.centerOfMass;

  // Suspension push, with the anti-roll bar between the two wheels of a car's axle.
  std::vector<float>& push = push_;
  push.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& contact = contacts[i];
    const auto& def = defs[i];
    wheels_[i].compression = contact.inContact ? contact.compression : 0;
    if (!contact.inContact) continue;
    float p = def.stiffness * contact.compression + def.damping * contact.compressionSpeed;
    if (contact.compression > def.travel)
      p += kBumpStop * def.stiffness * (contact.compression - def.travel);
    push[i] = p;
  }
  if (!bike)
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      const float diff = wheels_[i].compression - wheels_[i + 1].compression;
      if (contacts[i].inContact) push[i] += handling.antiRoll * diff;
      if (contacts[i + 1].inContact) push[i + 1] -= handling.antiRoll * diff;
    }

  glm::vec3 groundForce(0.0f);
  int grounded = 0;
  longitudinal_.assign(n, glm::vec3(0.0f));
  for (std::size_t i = 0; i < n; ++i) {
    const auto& contact = contacts[i];
    WheelState& w = wheels_[i];
    if (!contact.inContact) {
      w.tyre = {};
      // A wheel in the air keeps turning, slowing a little.
      w.rollingSpeed *= 0.999f;
      continue;
    }
    ++grounded;
    // A motorcycle's pitch is held by the rider (see BikeForces), so the load its pull
    // or its brakes move between the wheels is added here, as the springs would.
    float load = std::max(push[i], 0.0f);
    const float sideLoad = load;
    if (bike) {
      // Each wheel keeps a quarter of its share, as the rider's weight on it does.
      const float most = 0.75f * w.massShare * kGravity;
      const float transfer =
          std::clamp(lastPull_ * handling.centerOfMass.y / wheelbase_, -most, most);
      load = std::max(0.0f, load + (w.front ? -transfer : transfer));
    }
    const glm::vec3 nrm = contact.normal;
    glm::vec3 heading = glm::angleAxis(w.steerAngle * kDeg2Rad, up) * fwd;
    heading -= nrm * glm::dot(heading, nrm);
    if (glm::dot(heading, heading) < 1e-8f) continue;
    heading = glm::normalize(heading);
    const glm::vec3 side = glm::normalize(glm::cross(nrm, heading));
    const glm::vec3 gravity(0, -kGravity, 0);

    // Camber leans the contact: a little less grip, a little thrust toward the top.
    const auto& wheel = c.wheels[i];
    const float camber = wheel.camber() * kDeg2Rad;
    const float groundGrip =
        std::clamp(contact.groundMaterial.friction / kReferenceFriction, 0.05f, 2.0f);

    TyreInput in;
    in.load = load;
    if (bike) in.sideLoad = std::min(sideLoad, load);
    in.grip = grip * groundGrip * std::sqrt(std::max(std::cos(camber), 0.2f));
    in.slidingGrip = handling.slidingGrip;
    in.stiffness = handling.corneringStiffness;
    // A motorcycle's loads are the rider's balance more than its tyres' (see above).
    if (!bike) {
      in.loadSensitivity = handling.loadSensitivity;
      in.restLoad = w.massShare * kGravity;
    }
    // A motorcycle's roll is the rider's, not the tyres': its contacts slip only with
    // the bike's travel and yaw, or the balance would feed on itself.
    glm::vec3 slipVelocity = contact.contactVelocity;
    if (bike)
      slipVelocity = step.velocity + glm::cross(kUp * glm::dot(step.angularVelocity, kUp),
                                                contact.point - comWorld);
    in.forwardSpeed = glm::dot(slipVelocity, heading);
    in.sideSpeed = glm::dot(slipVelocity, side);
    in.driveForce = w.driveForce;
    in.brakeForce = w.brakeForce;
    // The handbrake locks the rear whatever the ABS.
    in.antiLock = c.ABS && !(handbrake_ > 0 && !w.front);
    in.tractionControl = c.TCS;
    in.massShare = w.massShare;
    in.slopeForward = glm::dot(gravity, heading);
    in.slopeSide = glm::dot(gravity, side);
    in.seconds = step.seconds;
    w.tyre = TyreForce(in);
    w.rollingSpeed = w.tyre.locked ? 0 : in.forwardSpeed + (w.tyre.spinning ? 8.0f : 0.0f);
    const float xSide =
        c.wheels[i].collider && c.wheels[i].collider->transform().localPosition.x < 0 ? -1.0f
                                                                                      : 1.0f;
    const float thrust = -xSide * load * std::sin(camber) * 0.1f;
    const glm::vec3 f =
        nrm * std::max(push[i], 0.0f) + heading * w.tyre.forward + side * (w.tyre.side + thrust);
    out.wheelForces[i] = f;
    groundForce += f;
    longitudinal_[i] = heading * w.tyre.forward;
  }

  lastPull_ = 0;
  for (const glm::vec3& pull : longitudinal_) lastPull_ += glm::dot(pull, fwd);

  // Air and road: drag, rolling resistance, downforce.
  const glm::vec3 v = step.velocity;
  const float speed = glm::length(v);
  if (speed > 0.01f) out.chassisForce -= v * (0.5f * kAirDensity * handling.dragArea * speed);
  if (grounded > 0) {
    const float along = glm::dot(v, fwd);
    if (std::abs(along) > 0.5f)
      out.chassisForce -=
          fwd * std::copysign(handling.rollingResistance * Mass() * kGravity, along);
    out.chassisForce -= up * (handling.downforce * speed * speed);
  }

  if (bike) {
    BikeForces(step, contacts, out, groundForce);
    if (grounded > 0 && !crashed_) AssistForces(step, out);
  } else {
    if (grounded == 0) {
      const glm::vec3 inertia = BoxInertia(Mass(), handling.hullSize);
      out.chassisTorque -= step.angularVelocity * (kAirSpinDamping * inertia.x);
    }
    if (grounded > 0) AssistForces(step, out);
  }
}

void VehicleDriver::AssistForces(const engine::VehicleSubStep& step, engine::VehicleForces& out) {
  const VehicleController& c = *controller_;
  const BehaviorPreset& preset = c.behavior();
  const glm::quat& rot = step.chassisPose.rotation;
  const glm::vec3 up = rot * kUp;
  const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
  const glm::vec3 right = rot * glm::vec3(1, 0, 0);
  const float along = glm::dot(step.velocity, fwd);
  if (std::abs(along) < 2) return;
  const glm::vec3 inertia = BoxInertia(Mass(), handling.hullSize);

  // Steering helper: turns the velocity toward the heading.
  if (c.steeringHelper) {
    const float lateral = glm::dot(step.velocity, right);
    out.chassisForce -= right * (lateral * Mass() * preset.steeringHelperStrength * 1.5f);
  }
  // ESP: the yaw rate is kept near what the steering asks. A preset that lets the tail
  // go (counter-steering on) gives it a wider band.
  // A rider keeps the bike on the line he steers, as ESP does for a car.
  if (c.ESP || isBike()) {
    float steer = 0;
    int steered = 0;
    for (const WheelState& w : wheels_)
      if (w.steer) {
        steer += w.steerAngle;
        ++steered;
      }
    steer = steered ? steer / steered : 0;
    // What the steering asks, but never more than the tyres can turn the path by.
    const float reach = handling.tyreGrip * preset.gripFactor * kGravity / std::abs(along);
    const float intent = std::clamp(along * std::tan(steer * kDeg2Rad) / wheelbase_, -reach, reach);
    const float actual = glm::dot(step.angularVelocity, up);
    const bool bike = isBike();
    const float band = bike ? 0.0f : kEspDeadband * (preset.applyCounterSteering ? 6.0f : 1.0f);
    const float error = intent - actual;
    if (std::abs(error) > band) {
      // A rider's hold on the bars is firmer than any ESP; a preset that lets the tail
      // go corrects it gently.
      const float strength = bike ? 40.0f : (preset.applyCounterSteering ? 3.0f : 10.0f);
      out.chassisTorque += up * ((error - std::copysign(band, error)) * strength * inertia.y);
    }
  }
}

void VehicleDriver::BikeForces(const engine::VehicleSubStep& step,
                               std::span<const engine::WheelContact> contacts,
                               engine::VehicleForces& out, const glm::vec3& groundForce) {
  const glm::quat& rot = step.chassisPose.rotation;
  const glm::vec3 up = rot * kUp;
  const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
  const glm::vec3 right = rot * glm::vec3(1, 0, 0);
  glm::vec3 flatFwd(fwd.x, 0, fwd.z);
  if (glm::dot(flatFwd, flatFwd) < 1e-6f) flatFwd = glm::vec3(0, 0, 1);
  flatFwd = glm::normalize(flatFwd);
  const glm::vec3 flatRight = glm::cross(kUp, flatFwd);
  lean_ = std::atan2(glm::dot(up, flatRight), glm::dot(up, kUp)) * kRad2Deg;
  leanRate_ = -glm::dot(step.angularVelocity, fwd) * kRad2Deg;
  bool any = false;
  for (const auto& contact : contacts) any = any || contact.inContact;
  if (crashed_ || !any) return;

  const glm::vec3 inertia = BoxInertia(Mass(), handling.hullSize);
  // The contact forces' own torque about the centre of mass, which the rider's balance
  // (roll) and pitch (in a wheelie or stoppie) take over.
  const glm::vec3 com = step.chassisPose.position + rot * handling.centerOfMass;
  glm::vec3 contactTorque(0.0f), pullTorque(0.0f);
  for (std::size_t i = 0; i < contacts.size() && i < out.wheelForces.size(); ++i)
    if (contacts[i].inContact) {
      contactTorque += glm::cross(contacts[i].point - com, out.wheelForces[i]);
      if (i < longitudinal_.size())
        pullTorque += glm::cross(contacts[i].point - com, longitudinal_[i]);
    }

  const float vertical = glm::dot(groundForce, kUp);
  groundLean_ =
      vertical > 1 ? std::atan2(glm::dot(groundForce, flatRight), vertical) * kRad2Deg : 0;
  BikeBalance::Input in;
  in.lean = lean_;
  in.leanRate = leanRate_;
  in.groundLean = groundLean_;
  in.speed = std::abs(glm::dot(step.velocity, fwd));
  in.maxLean = handling.maxLean;
  in.seconds = step.seconds;
  const float rollAccel = balance_.Step(in) * kDeg2Rad;
  out.chassisTorque -= fwd * glm::dot(contactTorque, fwd);
  out.chassisTorque -= fwd * (rollAccel * inertia.z);

  // A short, light bike would loop over on the throttle or the front brake alone: the
  // rider's weight holds the pitch unless a wheelie or stoppie is wanted.
  out.chassisTorque -= right * glm::dot(pullTorque, right);
  // The rays of a leaning bike meet the ground beside its centre plane, where its tyres
  // do not: the pull there would yaw it, and the yaw would lean it further.
  out.chassisTorque -= up * glm::dot(pullTorque, up);
}

}  // namespace platform
