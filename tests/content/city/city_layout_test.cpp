/*
 * Checks the city's road graph, its spawn points and the ground mesh, all without starting a game
 * session. The graph is compared with the counts an eight by eight grid must have, and the spawn
 * points are tested against that same graph. The mesh test measures the triangles of the shared
 * geometry and limits the number of meshes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"

namespace content::city {
namespace {

TEST(CityLayoutTest, TheGridIsEightBlocksAKilometreAcrossWithTwoAndFourLaneRoads) {
  const auto& graph = CityRoadGraph();
  // Eight blocks a side need nine road lines each way: 9 x 9 = 81 crossings, and 9 lines x 8
  // stretches x 2 directions = 144 segments.
  EXPECT_EQ(graph.intersections().size(), 81u);
  EXPECT_EQ(graph.segments().size(), 144u);
  // 960 across eight blocks is 120 from one road line to the next on average.
  EXPECT_NEAR(RoadLine(kBlocks) - RoadLine(0), 960, 1e-3);
  int two = 0, four = 0;
  // The conditional picks the counter that is then incremented. Lanes are counted per direction,
  // so 2 forward means a four-lane road.
  for (const auto& s : graph.segments()) (s.lanesForward == 2 ? four : two)++;
  EXPECT_GT(two, 0);
  EXPECT_GT(four, 0);
  // Together the two kinds account for the 8 x 8 blocks.
  EXPECT_EQ(graph.sidewalks().size() + graph.plazas().size(), 64u);
}

TEST(CityLayoutTest, SpawnPointsStandInLanesApartFromEachOther) {
  const auto& graph = CityRoadGraph();
  struct List {
    const char* name;
    std::vector<Place> points;
    std::size_t atLeast;
  };
  for (const List& list :
       {List{"offline", OfflineSpawnPoints(), 4}, List{"online", OnlineSpawnPoints(), 15}}) {
    EXPECT_GE(list.points.size(), list.atLeast) << list.name;
    for (std::size_t i = 0; i < list.points.size(); ++i) {
      const Place& p = list.points[i];
      EXPECT_TRUE(graph.OnRoad(p.position)) << list.name << " " << p.name;
      // Comparing with earlier points alone covers each pair once and keeps a point from being
      // compared with itself.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_GE(glm::distance(p.position, list.points[j].position), 12)
            << list.name << " " << p.name << " and " << list.points[j].name;
    }
  }
}

TEST(CityLayoutTest, TheGroundIsBuiltOnceOfTrianglesOfSimilarSize) {
  const CityGeometry& geometry = BuildCityGeometry();
  // Equal addresses show that the second call returns the same object instead of building it
  // again.
  EXPECT_EQ(&geometry, &BuildCityGeometry());
  const engine::Mesh& ground = *geometry.ground;
  ASSERT_FALSE(ground.indices.empty());
  float smallest = 1e9f, largest = 0;
  for (std::size_t i = 0; i + 2 < ground.indices.size(); i += 3) {
    const glm::vec3 a = ground.vertices[ground.indices[i]],
                    b = ground.vertices[ground.indices[i + 1]],
                    c = ground.vertices[ground.indices[i + 2]];
    // The y part of the cross product is twice the triangle's area seen from above, so it is zero
    // for an upright face.
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (std::abs(n.y) < 1e-6f) continue;  // curb faces stand upright; wheels run on the tops
    // The longest edge stands for the triangle's size. It has to stay between 2 and 12 for each
    // one that isn't upright.
    const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    smallest = std::min(smallest, longest);
    largest = std::max(largest, longest);
  }
  EXPECT_LT(largest, 12);
  EXPECT_GT(smallest, 2) << "a sliver among the road tiles";
  // Few draw calls: one merged mesh per material.
  EXPECT_LT(geometry.meshes.size(), 24u);
}

}  // namespace
}  // namespace content::city
