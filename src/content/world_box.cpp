#include "content/world_box.h"

#include <algorithm>

#include "content/city/city_layout.h"
#include "content/test_track.h"

namespace content {
namespace {

// Beyond the outermost ground on every side: where a vehicle that left it may still be.
constexpr float kRoomAround = 200;
// Below the harbour floor, the lowest ground there is.
constexpr float kFallDepth = 50;
// Far above the highest roof: a drop from here is a test, not a place.
constexpr float kSky = 500;

WorldBox Compute() {
  const float e = city::CityHalfExtent();
  using namespace track;
  const glm::vec3 trackMin =
      kTestTrackOrigin + glm::vec3(kLowGripCentre.x - kLowGripHalfSize.x, 0, kApronMin.y);
  const glm::vec3 trackMax = kTestTrackOrigin + glm::vec3(kApronMax.x, 0, kStraightLength);
  WorldBox box;
  box.min = {std::min(-e, trackMin.x) - kRoomAround, city::kWaterLevel - kFallDepth,
             std::min(-e, trackMin.z) - kRoomAround};
  box.max = {std::max(e, trackMax.x) + kRoomAround, kSky, std::max(e, trackMax.z) + kRoomAround};
  return box;
}

}  // namespace

bool WorldBox::Contains(const glm::vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
         p.z <= max.z;
}

const WorldBox& GameWorldBox() {
  static const WorldBox box = Compute();
  return box;
}

}  // namespace content
