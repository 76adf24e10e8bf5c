// Free roam's scoring: free-style stunts on a scripted drive state, speed cameras, score
// boxes and the police penalty with a stand-in police car.
#include <climits>
#include <set>

#include "engine/random.h"
#include "gameplay/events_fixture.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/traffic_car.h"

namespace gravelon::testing {
namespace {

using platform::DriveState;
using platform::VehicleType;

// A drive state held for a while, as the physics driver would report it each step.
struct Stunt {
  const char* name;
  VehicleType type;
  // In km/h.
  float speed;
  DriveState drive;
};

DriveState Riding() { return DriveState{}; }  // all wheels down, nothing special
// Negative tilt with the rear wheel alone touching; a stoppie has the opposite sign and the other
// wheel. Both leave grounded false, as a jump does, so the contact flags are what set them apart
// from one.
DriveState Wheelie() {
  DriveState d;
  d.tilt = -0.5f, d.grounded = false, d.frontContact = false, d.rearContact = true;
  return d;
}
DriveState Stoppie() {
  DriveState d;
  d.tilt = 0.5f, d.grounded = false, d.frontContact = true, d.rearContact = false;
  return d;
}
DriveState Airborne(float height) {
  DriveState d;
  d.grounded = false, d.frontContact = false, d.rearContact = false;
  d.heightAboveGround = height;
  return d;
}
DriveState Spinning() {
  DriveState d;
  d.spin = 0.6f;
  d.frontContact = d.rearContact = false;  // the spin's own rate alone
  return d;
}
DriveState Drifting() {
  DriveState d;
  d.drifting = true;
  return d;
}

class FreeStyle : public EventsTest {
 protected:
  // Writes the state once and lets frames run. It stays in force after the return, until the next
  // Hold or DriftTo replaces it, so a run has to be ended by holding Riding.
  void Hold(const Stunt& s, float seconds) {
    vehicle().vehicleType = s.type;
    vehicle().speed = s.speed;
    vehicle().drive = s.drive;
    Seconds(seconds);
  }
  // Drifts until the run's points read `points`, recording the rating words shown.
  std::vector<std::string> DriftTo(int points) {
    std::vector<std::string> words;
    vehicle().vehicleType = VehicleType::Car;
    vehicle().speed = 50;
    vehicle().drive = Drifting();
    // A drift earns 25 a second, or 0.5 a frame, so the whole-number count cannot jump past the
    // target and the loop stops right on it. The cap of 10000 frames, 200 s, ends a drift that
    // never scores.
    for (int i = 0; i < 10000 && events().currentFScore < points; ++i) {
      Frames(1);
      // A word is kept when it differs from the last one kept, so a rating shown over many frames
      // is listed once; blank text is skipped.
      if (!status->text.empty() && (words.empty() || words.back() != status->text))
        words.push_back(status->text);
    }
    return words;
  }
};

TEST_F(FreeStyle, EachStuntScoresAtItsRateAfterHalfASecondOfWarmUp) {
  struct Case {
    Stunt stunt;
    float perSecond;
  };
  // The zero rows pair with scoring ones to show the limits: a car drifts for points at 50 but not
  // at 10, and jumps for points at 6 m but not at 4, while a bike already scores at 3 m.
  const Case cases[] = {
      {{"wheelie", VehicleType::Motorcycle, 40, Wheelie()}, 15},
      {{"stoppie", VehicleType::Motorcycle, 40, Stoppie()}, 25},
      {{"bike jump", VehicleType::Motorcycle, 40, Airborne(3)}, 20},
      {{"bike spin", VehicleType::Motorcycle, 40, Spinning()}, 10},
      {{"car drift", VehicleType::Car, 50, Drifting()}, 25},
      {{"car jump", VehicleType::Car, 50, Airborne(6)}, 25},
      {{"car drifting at 10 km/h", VehicleType::Car, 10, Drifting()}, 0},
      {{"slow wheelie", VehicleType::Motorcycle, 5, Wheelie()}, 0},
      {{"car 4 m up", VehicleType::Car, 50, Airborne(4)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stunt.name);
    // Clears what the previous case left, so the warm-up starts from nothing.
    events().driftAmount = 0, events().FreeStyleTimer = 0;
    Hold(c.stunt, 0.5f);
    EXPECT_EQ(events().driftAmount, 0) << "no points while warming up";
    Hold(c.stunt, 2);
    // A car drift held for 2 s gives 2 x 25 = 50. The 0.6 margin covers one frame more or less,
    // worth 0.5 at the highest rate.
    EXPECT_NEAR(events().driftAmount, 2 * c.perSecond, 0.6f);
    // A full second is longer than the half second a run takes to bank, so no points carry over
    // into the next case.
    Hold({"stop", c.stunt.type, 0, Riding()}, 1);  // bank and rest
  }
}

TEST_F(FreeStyle, ASlowDriftKeepsTheRunAliveWithoutPoints) {
  Hold({"slow drift", VehicleType::Car, 10, Drifting()}, 3);
  // The timer stays at its full half second, which holds the run open, while canDrift being false
  // withholds the points.
  EXPECT_EQ(events().FreeStyleTimer, 0.5f);
  EXPECT_EQ(events().driftAmount, 0);
  EXPECT_FALSE(events().canDrift);
  EXPECT_NEAR(freeStylePanel->alpha, 0.7f, 0.01f) << "the display fades in";
}

TEST_F(FreeStyle, ARunBanksItsPointsTimesTheBandsMultiplierHalfASecondAfterItEnds) {
  struct Case {
    int points;
    std::vector<std::string> words;
    int banked;
  };
  // The multiplier changes just past 100: 100 x 1 = 100, but 101 x 2 = 202, and 350 x 3 = 1050.
  // The totals checked are running sums: 100, 302, 1352.
  const Case cases[] = {
      {100, {}, 100},
      {101, {"GOOD"}, 202},
      {350, {"GOOD", "BEST"}, 1050},
  };
  int banked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(DriftTo(c.points), c.words);
    EXPECT_EQ(events().currentFScore, c.points);
    // 0.46 s is 23 frames, short of the 25 in half a second; the next 5 frames carry the pause
    // past it.
    Hold({"stop", VehicleType::Car, 50, Riding()}, 0.46f);
    EXPECT_EQ(events().lastEarnScore, banked) << "still cooling down";
    Hold({"stop", VehicleType::Car, 50, Riding()}, 0.1f);
    banked += c.banked;
    EXPECT_EQ(events().lastEarnScore, banked);
    EXPECT_EQ(events().mainScoreAmount, banked);
    EXPECT_EQ(status->text, "");
  }
  // The display keeps the last run's points and multiplier apart and does not show their product.
  EXPECT_EQ(freeStyleScore->text, "350<color=black><size=30> X 3</size></color>");
}

TEST_F(FreeStyle, ActivityResumedWithinHalfASecondContinuesTheRun) {
  DriftTo(80);
  // 0.3 s is under the half-second limit, so the count goes on from 80 to 120 and banks 120 x 2 =
  // 240. Two separate runs would have banked 80 + 240 = 320.
  Hold({"pause", VehicleType::Car, 50, Riding()}, 0.3f);
  DriftTo(120);
  EXPECT_EQ(events().lastEarnScore, 0);
  Hold({"stop", VehicleType::Car, 50, Riding()}, 1);
  EXPECT_EQ(events().lastEarnScore, 240);
}

TEST_F(FreeStyle, ARunBankedOntoAFullScoreStopsAtTheIntLimit) {
  // A run of 100 has multiplier 1 and would pass the limit by 50.
  events().lastEarnScore = INT_MAX - 50;
  DriftTo(100);
  Hold({"stop", VehicleType::Car, 50, Riding()}, 1);
  EXPECT_EQ(events().lastEarnScore, INT_MAX);
}

using Scoring = EventsTest;

TEST_F(Scoring, ACameraOrScoreBoxPaidOntoAFullScoreStopsAtTheIntLimit) {
  events().cameraScore = INT_MAX - 10;
  vehicle().speed = 150;
  events().TrafficCameraEvent();
  EXPECT_EQ(events().cameraScore, INT_MAX);
  events().freeScore = INT_MAX - 10;
  events().FreeScoreBoxEvent();
  EXPECT_EQ(events().freeScore, INT_MAX);
}

TEST_F(Scoring, OnlyTheFirstOfTwoFastCamerasWithinThreeAndAHalfSecondsScores) {
  // The text rounds 134.6 to 135, while the score drops the fraction and pays 134.
  vehicle().speed = 134.6f;
  events().TrafficCameraEvent();
  EXPECT_EQ(cameraText->text, "135 <size=30>KM/H</size>");
  EXPECT_EQ(events().cameraScore, 134);
  Seconds(0.6f);
  EXPECT_TRUE(cameraPanel->active());
  vehicle().speed = 180;
  events().TrafficCameraEvent();
  // The passes fall at 0, 0.6, 3.4 and 3.6 s. The two ignored ones must not extend the block, or
  // the last would not score.
  Seconds(2.8f);
  events().TrafficCameraEvent();
  EXPECT_EQ(events().cameraScore, 134);
  Seconds(0.2f);
  EXPECT_FALSE(cameraPanel->active());
  events().TrafficCameraEvent();  // its result is gone: this one counts
  EXPECT_EQ(events().cameraScore, 134 + 180);
}

TEST_F(Scoring, ASlowCameraSaysTooSlowScoresNothingAndBlocksNoOther) {
  struct Case {
    float speed;
    const char* text;
    int score;
  };
  // Points need more than 120: exactly 120 pays nothing, and 120.6 shows 121 but pays 120.
  const Case cases[] = {{60, "TOO SLOW", 0}, {120, "", 0}, {30, "", 0}, {120.6f, "121", 120}};
  for (const Case& c : cases) {
    cameraText->text.clear();
    events().cameraScore = 0;
    vehicle().speed = c.speed;
    events().TrafficCameraEvent();
    // Compares only the start of the text, because a paid pass adds the unit and its size tags
    // after the number.
    EXPECT_EQ(cameraText->text.substr(0, std::string(c.text).size()), c.text) << c.speed;
    EXPECT_EQ(events().cameraScore, c.score) << c.speed;
    // Outlasts the 3.5 s block of a paid pass, so the cases stay independent.
    Seconds(4);
  }
  events().cameraScore = 0;
  vehicle().speed = 60;
  events().TrafficCameraEvent();
  Seconds(1);
  vehicle().speed = 150;
  events().TrafficCameraEvent();
  EXPECT_EQ(events().cameraScore, 150) << "the slow message blocks nothing";
}

TEST_F(Scoring, ScoreBoxesPayFromAHundredToUnderTwoThousandOneAtATime) {
  std::set<int> seen;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    const int before = events().freeScore;
    events().FreeScoreBoxEvent();
    events().FreeScoreBoxEvent();  // its panel is up: ignored
    const int paid = events().freeScore - before;
    // Had the second call drawn and paid again, freeScore would have grown by two amounts and no
    // longer match the last one drawn.
    EXPECT_EQ(paid, events().freeScoreRandom);
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 1999);
    seen.insert(paid);
    EXPECT_TRUE(boxPanel->active());
    // 151 frames, one more than the panel's 3 s.
    Seconds(3.02f);
    EXPECT_FALSE(boxPanel->active());
  }
  // Among 40 seeds a few equal amounts are allowed, but a constant or barely varying payout fails.
  EXPECT_GT(seen.size(), 30u);
}

TEST_F(Scoring, TriggersDoNothingBeforeAVehicleIsHandedOver) {
  events().CurrentVehicle = nullptr;
  // Fast enough to score at a camera, so the zero below is due to the missing vehicle.
  vehicle().speed = 200;
  events().TrafficCameraEvent();
  events().FreeScoreBoxEvent();
  events().EventExplode();
  Frames(10);
  EXPECT_EQ(events().cameraScore, 0);
  EXPECT_EQ(events().freeScore, 0);
  EXPECT_EQ(events().eventExplosion, 0);
}

// A police car of the traffic as the chase would leave it: following, at a distance.
class Police : public EventsTest {
 protected:
  // The base SetUp comes first because it builds the scene and sets scene_, which the lines below
  // use.
  void SetUp() override {
    EventsTest::SetUp();
    // The manager is inactive: only its list of police cars is read here.
    auto& holder = scene_->CreateRoot("GamePlayManager");
    // Deactivated before the component is added, so the manager is never active.
    holder.SetActive(false);
    manager = &holder.Add<GamePlayManager>();
    GamePlayManager::manage = manager;
    auto& car = scene_->CreateRoot("PoliceCar");
    police = &car.Add<TrafficCar>();
    police->police = true;
    police->trafficAIVehicle = &car.Add<TrafficAIVehicle>();
    manager->policeCars.push_back(police);
    auto& slider = scene_->CreateRoot("PoliceSlider");
    events().policeSlider = &slider.Add<engine::Image>();
    events().policeArrested = &scene_->CreateRoot("Arrested");
  }
  // The static pointer would otherwise outlive the manager, which goes with this test's engine,
  // and dangle in later tests.
  void TearDown() override { GamePlayManager::manage = nullptr; }
  // `distance` metres east of the player's vehicle.
  void Chase(bool following, float distance) {
    police->trafficAIVehicle->fallowMe = following;
    // The position is taken from the vehicle once, at the call; the car does not keep pace if the
    // vehicle moves later.
    police->transform().localPosition =
        vehicle().transform().position() + glm::vec3(distance, 0, 0);
  }
  GamePlayManager* manager = nullptr;
  TrafficCar* police = nullptr;
};

TEST_F(Police, ANearChaseTakesTwentyFiveEveryFiveHundredFrames) {
  events().freeScore = 100;
  Chase(true, 10);
  // Progress grows by 0.02 a frame and is full at 10, after 500 frames. At 498 the bar reads 0.996
  // and nothing has been taken yet.
  Frames(498);
  EXPECT_EQ(events().CurrentScore(), 100);
  EXPECT_GT(events().policeSlider->fillAmount, 0.99f);
  EXPECT_TRUE(events().policeArrested->active());
  Frames(2);
  EXPECT_EQ(events().CurrentScore(), 75);
  EXPECT_EQ(events().policeScore, -25);
}

TEST_F(Police, PenaltiesTakenFromAHugeScoreStopAtTheIntLimit) {
  events().freeScore = INT_MAX;
  events().cameraScore = INT_MAX;
  // Another 25 would go 15 past -INT_MAX. Stopping there and not at INT_MIN keeps the value
  // negatable. The three parts also add up to INT_MAX + 10, more than an int holds.
  events().policeScore = -INT_MAX + 10;
  Chase(true, 10);
  Frames(500);
  EXPECT_EQ(events().policeScore, -INT_MAX);
}

TEST_F(Police, ALowScoreFillsAndEmptiesTheBarWithoutADeduction) {
  // Less than the 25 a penalty takes, so the bar fills at frame 500 and starts over with nothing
  // deducted; 20 frames later it is at about 0.04.
  events().freeScore = 20;
  Chase(true, 19);
  float highest = 0;
  for (int i = 0; i < 520; ++i) {
    Frames(1);
    highest = std::max(highest, events().policeSlider->fillAmount);
  }
  EXPECT_EQ(highest, 1);
  EXPECT_LT(events().policeSlider->fillAmount, 0.1f);
  EXPECT_EQ(events().policeScore, 0);
}

TEST_F(Police, AFarChaseResetsTheBarAndNoChaseKeepsIt) {
  events().freeScore = 100;
  Chase(true, 10);
  Frames(100);
  Chase(false, 10);
  Frames(1);
  EXPECT_FALSE(events().policeArrested->active());
  EXPECT_FALSE(events().policefallow);
  // 100 frames x 0.02 = 2. Losing the chase freezes this value, whereas a follower at 20 m sets it
  // to zero though policefallow stays true.
  EXPECT_NEAR(events().penaltyWait, 2, 0.05f) << "no chase: the progress stays";
  Chase(true, 20);
  Frames(1);
  EXPECT_EQ(events().penaltyWait, 0) << "20 m is not near";
  EXPECT_TRUE(events().policefallow);
}

TEST_F(Police, PausedNothingMoves) {
  events().freeScore = 100;
  Chase(true, 10);
  Frames(100);
  const float progress = events().penaltyWait;
  engine::GameClock::set_speed(0);
  // At normal speed 1000 frames would be two full periods and cost 50.
  Frames(1000);
  engine::GameClock::set_speed(1);
  EXPECT_EQ(events().penaltyWait, progress);
  EXPECT_EQ(events().CurrentScore(), 100);
}

TEST_F(Police, APenaltyDuringAChallengeReadsTheScoreAsItStands) {
  // A chase beside the player in a parkour trial (no time limit): the stale free-roam
  // sum must not let penalties run the score below zero.
  TriggerEvent& zone = Zone(TotalEvents::ParkourTrial, 3, 1);
  events().freeScore = 60;
  // Lets free roam compute its sum of 60 before the challenge starts; that is the figure which
  // then goes stale.
  Frames(1);
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  ASSERT_EQ(events().currentEvent, TotalEvents::ParkourTrial);
  // Placed after GO, because the start moves the vehicle to the start point and Chase reads its
  // position just once.
  Chase(true, 5);
  // Six periods, but only two penalties fit: 60, 35, 10, and 10 is less than the next 25.
  Frames(500 * 6);
  EXPECT_EQ(events().policeScore, -50);
  EXPECT_EQ(events().CurrentScore(), 10);
}

}  // namespace
}  // namespace gravelon::testing
