#pragma once
// Frame time. deltaTime is scaled by timeScale; physics steps are fixedDeltaTime
// (0.02 s) of scaled time. All values in seconds.
namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float seconds);
  static float timeScale();
  static void set_timeScale(float scale);
  // Scaled seconds since start (the fixed time while inside FixedUpdate). Clocks are
  // double: a float clock loses milliseconds after a few hours of play.
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static int frameCount();
  // Longest frame the game advances by at once (slow frames are clamped).
  static constexpr float maximumDeltaTime = 0.3333333f;
};

}  // namespace engine
