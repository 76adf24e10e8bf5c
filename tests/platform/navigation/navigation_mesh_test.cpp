#include "platform/navigation/navigation_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <random>

namespace platform::navigation {
namespace {

// Two 30 m squares of ground, 10 m apart along X: nothing joins them.
WalkableGeometry TwoSquares() {
  WalkableGeometry g;
  for (float x0 : {0.0f, 40.0f})
    g.AddQuad({x0, 0, 0}, {x0 + 30, 0, 0}, {x0 + 30, 0, 30}, {x0, 0, 30});
  return g;
}

TEST(NavMesh, NothingWalkableBuildsNoMesh) {
  EXPECT_EQ(BuildNavMesh({}), nullptr);
  WalkableGeometry wall;  // upright: too steep to walk on
  wall.AddQuad({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
  EXPECT_EQ(BuildNavMesh(wall), nullptr);
}

TEST(NavMesh, NearestPointKeepsToItsDistance) {
  auto mesh = BuildNavMesh(TwoSquares());
  ASSERT_NE(mesh, nullptr);
  struct Case {
    glm::vec3 from;
    float within;
    bool found;
  } cases[] = {
      {{15, 1, 15}, 2, true},   // just above the ground
      {{35, 0, 15}, 2, false},  // in the gap, 5 m from either edge
      {{35, 0, 15}, 8, true},   // the edge sits in by the walker's radius   {{15, 0, -20}, 10,
                                // false},  // 20 m south of the first square
      {{15, 0, -20}, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.z << " within " << c.within);
    const auto p = mesh->NearestPoint(c.from, c.within);
    ASSERT_EQ(p.has_value(), c.found);
    if (!p) continue;
    EXPECT_LE(glm::distance(*p, c.from), c.within);
    EXPECT_NEAR(p->y, 0, 0.3f);
  }
}

TEST(NavMesh, RandomPointsCoverBothSquaresAndStayOnThem) {
  auto mesh = BuildNavMesh(TwoSquares());
  ASSERT_NE(mesh, nullptr);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 0.9999f);
  int inFirst = 0, inSecond = 0;
  for (int i = 0; i < 200; ++i) {
    const auto p = mesh->RandomPoint([&] { return unit(rng); });
    ASSERT_TRUE(p.has_value());
    ASSERT_GE(p->z, 0);
    ASSERT_LE(p->z, 30);
    if (p->x >= 0 && p->x <= 30)
      ++inFirst;
    else if (p->x >= 40 && p->x <= 70)
      ++inSecond;
    else
      ADD_FAILURE() << "off the ground at x " << p->x;
  }
  EXPECT_GT(inFirst, 60);
  EXPECT_GT(inSecond, 60);
}

// Two walkers sent through each other's start along one line must step aside, not
// through each other, and both arrive.
TEST(NavCrowd, WalkersPassingHeadOnAvoidEachOtherAndArrive) {
  auto mesh = BuildNavMesh(TwoSquares());
  ASSERT_NE(mesh, nullptr);
  auto crowd = mesh->CreateCrowd(8, 0.6f);
  const AgentParams params{.radius = 0.35f, .maxSpeed = 1.5f};
  const glm::vec3 west{5, 0, 15}, east{25, 0, 15};
  const int a = crowd->AddAgent(west, params), b = crowd->AddAgent(east, params);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_TRUE(crowd->SetDestination(a, east));
  ASSERT_TRUE(crowd->SetDestination(b, west));
  float closest = 1e9f;
  for (int frame = 0; frame < 30 * 20; ++frame) {
    crowd->Update(1.0f / 30);
    closest = std::min(closest, glm::distance(crowd->State(a).position, crowd->State(b).position));
  }
  EXPECT_GT(closest, 0.5f);
  EXPECT_LT(glm::distance(crowd->State(a).position, east), 0.6f);
  EXPECT_LT(glm::distance(crowd->State(b).position, west), 0.6f);
  EXPECT_LT(crowd->State(a).remainingDistance, 0.6f);
}

TEST(NavCrowd, WarpMovesTheSameAgentAndDropsItsPath) {
  auto mesh = BuildNavMesh(TwoSquares());
  auto crowd = mesh->CreateCrowd(4, 0.6f);
  const int a = crowd->AddAgent({5, 0, 5}, {});
  ASSERT_TRUE(crowd->SetDestination(a, {25, 0, 25}));
  crowd->Update(0.1f);
  ASSERT_TRUE(crowd->Warp(a, {55, 0, 15}));
  const glm::vec3 at = crowd->State(a).position;
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(55, 15)), 0.1f);
  EXPECT_FALSE(crowd->State(a).hasDestination);
  EXPECT_FALSE(crowd->Warp(a, {35, 0, 15}));  // the gap: no ground near
  EXPECT_EQ(crowd->agentCount(), 1);
}

}  // namespace
}  // namespace platform::navigation
