#pragma once
// The vehicle controller's one shared settings object. The settings logic writes the
// player's choices here; the controller and its on-screen controls read them. Values
// hold for the running process; the profile store keeps them across runs.
namespace platform {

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

  // The process-wide instance.
  static ControllerSettings& Get();
  static void Reset() { Get() = ControllerSettings{}; }
};

}  // namespace platform
