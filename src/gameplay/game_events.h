#pragma once
// The offline game scene's events: free roam, where stunts, speed cameras and score boxes
// raise the game score and chasing police lower it, and the three challenges laid out in
// the city (time, parkour and explosion trials), entered through their start zones,
// counted down "3", "2", "1", "GO", then won or lost. One lives in the game scene; it
// does nothing until the spawn hands over the player's vehicle. Leaving the scene banks
// CurrentScore() and mainEventsAmount (GameUI).
//
// Units: speeds in km/h, times in seconds of scaled game time, distances in metres.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/sequence.h"
#include "engine/transform.h"
#include "gameplay/event_path.h"
#include "gameplay/event_ui.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class GameEvents : public engine::Component {
 public:
  static constexpr std::int32_t kMaxScore = 100000;
  static constexpr float kMarkerRange = 200;       // m: challenge markers nearer are shown
  static constexpr float kPoliceNear = 20;         // m: a chasing car this near penalises
  static constexpr float kPenaltyTime = 10;        // s of physics steps per penalty
  static constexpr std::int32_t kPenalty = 25;     // score a penalty takes
  static constexpr float kCameraSpeed = 120;       // km/h a camera pays above
  static constexpr float kFreeStyleWarmUp = 0.5f;  // s of activity before a run scores
  static inline GameEvents* manage = nullptr;

  TotalEvents currentEvent = TotalEvents::Free;  // becomes a challenge only at "GO"
  TotalEvents targetEvent = TotalEvents::Free;   // the mode of the zone last entered
  GamePlay gamePlay;
  Sounds sounds;
  std::string driftX;  // the free-style multiplier label, " X 1" .. " X 5"
  // Null until the spawn hands the player's vehicle over; nothing runs before.
  engine::Handle<platform::VehicleController> CurrentVehicle;
  std::int32_t mainEventsAmount = 0;  // challenges won in this visit
  std::int32_t mainScoreAmount = 0;   // the sum as last recomputed by free roam
  std::int32_t eventScore = 0;        // rewards of won challenges
  std::int32_t lastEarnScore = 0, currentFScore = 0, totalFScore = 0;
  std::int32_t cameraScore = 0, freeScore = 0, policeScore = 0;
  bool canDrift = false;       // the free-style run is over and may be banked
  float driftAmount = 0;       // points of the current run
  bool gameStarted = false;    // a challenge runs (from "GO" until it ends)
  float currentEventTime = 0;  // s, the time limit of the zone last entered
  std::int32_t currentEventReward = 0;
  engine::Entity* policeLights = nullptr;
  engine::Entity* policeArrested = nullptr;
  engine::Image* policeSlider = nullptr;  // fill: penalty progress
  EventPath* currentPath = nullptr;       // the layout of the zone last entered
  int currentCheckPoint = -1;             // the checkpoint to reach next; -1 when no challenge runs
  std::vector<engine::Entity*> TargetEvents;  // the challenges' markers in the world
  engine::Entity* ResetChackPointButton = nullptr;
  // Shows a video advertisement (the scene binds the ads service); may be empty.
  std::function<void()> adsInitializer;
  bool showCameraSpeed = false, showScoreBox = false;
  std::int32_t freeScoreRandom = 0;  // the last score box's amount
  float penaltyWait = 0;             // s toward kPenaltyTime
  int startCont = 3;
  float eventTimer = 0;      // s left of a time or explosion trial
  float eventExplosion = 0;  // percent destroyed in an explosion trial
  float FreeStyleTimer = 0, wheelbarFill = 0;
  bool policefallow = false;  // some police car chases the player

  // The game score as it stands now: the components' sum clamped to 0..kMaxScore. It
  // does not wait for free roam's recompute, so a challenge's reward counts at once.
  std::int32_t CurrentScore() const;
  // A countdown or a challenge runs: start zones and the start button stand aside.
  bool challengeBusy() const { return countingDown_ || gameStarted; }

  // Start zones.
  void TimeTrialEvent(bool Enter);
  void ParkourTrialEvent(bool Enter);
  void ExplosionTrialEvent(bool Enter);
  // The start panel's button: the countdown, unless one or a challenge runs already.
  void StartEvent();
  engine::Sequence StartGameTimer();
  // Advances to the next checkpoint (the countdown's first step).
  void GoNextPoint();
  // The vehicle entered a "CheckPoint" trigger: advances only if it is the current one.
  void GoNextPoint(const engine::Transform& entered);
  void ArrowToPoint();
  // The dashboard's reset: back to the last checkpoint passed, in a time or parkour
  // trial after the first checkpoint and while not crashing; otherwise nothing.
  void ResetCurrentChackPoint();
  engine::Sequence ResetCheckPointSequence();
  // A "Reset" trigger: the vehicle to a random offline spawn point. Runs on the vehicle.
  engine::Sequence ResetVehiclePosition();
  void LeaveEvent();
  engine::Sequence ChallengeComplete();
  engine::Sequence ChallengeFailed();
  engine::Sequence FadeBackground();

  // Scoring in free roam and the scene triggers that feed it. The triggers do nothing
  // before a vehicle is handed over.
  void FreeStyleMode();
  void TrafficCameraEvent();
  engine::Sequence ShowTrafficCamera();
  engine::Sequence ToSlow();
  void FreeScoreBoxEvent();
  engine::Sequence FreeScoreBox();
  void EventExplode();
  void Penalty();

  // Hundredths of `elapsed` seconds as "mm:ss.cc" (minutes unbounded: "100:00.00").
  static std::string FormatSeconds(float elapsed);

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void PoliceCheck();
  void ShowMarkers();
  void UpdateChallenge();
  void ShowStartPanel(StartPanel& start, bool enter);
  StartPanel* StartPanelOf(TotalEvents mode);
  int checkPointCount() const;
  engine::Rigidbody* vehicleBody() const;
  void SetVehicleFrozen(bool frozen);
  void PlaceVehicle(const glm::vec3& position, const glm::quat& rotation);
  bool countingDown_ = false;
};

}  // namespace gravelon
