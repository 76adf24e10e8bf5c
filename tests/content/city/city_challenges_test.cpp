// The city's three challenges as laid out: enough gates and targets, each standing on
// the surface the player drives on, and the rules on the start zones.
#include "content/city/city_challenges.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/object_path.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "gameplay/trigger_event.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;
using gravelon::EventPath;
using gravelon::TotalEvents;

// Starts a session on a directory of its own and enters scene 2, where the tests look up the city
// by path.
class CityChallengesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-challenges-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so the session starts
    // from an empty directory.
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
    session->Tick(0.02f);
    engine::Scenes::Load(2);
    // Load is followed by two ticks so that the scene is in place before a test searches it.
    session->Tick(0.02f);
    session->Tick(0.02f);
  }
  void TearDown() override {
    // The session goes first, so that nothing still uses the directory when it is deleted.
    session.reset();
    fs::remove_all(dir);
  }
  // Height of the first surface under `at`, from 3 m above it.
  static float GroundBelow(glm::vec3 at) {
    engine::RaycastHit hit;
    // The ray is 20 long and starts 3 above the point, so it reaches 17 below it. Without a hit
    // the result is far outside any tolerance, and the caller's comparison fails.
    if (!engine::Physics::Raycast(at + glm::vec3(0, 3, 0), {0, -1, 0}, &hit, 20)) return -1e9f;
    return hit.point.y;
  }
  fs::path dir;
  std::unique_ptr<runner::Session> session;
};

TEST_F(CityChallengesTest, EachStartZoneCarriesItsChallengeLaidOutOnTheDrivingSurface) {
  struct Case {
    const char* zone;
    TotalEvents mode;
    std::size_t minGates, minTargets;
  };
  // The numbers are minimums, and 0 asks for none: the two driving trials need gates, the
  // explosion trial needs targets.
  const Case cases[] = {{"TimeTrial", TotalEvents::TimeTrial, 6, 0},
                        {"ParkourTrial", TotalEvents::ParkourTrial, 6, 0},
                        {"ExplosionTrial", TotalEvents::ExplosionTrial, 0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    engine::Entity* zone = engine::FindByPath(std::string("City/Events/Challenges/") + c.zone);
    ASSERT_NE(zone, nullptr);
    auto* trigger = zone->Get<gravelon::TriggerEvent>();
    auto* path = zone->Get<EventPath>();
    auto* reward = zone->Get<gravelon::eventReward>();
    // All three components are checked together before the lines below use them.
    ASSERT_TRUE(trigger && path && reward);
    EXPECT_EQ(trigger->myEvent, c.mode);
    EXPECT_GE(path->checkPoints.size(), c.minGates);
    ASSERT_NE(path->startPoint, nullptr);
    EXPECT_EQ(path->startPoint->entity().name, "StartPoint");
    // The gates' parent starts hidden, yet the positions of its gates can be measured all the
    // same.
    EXPECT_FALSE(path->path->entity().active()) << "shown by the countdown only";
    for (engine::Transform* gate : path->checkPoints) {
      EXPECT_EQ(gate->entity().tag, "CheckPoint");
      // A gate may stand up to 0.6 off the ground found below it; targets and the start point get
      // 0.3.
      EXPECT_NEAR(GroundBelow(gate->position()), gate->position().y, 0.6f)
          << "gate " << gate->entity().name << " at " << gate->position().x << ","
          << gate->position().z;
    }
    EXPECT_GE(path->zone->childCount(), static_cast<int>(c.minTargets));
    // Runs for every mode, so children of a zone that requires no targets must stand on the ground
    // as well.
    for (int i = 0; i < path->zone->childCount(); ++i) {
      const glm::vec3 at = path->zone->GetChild(i)->position();
      EXPECT_NEAR(GroundBelow(at), at.y, 0.3f) << "target " << i;
    }
    EXPECT_NEAR(GroundBelow(path->startPoint->position()), path->startPoint->position().y, 0.3f);
  }
  ASSERT_NE(gravelon::GameEvents::manage, nullptr);
  // An exact count: a missing zone and a surplus one both fail.
  EXPECT_EQ(gravelon::GameEvents::manage->TargetEvents.size(), 3u);
}

}  // namespace
