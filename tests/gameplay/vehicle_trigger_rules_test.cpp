// The player's vehicle's trigger rules: only the current gate counts, a "Reset" trigger
// puts it on a spawn point, a "Lift" carries it until it leaves or a challenge ends.
#include <glm/geometric.hpp>

#include "gameplay/event_sensors.h"
#include "gameplay/events_fixture.h"
#include "gameplay/game_play_manager.h"

namespace gravelon::testing {
namespace {

class VehicleRules : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    rules = &vehicle().gameObject().AddComponent<VehicleTriggerRules>();
  }
  void TearDown() override { GamePlayManager::manage = nullptr; }
  engine::BoxCollider& Trigger(const char* name, const char* tag, glm::vec3 at = glm::vec3(0)) {
    auto& o = scene_->CreateRoot(name);
    o.tag = tag;
    o.transform().localPosition = at;
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.set_isTrigger(true);
    return box;
  }
  VehicleTriggerRules* rules = nullptr;
};

TEST_F(VehicleRules, OnlyTheCurrentGateAdvancesTheTrial) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 2, 60);
  EventPath& path = *zone.GetComponent<EventPath>();
  auto& stray = Trigger("Stray", "CheckPoint");
  rules->OnTriggerEnter(stray);
  EXPECT_EQ(events().currentCheckPoint, -1) << "no trial runs";
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  auto gate = [&](int i) -> engine::Collider& {
    return *path.checkPoints[i]->gameObject().GetComponent<engine::BoxCollider>();
  };
  rules->OnTriggerEnter(stray);
  rules->OnTriggerEnter(gate(1));
  EXPECT_EQ(events().currentCheckPoint, 0) << "a stray gate and the one after next count nothing";
  rules->OnTriggerEnter(gate(0));
  EXPECT_EQ(events().currentCheckPoint, 1);
}

TEST_F(VehicleRules, AResetTriggerPutsTheVehicleOnAnOfflineSpawnPoint) {
  auto& holder = scene_->CreateRoot("GamePlayManager");
  holder.SetActive(false);
  auto& manager = holder.AddComponent<GamePlayManager>();
  GamePlayManager::manage = &manager;
  auto& point = scene_->CreateRoot("Point0");
  point.transform().localPosition = {30, 0, 40};
  manager.InstantiatePoints = {&point.transform()};
  vehicle().transform().set_position({0, -30, 0});
  rules->OnTriggerEnter(Trigger("Below", "Reset"));
  Seconds(0.3f);
  EXPECT_LT(glm::distance(vehicle().transform().position(), glm::vec3(30, 0, 40)), 0.01f);
}

TEST_F(VehicleRules, ALiftCarriesTheVehicleUntilItLeavesOrAChallengeEnds) {
  auto& lift = Trigger("Lift", "Lift", {10, 0, 0});
  rules->OnTriggerEnter(lift);
  EXPECT_EQ(vehicle().transform().parent(), &lift.transform());
  lift.transform().localPosition = {10, 9, 0};  // the platform rises
  EXPECT_NEAR(vehicle().transform().position().y, 9, 1e-4f);
  rules->OnTriggerExit(lift);
  EXPECT_EQ(vehicle().transform().parent(), nullptr);
  EXPECT_NEAR(vehicle().transform().position().y, 9, 1e-4f) << "detached where it stands";

  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 1, 0.1f);
  Enter(zone);
  events().StartEvent();
  Seconds(1);
  rules->OnTriggerEnter(lift);
  UntilGo();
  Seconds(0.5f);
  EXPECT_EQ(events().currentEvent, TotalEvents::Free) << "lost: out of time";
  EXPECT_TRUE(failedPanel->activeSelf());
  EXPECT_EQ(vehicle().transform().parent(), nullptr);
}

}  // namespace
}  // namespace gravelon::testing
