// The player's vehicle's trigger rules: only the current gate counts, a "Reset" trigger
// puts it on a spawn point (online only when it is the player's own), a "Lift" carries it
// until it leaves or a challenge ends.
#include <glm/geometric.hpp>

#include "gameplay/event_sensors.h"
#include "gameplay/events_fixture.h"
#include "gameplay/game_play_manager.h"
#include "platform/network/network_view.h"

namespace gravelon::testing {
namespace {

// The tests call the trigger methods directly with a collider, so no physics contact has to be
// brought about. The event machinery and the vehicle come from EventsTest, whose SetUp must run
// before the rules are added to the vehicle.
class VehicleRules : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    rules = &vehicle().entity().Add<VehicleTriggerRules>();
  }
  // The pointer is static and may refer to a manager made by the test, so it is cleared before the
  // next one.
  void TearDown() override { GamePlayManager::manage = nullptr; }
  engine::BoxCollider& Trigger(const char* name, const char* tag, glm::vec3 at = glm::vec3(0)) {
    auto& o = scene_->CreateRoot(name);
    o.tag = tag;
    o.transform().localPosition = at;
    auto& box = o.Add<engine::BoxCollider>();
    box.set_isTrigger(true);
    return box;
  }
  VehicleTriggerRules* rules = nullptr;
};

TEST_F(VehicleRules, OnlyTheCurrentGateAdvancesTheTrial) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 2, 60);
  EventPath& path = *zone.Get<EventPath>();
  auto& stray = Trigger("Stray", "CheckPoint");
  rules->OnTriggerBegin(stray);
  // Without a trial currentCheckPoint is -1; during one it is the index of the gate to take next.
  // It stays 0 through the stray gate and gate 1, and becomes 1 on gate 0.
  EXPECT_EQ(events().currentCheckPoint, -1) << "no trial runs";
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  auto gate = [&](int i) -> engine::Collider& {
    return *path.checkPoints[i]->entity().Get<engine::BoxCollider>();
  };
  rules->OnTriggerBegin(stray);
  rules->OnTriggerBegin(gate(1));
  EXPECT_EQ(events().currentCheckPoint, 0) << "a stray gate and the one after next count nothing";
  rules->OnTriggerBegin(gate(0));
  EXPECT_EQ(events().currentCheckPoint, 1);
}

// A networked vehicle's view as the online client would give it.
class OwnedView : public platform::network::NetworkView {
 public:
  bool mine = true;
  bool isMine() const override { return mine; }
};

TEST_F(VehicleRules, AResetTriggerPutsTheVehicleOnASpawnPointOnlineOnlyForItsOwner) {
  auto& holder = scene_->CreateRoot("GamePlayManager");
  // Switched off before the manager is added, the holder keeps the manager from running by itself.
  // The test fills in by hand the fields the reset needs.
  holder.SetActive(false);
  auto& manager = holder.Add<GamePlayManager>();
  GamePlayManager::manage = &manager;
  auto& point = scene_->CreateRoot("Point0");
  point.transform().localPosition = {30, 0, 40};
  // With a single point the random pick has one possible result.
  manager.InstantiatePoints = {&point.transform()};
  OwnedView* view = nullptr;
  const struct {
    const char* name;
    bool online, hasView, mine, resets;
  } cases[] = {
      // The cases without a view come first: the view, once added, stays.
      {"offline", false, false, false, true},
      {"online, no view", true, false, false, false},
      {"offline, a view left by a connection", false, true, false, true},
      {"online, the player's own", true, true, true, true},
      {"online, another player's copy", true, true, false, false},
  };
  auto& below = Trigger("Below", "Reset");
  for (const auto& c : cases) {
    manager.OnlineMode = c.online;
    if (c.hasView && !view) view = &vehicle().entity().Add<OwnedView>();
    if (view) view->mine = c.mine;
    // Every case starts from below the ground again, so a reset made by the case before cannot
    // pass for this one.
    vehicle().transform().set_position({0, -30, 0});
    rules->OnTriggerBegin(below);
    // The place is read 0.3 s later, so the reset need not happen inside the trigger call.
    Seconds(0.3f);
    const bool reset =
        glm::distance(vehicle().transform().position(), glm::vec3(30, 0, 40)) < 0.01f;
    EXPECT_EQ(reset, c.resets) << c.name;
  }
}

TEST_F(VehicleRules, ALiftCarriesTheVehicleUntilItLeavesOrAChallengeEnds) {
  auto& lift = Trigger("Lift", "Lift", {10, 0, 0});
  rules->OnTriggerBegin(lift);
  EXPECT_EQ(vehicle().transform().parent(), &lift.transform());
  lift.transform().localPosition = {10, 9, 0};  // the platform rises
  // The vehicle was taken on with the lift at height 0, so as its child it rises the same 9 m.
  EXPECT_NEAR(vehicle().transform().position().y, 9, 1e-4f);
  rules->OnTriggerEnd(lift);
  EXPECT_EQ(vehicle().transform().parent(), nullptr);
  EXPECT_NEAR(vehicle().transform().position().y, 9, 1e-4f) << "detached where it stands";

  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 1, 0.1f);
  Enter(zone);
  events().StartEvent();
  Seconds(1);
  // The vehicle boards after the start button but before the go, and no OnTriggerEnd follows. Only
  // the end of the trial, whose 0.1 s run out during the 0.5 s below, can take it off the lift.
  rules->OnTriggerBegin(lift);
  UntilGo();
  Seconds(0.5f);
  EXPECT_EQ(events().currentEvent, TotalEvents::Free) << "lost: out of time";
  EXPECT_TRUE(failedPanel->active());
  EXPECT_EQ(vehicle().transform().parent(), nullptr);
}

}  // namespace
}  // namespace gravelon::testing
