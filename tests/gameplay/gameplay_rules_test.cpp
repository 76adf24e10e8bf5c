/*
 * Checks two rules by table, with neither a scene nor a running game: which spawn point is picked,
 * and what the current score comes to. The pick is random, so each case is drawn under a range of
 * seeds and compared with a set of allowed indices. The score is read from a fresh object whose
 * parts are set by hand.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/random.h"
#include "gameplay/game_events.h"
#include "gameplay/spawn_points.h"

namespace gravelon {
namespace {

TEST(SpawnPointsTest, PicksOnlyPointsWithNoVehicleWithinSixMetresElseAny) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}};
  struct Case {
    const char* what;
    std::vector<glm::vec3> vehicles;
    std::vector<int> allowed;
  };
  // In the second case the vehicles stand 1 m from point 0 and 5.9 m from point 2, which leaves
  // index 1. At 6.1 m point 0 is free again.
  const Case cases[] = {
      {"nobody there", {}, {0, 1, 2}},
      {"two taken", {{0, 0, 1}, {40, 0, -5.9f}}, {1}},
      {"just outside the clearance", {{6.1f, 0, 0}}, {0, 1, 2}},
      {"all taken", {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, {0, 1, 2}},
  };
  for (const Case& c : cases)
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      // A single draw could hit an allowed point by luck; fixed seeds also make a failure
      // repeatable.
      engine::Random::InitState(seed);
      const int picked = PickSpawnPoint(points, c.vehicles);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), picked), c.allowed.end())
          << c.what << " picked " << picked;
    }
  // With no points there is no index to give, so the answer is -1.
  EXPECT_EQ(PickSpawnPoint({}, {}), -1);
}

TEST(GameEventsTest, CurrentScoreIsTheClampedSumOfTheComponentsNow) {
  struct Case {
    int lastEarn, event, camera, free, police, expected;
  };
  // The first row is 100 + 200 + 300 + 400 - 50 = 950; the third adds up to 110000 and is cut to
  // 100000.
  const Case cases[] = {
      {100, 200, 300, 400, -50, 950},
      {0, 0, 0, 0, -25, 0},                       // a penalty never banks a debt
      {90000, 20000, 0, 0, 0, 100000},            // the shown ceiling is the banked one
      {INT_MAX, INT_MAX, INT_MAX, 0, 0, 100000},  // no wrap to a small or negative sum
  };
  for (const Case& c : cases) {
    GameEvents events;
    events.lastEarnScore = c.lastEarn, events.eventScore = c.event, events.cameraScore = c.camera;
    events.freeScore = c.free, events.policeScore = c.police;
    events.mainScoreAmount = 7;  // stale: not what is banked
    EXPECT_EQ(events.CurrentScore(), c.expected) << c.lastEarn << "+" << c.event;
  }
}

}  // namespace
}  // namespace gravelon
