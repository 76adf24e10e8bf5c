#pragma once
// The vehicle controller's one shared settings object. The settings logic writes the
// player's choices here; the controller and its on-screen controls read them. Values
// hold for the running process; the profile store keeps them across runs.
#include <array>
#include <string>

namespace platform {

// How a vehicle handles: the strengths of its driving aids and its grip. Presets are
// numbered 0..4: Racing, Drift, SemiArcade, Simulator, Fun.
struct BehaviorPreset {
  std::string name;
  float steeringHelperStrength = 0.1f;  // 0..1
  float tractionHelperStrength = 0.1f;  // 0..1
  float angularDrag = 0.1f;
  float highSpeedSteerAngle = 10;  // degrees of lock left at top speed
  float gripFactor = 1;            // multiplies tyre grip
  bool applyCounterSteering = false;
};

struct ControllerSettings {
  int mobileInputType = 0;  // 0..3
  float buttonSensitivity = 0.75f;
  float gyroSensitivity = 0.75f;
  float buttonGravity = 0.75f;
  bool vibration = false;
  int units = 0;  // 0 km/h, 1 mph
  bool muteAll = false;
  float gameVolume = 1.0f;
  float musicVolume = 0.8f;
  float vehicleVolume = 0.9f;
  int qualityCode = 1;    // 0..3
  int frameRateCode = 2;  // 0..3
  int gradingCode = 0;    // 0..3
  bool shadows = false;
  bool effects = false;
  bool showFrameRate = false;

  // When on, every vehicle handles by preset `behaviorSelectedIndex` instead of its own.
  bool overrideBehavior = false;
  int behaviorSelectedIndex = 0;

  // The process-wide instance.
  static ControllerSettings& Get();
  static void Reset() { Get() = ControllerSettings{}; }

  static const std::array<BehaviorPreset, 5>& BehaviorPresets();
  // Overrides every vehicle's handling with preset `index` and tells every live
  // controller. An index outside 0..4 changes nothing and answers false.
  static bool SetBehavior(int index);
};

}  // namespace platform
