// The game world's box holds every place of the city and the test track, so that a
// teleport there is taken and a vehicle on their ground is never below the floor.
#include <gtest/gtest.h>

#include <vector>

#include "content/city/city_layout.h"
#include "content/test_track.h"
#include "content/world_box.h"

namespace content {
namespace {

TEST(WorldBoxTest, HoldsEveryPlaceOfTheCityAndTheTrack) {
  const WorldBox& world = GameWorldBox();
  std::vector<glm::vec3> places;
  for (const auto& list :
       {city::OfflineSpawnPoints(), city::OnlineSpawnPoints(), city::SpeedCameraPlaces(),
        city::ScoreBoxPlaces(), city::ChallengeStartPlaces(), std::vector{city::LiftPlace()}})
    for (const city::Place& p : list) places.push_back(p.position);
  const float e = city::CityHalfExtent();
  for (float x : {-e, e})
    for (float z : {-e, e}) places.push_back({x, city::kWaterLevel, z});
  places.push_back({0, city::kDeckHeights[2], 0});
  using namespace track;
  for (const glm::vec3& p : {kStart, kSkidPadCentre, kRampFoot + glm::vec3(0, kRampHeight, 0),
                             kLowGripCentre, kSlopeFoot, glm::vec3(0, 0, kStraightLength)})
    places.push_back(kTestTrackOrigin + p);
  for (const glm::vec3& p : places)
    EXPECT_TRUE(world.Contains(p)) << p.x << " " << p.y << " " << p.z;
}

}  // namespace
}  // namespace content
