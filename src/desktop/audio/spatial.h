#pragma once
// Where a 3D sound is heard from: how loud at its distance, which side, how its pitch
// bends with the motion between it and the listener, and how much of its top the air
// (and the back of the head) takes off. Pure functions of the two frames.
#include <glm/vec3.hpp>

namespace desktop {

struct ListenerFrame {
  glm::vec3 position{0.0f};
  glm::vec3 right{1, 0, 0};  // unit
  glm::vec3 forward{0, 0, 1};
  glm::vec3 velocity{0.0f};  // m/s
};

struct SourceFrame {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float spatialBlend = 1;  // 0 2D .. 1 3D
  float minDistance = 1, maxDistance = 500;
  float dopplerLevel = 1;
};

struct Placement {
  float gain = 1;       // distance fall-off
  float pan = 0;        // -1 left .. 1 right
  float doppler = 1;    // pitch ratio from the motion
  float lowpassHz = 0;  // 0: the whole band
};

inline constexpr float kSpeedOfSound = 343;  // m/s

Placement Place(const ListenerFrame& listener, const SourceFrame& source);

// Equal-power gains of a pan, scaled so that the middle gives 1 in each ear (a 2D
// sound's level): left² + right² is 2 wherever the sound is.
void PanGains(float pan, float& left, float& right);

}  // namespace desktop
