#pragma once
// The game clock. frameSeconds is scaled by speed; physics steps are fixedStepSeconds
// (0.02 s) of scaled time. All values in seconds.
namespace engine {

class GameClock {
 public:
  static float frameSeconds();
  static float realFrameSeconds();
  static float fixedStepSeconds();
  static float speed();
  static void set_speed(float scale);
  // Scaled seconds since start (the fixed time while inside OnFixedStep). Clocks are
  // double: a float clock loses milliseconds after a few hours of play.
  static double seconds();
  static double realSeconds();
  static double wallSecondsSinceStart();
  static int frameNumber();
  // Longest frame the game advances by at once (slow frames are clamped).
  static constexpr float kLongestFrameSeconds = 0.3333333f;
};

}  // namespace engine
