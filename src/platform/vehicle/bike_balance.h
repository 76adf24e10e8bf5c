#pragma once
// What keeps two raycast wheels upright: the wanted lean follows the direction of the
// total ground force (the lean a real bike takes in that turn), smoothed; a
// spring-damper with a small integral term pulls the chassis toward it; the steering
// is limited so the wanted lean never passes the rider's limit; below walking pace an
// upright assist takes over. Angles in degrees, speeds in m/s.

namespace platform {

// The largest steering angle at `speed` whose steady turn needs no more than
// `maxLean`: asin(L·tan(lean)·g / (v²·cos caster)), capped at `fullLock`.
float MaxBikeSteer(float speed, float wheelbase, float maxLean, float caster, float fullLock);

class BikeBalance {
 public:
  struct Input {
    float lean = 0;        // now, positive to the right
    float leanRate = 0;    // deg/s
    float groundLean = 0;  // the lean the ground force points along
    float speed = 0;       // forward, m/s
    float maxLean = 45;
    float seconds = 1.0f / 150;
  };
  // The wanted roll acceleration, deg/s², positive toward the right.
  float Step(const Input& in);
  void Reset() { *this = BikeBalance{}; }

 private:
  float wanted_ = 0;
  float integral_ = 0;
};

}  // namespace platform
