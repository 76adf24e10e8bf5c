/*
 * Each frame casts six rays, turns their hits into brake, reverse and steering state, and derives
 * the pedal and steering outputs from that. The ray results are reset before each cast, while the
 * blocked state (RearGear with waitingTime, stopTimer and hittingTimer) carries over between
 * frames. The target angle is computed last, so AISteer works from the previous frame's angle.
 * VehicleControl supplies vehicleSpeed and the horn, and TrafficCar supplies the player.
 */
#include "gameplay/traffic_ai_vehicle.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/transform.h"

namespace gravelon {
namespace {

constexpr float kRad2Deg = 57.2957795f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float t) { return t * t * (3 - 2 * t); }
float Blend(float a, float b, float f) { return a * (1 - f) + b * f; }
// Lands exactly on `to` once within a step; the timers are compared with 0, 1 and 3 by equality
// and rely on that.
float MoveTowards(float from, float to, float step) {
  if (std::abs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

enum class Role { Left, Centre, Right, Rear };
struct Ray {
  Role role;
  float offset, rotate, length;  // the last is the unit length factor; the rear's is set apart
};
// The order counts, as a later hit overwrites an earlier one: the centre ray sets LeftHitDistance
// to 5, and the second left ray may then replace it.
constexpr Ray kRays[] = {
    {Role::Left, -1, -1, 7}, {Role::Centre, 0, 0, 10}, {Role::Right, 1, 1, 7},
    {Role::Left, -1, -3, 6}, {Role::Rear, 0, 0, 0},    {Role::Right, 1, 3, 6},
};

}  // namespace

void TrafficAIVehicle::OnFirstFrame() { currentFwdSpeed = forwardSpeed; }

// The wait is drawn and the horn sounded only on the change from driving ahead; further hits while
// RearGear is set leave the running wait alone.
void TrafficAIVehicle::Block(float from, float to) {
  if (waitingTime == 0 && !RearGear) {
    waitingTime = engine::Random::Range(from, to);
    if (auto* h = horn.get(); h && !h->isPlaying()) h->Play();
  }
  RearGear = true;
}

void TrafficAIVehicle::CastRays(float dt) {
  (void)dt;
  engine::Transform& from = raycastPoint ? *raycastPoint : transform();
  engine::QueryFilter filter;
  filter.layerMask = layerMask;
  if (auto* body = Get<engine::Rigidbody>()) filter.ignoreBody = body->bodyId();
  const engine::PhysicsServer& server = engine::CurrentPhysicsWorld().server();
  for (const Ray& ray : kRays) {
    lentgh = ray.role == Role::Rear ? -rayCastBackLentgh : ray.length;
    rotate = ray.rotate;
    const glm::vec3 origin = from.TransformPoint({ray.offset * rayCastSideLentgh, 0, 0});
    const glm::vec3 direction =
        from.TransformDirection({rayCastAngle * rotate, 0, rayCastLentgh * lentgh});
    // The rear ray's length is negative with its direction already turned back: it is
    // cast backwards over its length.
    const float length = std::abs(lentgh * rayCastLentgh);
    if (glm::length(direction) < 1e-6f || length <= 0) continue;
    engine::RaycastHit hit;
    if (!server.Raycast(origin, glm::normalize(direction), length, &hit, filter)) continue;
    const float h = hit.distance;
    hitting = true;
    switch (ray.role) {
      case Role::Left:
        // Left hits count positive and right hits negative: an obstacle 4 m away gives 6 on the
        // left and -6 on the right, and the two cancel in the steering sum.
        LeftHitDistance = 10 - h;
        if (vehicleSpeed > 10) currentFwdSpeed -= 1;
        if (h < 0.5f) Block(2, 5);
        break;
      case Role::Right:
        RightHitDistance = h - 10;
        if (vehicleSpeed > 10) currentFwdSpeed -= 1;
        if (h < 0.5f) Block(2.5f, 5);
        break;
      case Role::Centre:
        LeftHitDistance = 5;
        if (h < lentgh * 0.5f) Block(5, 10);
        break;
      case Role::Rear:
        if (vehicleSpeed > 0) AIBrake = true;
        break;
    }
    if (!hit.collider) continue;
    auto* other = hit.collider->transform().root().entity().Get<TrafficAIVehicle>();
    if (other && other != this && other->trafficStop &&
        std::abs(glm::dot(transform().rotation(), other->transform().rotation())) > 0.5f)
      AIBrake = other->AIBrake;
  }
}

// Draws from the first four tones at most, and again whenever the ten-second timer runs out.
// Playback is checked last, so the same branch starts the siren and its lights at first and after
// a tone change.
void TrafficAIVehicle::Siren(float dt) {
  const std::size_t tones = std::min<std::size_t>(police.tons.size(), 4);
  auto* h = horn.get();
  auto randomTone = [&] { return police.tons[engine::Random::Range(0, static_cast<int>(tones))]; };
  if (policeToneChangeTimer == 0) {
    // A new tone stops the one playing, so the check below starts it.
    if (h && tones) {
      h->clip = randomTone();
      h->Stop();
    }
    policeToneChangeTimer = 10;
  } else {
    policeToneChangeTimer = MoveTowards(policeToneChangeTimer, 0, dt);
  }
  if (h && !h->isPlaying()) {
    if (tones) h->clip = randomTone();
    h->loop = true;
    h->Play();
    if (auto* lights = police.lights.get()) lights->SetActive(true);
    waitTimer = 20;
  }
}

void TrafficAIVehicle::OnFrame() {
  const float dt = engine::GameClock::frameSeconds();
  if (!AIActive) {
    // While inactive, the speed falls by 1 per second and the outputs keep their last values.
    forwardSpeed = MoveTowards(forwardSpeed, 0, dt);
    return;
  }
  AIBrake = false;
  trafficStop = false;
  // With a frame of 0.02 s the factor is 0.2, so a speed of 20 heading for 25 becomes 21.
  currentFwdSpeed = Blend(currentFwdSpeed, forwardSpeed, Clamp01(10 * dt));
  if (raycastSteer != 0) raycastSteer = Blend(raycastSteer, 0, SmoothStep(Clamp01(10 * dt)));
  lentgh = rotate = RightHitDistance = LeftHitDistance = 0;
  hitting = false;
  CastRays(dt);

  // Backing out goes in phases: the wait runs down, then stopTimer climbs to 3 under braking while
  // something is still hit, and RearGear clears once hittingTimer reaches 1 with no hit in
  // between. waitTimer scales these timers: at 10, a wait of 5 lasts half a second.
  if (RearGear) {
    if (waitingTime != 0) {
      waitingTime = MoveTowards(waitingTime, 0, dt * waitTimer);
    } else if (hitting) {
      if (stopTimer != 3) {
        stopTimer = MoveTowards(stopTimer, 3, dt * waitTimer);
        AIBrake = true;
      }
      hittingTimer = 0;
    } else {
      hittingTimer = MoveTowards(hittingTimer, 1, dt * waitTimer);
      if (hittingTimer == 1) {
        stopTimer = 0;
        RearGear = false;
      }
    }
  }
  // Reverse needs stopTimer at 3: a currentFwdSpeed of 25 then gives -0.25, against 0.5 when
  // driving ahead.
  if (AIBrake || RearGear)
    AIAccel = stopTimer == 3 ? currentFwdSpeed / -100 : 0;
  else
    AIAccel = currentFwdSpeed / 50;
  raycastSteer =
      Blend(raycastSteer, (RightHitDistance + LeftHitDistance) * 50, SmoothStep(Clamp01(3 * dt)));
  // Steering flips once stopTimer leaves 0, since a car backing up swings its nose the other way:
  // a target angle of 30 gives 0.5 ahead and -0.75 in reverse.
  AISteer = Blend(AISteer, stopTimer == 0 ? targetAngle / 60 : targetAngle / -40,
                  SmoothStep(Clamp01(steerSpeed / 3)));
  widthDistance = 0;
  auto* target = player.get();
  if (target)
    forwardSpeed =
        glm::distance(target->transform().position(), transform().position()) < 15 ? 0 : 25;
  Siren(dt);
  if (target) {
    const glm::vec3 local = transform().InverseTransformPoint(target->transform().position());
    targetAngle = std::clamp(std::atan2(local.x + widthDistance, local.z) * kRad2Deg + raycastSteer,
                             -65.0f, 65.0f);
  }
}

}  // namespace gravelon
