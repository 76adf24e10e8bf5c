#pragma once
// The driver's test track, far east of the city in the game scene (the handling
// scenarios teleport there): a long straight with a ramp on it, a skid pad, a low-grip
// patch and a slope. Positions in metres; the start is the origin, facing +Z.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene.h"

namespace content {

namespace track {
inline constexpr glm::vec3 kStart{0, 0, 0};
// An open asphalt apron around the start (x -60..100, z -40..160): room for a skid pad
// and for turning; the straight carries on from its far edge.
inline constexpr glm::vec2 kApronMin{-60, -40}, kApronMax{100, 160};
inline constexpr glm::vec3 kSkidPadCentre{0, 0, 60};
inline constexpr float kStraightLength = 1600;    // along +Z from the start
inline constexpr glm::vec3 kRampFoot{0, 0, 500};  // the ramp rises toward +Z from here
inline constexpr float kRampHeight = 3.1f;
inline constexpr glm::vec3 kLowGripCentre{-100, 0, 60};  // left of the apron
inline constexpr glm::vec2 kLowGripHalfSize{40, 100};
inline constexpr glm::vec3 kSlopeFoot{80, 0, 20};  // rises toward +Z
inline constexpr float kSlopeDegrees = 6;
inline constexpr float kLowGripFriction = 0.15f;
}  // namespace track

// Where the game scene puts the track, well east of the city's edge.
inline constexpr glm::vec3 kTestTrackOrigin{2000, 0, 0};

// Builds the track's ground under a root "TestTrack" placed at `origin` (the positions
// above are relative to it).
void BuildTestTrack(engine::Scene& scene, const glm::vec3& origin = glm::vec3(0));

}  // namespace content
