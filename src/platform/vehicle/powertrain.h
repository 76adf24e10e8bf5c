#pragma once
// The engine and its automatic gearbox, apart from the tyres: what torque the engine
// gives at a speed and throttle, which gear it is in, and when it shifts. Stepped once
// per fixed step by the driver. Torque in N·m, speeds in km/h, engine speed in rpm.
#include <vector>

namespace platform {

// Share of the peak torque the engine gives at `rpm`: a broad hump that peaks at about
// 60% of the red line, as a road engine's does.
float TorqueCurve(float rpm, float minRpm, float maxRpm);

struct PowertrainSetup {
  float maxTorque = 300;  // at the curve's peak
  float minRpm = 800, maxRpm = 7000;
  float wheelRadius = 0.34f;  // of the driven wheels, m
  std::vector<float> gears;   // total ratios, first gear first
  float reverseRatio = 12;
  float shiftSeconds = 0.25f;
  float efficiency = 0.85f;
};

class Powertrain {
 public:
  // What one step gives: the drive force at the driven tyres (N, negative backward).
  struct Output {
    float wheelForce = 0;
    float rpm = 0;
    bool shifted = false;  // the gear changed this step
  };

  // `wheelSpeed` is the driven wheels' rolling speed (km/h, negative backward);
  // `throttle` 0..1 (boost multiplies it beyond 1); `reverse` drives backward.
  Output Step(const PowertrainSetup& setup, float wheelSpeed, float throttle, bool reverse,
              float seconds);

  // 1.., 0 neutral in a shift, -1 reverse.
  int gear() const { return shiftTimer_ > 0 ? 0 : gear_; }
  void Reset() { *this = Powertrain{}; }

 private:
  int gear_ = 1;
  int targetGear_ = 1;
  float shiftTimer_ = 0;
  float rpm_ = 0;
};

}  // namespace platform
