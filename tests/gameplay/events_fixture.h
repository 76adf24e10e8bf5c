#pragma once
// The smallest scene the events run in: a bare engine (no physics backend), GameEvents
// with the texts and panels the tests read, a stand-in player vehicle whose DriveState
// the test scripts, and one challenge zone with a path of checkpoints. Frames are the
// game's 0.02 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "gameplay/trigger_event.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon::testing {

inline constexpr float kFrame = 0.02f;
// From the start button to "GO": 0.2 + 1.5 + 3 x 1 s.
inline constexpr float kCountdown = 4.7f;

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "Events", [this](engine::Scene& s) { Build(s); });
    engine_.Boot();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Frames until the countdown reads "GO" (at most 6 s of them); how many it took.
  int UntilGo() {
    int n = 0;
    while (countdown->text != "GO" && n < 300) Frames(1), ++n;
    return n;
  }

  // A challenge zone of `mode` with `checkpoints` checkpoints 50 m apart along +Z.
  TriggerEvent& Zone(TotalEvents mode, int checkpoints, float time, int reward = 2500) {
    auto& zone = scene_->CreateRoot("Zone" + std::to_string(zones_++));
    zone.transform().localPosition = {0, 0, -100.0f * zones_};
    auto& trigger = zone.Add<TriggerEvent>();
    trigger.myEvent = mode;
    trigger.BindStartPanel();
    auto& reward_ = zone.Add<eventReward>();
    reward_.time = time;
    reward_.rewardScore = reward;
    auto& path = zone.Add<EventPath>();
    auto& pathObject = zone.AddChild("Path");
    auto& targets = zone.AddChild("Zone");
    for (int i = 0; i < 4; ++i) targets.AddChild("Target");
    targets.SetActive(false);
    for (int i = 0; i <= checkpoints; ++i) {
      auto& point = pathObject.AddChild("Point");
      point.tag = "CheckPoint";
      point.transform().localPosition = {0, 0, 50.0f * i};
      point.Add<engine::BoxCollider>().set_isTrigger(true);
    }
    path.path = &pathObject.transform();
    path.zone = &targets.transform();
    AuthorEventPath(path);
    pathObject.SetActive(false);
    return trigger;
  }
  // The vehicle drives into the zone (as the physics would report it).
  void Enter(TriggerEvent& zone) { zone.OnTriggerBegin(*vehicleCollider); }
  void Exit(TriggerEvent& zone) { zone.OnTriggerEnd(*vehicleCollider); }

  GameEvents& events() { return *events_; }
  platform::VehicleController& vehicle() { return *vehicle_; }

  engine::Engine engine_;
  engine::Scene* scene_ = nullptr;
  GameEvents* events_ = nullptr;
  platform::VehicleController* vehicle_ = nullptr;
  engine::BoxCollider* vehicleCollider = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* checkPointText = nullptr;
  engine::Text* countdown = nullptr;
  engine::Text* cameraText = nullptr;
  engine::Text* freeStyleScore = nullptr;
  engine::Text* status = nullptr;
  engine::CanvasGroup* freeStylePanel = nullptr;
  engine::Entity* completePanel = nullptr;
  engine::Entity* failedPanel = nullptr;
  engine::Entity* cameraPanel = nullptr;
  engine::Entity* boxPanel = nullptr;
  engine::Entity* startPanel = nullptr;
  int ads = 0;

 private:
  void Build(engine::Scene& s) {
    scene_ = &s;
    auto& ui = s.CreateRoot("UI");
    auto text = [&ui](const char* name) { return &ui.AddChild(name).Add<engine::Text>(); };
    auto panel = [&ui](const char* name) {
      auto& p = ui.AddChild(name);
      p.SetActive(false);
      return &p;
    };
    auto& events = s.CreateRoot("GameEvents").Add<GameEvents>();
    TrialStyleEvent& trial = events.gamePlay.trialStyleEvent;
    trial.timeTrial.gameplay.time = timeText = text("Time");
    trial.timeTrial.gameplay.checkPoint = checkPointText = text("CheckPoint");
    trial.parkourTrial.gameplay.checkPoint = checkPointText;
    trial.explosionTrial.gameplay.time = timeText;
    trial.startTimer = countdown = text("Countdown");
    trial.trafficCamera.targetSpeed = cameraText = text("Speed");
    trial.trafficCamera.panel = cameraPanel = panel("CameraPanel");
    trial.scoreBox.panel = boxPanel = panel("BoxPanel");
    trial.eventComplete.panel = completePanel = panel("Complete");
    trial.eventFailed.panel = failedPanel = panel("Failed");
    trial.timeTrial.start.panel = trial.parkourTrial.start.panel =
        trial.explosionTrial.start.panel = startPanel = panel("Start");
    events.gamePlay.freeStyleEvent.score = freeStyleScore = text("FreeStyleScore");
    events.gamePlay.freeStyleEvent.status = status = text("Status");
    freeStylePanel = &ui.AddChild("FreeStyle").Add<engine::CanvasGroup>();
    freeStylePanel->alpha = 0;
    events.gamePlay.freeStyleEvent.panel = freeStylePanel;
    events.adsInitializer = [this] { ++ads; };
    events_ = &events;

    auto& car = s.CreateRoot("PlayerVehicle");
    car.tag = "Player";
    vehicle_ = &car.Add<platform::VehicleController>();
    vehicle_->physicsDriven = true;  // the test writes speed and the drive state
    vehicle_->canControl = true;
    vehicleCollider = &car.Add<engine::BoxCollider>();
    events.CurrentVehicle = vehicle_;
  }
  int zones_ = 0;
};

}  // namespace gravelon::testing
