// The challenge machine: start zones, the countdown, checkpoints, resets and the end.
#include <climits>
#include <glm/geometric.hpp>

#include "engine/random.h"
#include "gameplay/events_fixture.h"

namespace gravelon::testing {
namespace {

using Challenge = EventsTest;

TEST_F(Challenge, FormatSecondsGivesAtLeastTwoDigitsEachAndUnboundedMinutes) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 6000 s stays 100 minutes with no carry into hours, and 0.004 s, under a hundredth, reads as
  // zero.
  const Case cases[] = {
      {65.3f, "01:05.30"}, {0, "00:00.00"},      {6000, "100:00.00"},   {59.99f, "00:59.99"},
      {60, "01:00.00"},    {119.5f, "01:59.50"}, {600.25f, "10:00.25"}, {0.004f, "00:00.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameEvents::FormatSeconds(c.seconds), c.text) << c.seconds;
}

TEST_F(Challenge, AZoneOffersItsRewardAndLeavingItBeforeTheStartHidesThePanel) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 3, 60, 3200);
  // Enter calls the trigger handler directly and no frame runs in this test, so the panel, reward
  // and time must change within the call itself.
  Enter(zone);
  EXPECT_TRUE(startPanel->active());
  EXPECT_EQ(events().targetEvent, TotalEvents::TimeTrial);
  EXPECT_EQ(events().currentEventReward, 3200);
  EXPECT_FLOAT_EQ(events().currentEventTime, 60);
  Exit(zone);
  EXPECT_FALSE(startPanel->active());
}

TEST_F(Challenge, ATimeTrialReadsNoneOfThreeAtGoAndIsWonAtThreeWithTimeLeft) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 3, 60);
  EventPath& path = *zone.Get<EventPath>();
  Enter(zone);
  events().StartEvent();
  EXPECT_FALSE(startPanel->active()) << "the start panel stays over the countdown";
  Frames(1);
  EXPECT_LT(glm::distance(vehicle().transform().position(), path.startPoint->position()), 0.01f);
  Seconds(0.3f);
  EXPECT_FALSE(vehicle().canControl) << "no control during the countdown";
  const int frames = UntilGo();
  // Sixteen frames ran before UntilGo began to count: the single one and 0.3 / 0.02 = 15. The
  // total should be 4.7 / 0.02 = 235 frames; the 0.03 s margin lets it be one off.
  EXPECT_NEAR((frames + 16) * kFrame, kCountdown, 0.03f);
  // UntilGo returns on the frame the text turns to GO; the running challenge is checked one frame
  // later.
  Frames(1);
  EXPECT_EQ(events().currentEvent, TotalEvents::TimeTrial);
  EXPECT_TRUE(vehicle().canControl);
  EXPECT_EQ(checkPointText->text, "0/3");
  EXPECT_TRUE(path.checkPoints[0]->entity().active());
  EXPECT_FALSE(path.checkPoints[1]->entity().active()) << "only the next one shows";

  events().GoNextPoint(*path.checkPoints[2]);  // not the current one: ignored
  Frames(1);
  EXPECT_EQ(checkPointText->text, "0/3");
  // The points are passed in order with a frame after each, because the text and the win are
  // checked after an update, not straight after the call.
  for (int i = 0; i < 3; ++i) {
    events().GoNextPoint(*path.checkPoints[i]);
    Frames(1);
  }
  EXPECT_EQ(events().currentEvent, TotalEvents::Free) << "won on the frame it reads 3/3";
  EXPECT_EQ(checkPointText->text, "3/3");
  EXPECT_GT(events().eventTimer, 50);
  EXPECT_TRUE(completePanel->active());
  EXPECT_EQ(events().eventScore, 2500);
  EXPECT_EQ(events().mainEventsAmount, 1);
  EXPECT_EQ(events().currentCheckPoint, -1);
  EXPECT_EQ(ads, 0);
  Seconds(4);
  EXPECT_FALSE(completePanel->active());
  EXPECT_EQ(ads, 1) << "a video advertisement 4 s after the win";
  Frames(1);
  EXPECT_EQ(events().CurrentScore(), 2500);
  EXPECT_EQ(events().mainScoreAmount, 2500) << "free roam recomputes the sum";
}

TEST_F(Challenge, AWinOntoAFullScoreAndCountStopsAtTheIntLimit) {
  TriggerEvent& zone = Zone(TotalEvents::ExplosionTrial, 0, 60);
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  // Set after GO because a new run starts its explosion amount from zero. The 2500 reward would
  // pass the int limit by 2400, and signed overflow is undefined in C++, so the sum has to be
  // clamped.
  events().eventScore = INT_MAX - 100;
  events().mainEventsAmount = INT_MAX;
  events().eventExplosion = 100;
  Frames(1);
  EXPECT_EQ(events().currentEvent, TotalEvents::Free);
  EXPECT_EQ(events().eventScore, INT_MAX);
  EXPECT_EQ(events().mainEventsAmount, INT_MAX);
}

TEST_F(Challenge, ATimeTrialOfOneSecondIsLostAboutASecondAfterGo) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 3, 1);
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  ASSERT_EQ(events().currentEvent, TotalEvents::TimeTrial);
  // The two waits bracket the 1 s limit: at 0.9 s the trial still runs, and near 1.05 s it is lost
  // without reward, with the time text at zero and not below it.
  Seconds(0.9f);
  EXPECT_EQ(events().currentEvent, TotalEvents::TimeTrial);
  Seconds(0.15f);
  EXPECT_EQ(events().currentEvent, TotalEvents::Free);
  EXPECT_TRUE(failedPanel->active());
  EXPECT_EQ(events().eventScore, 0);
  EXPECT_EQ(events().mainEventsAmount, 0);
  EXPECT_EQ(timeText->text, "00:00.00");
  Seconds(4);
  EXPECT_FALSE(failedPanel->active());
  EXPECT_EQ(ads, 0);
}

TEST_F(Challenge, AnExplosionTrialIsWonAtAHundredPercentAndLostAtNinetyNineWhenTimeIsUp) {
  {
    TriggerEvent& zone = Zone(TotalEvents::ExplosionTrial, 0, 60);
    Enter(zone);
    events().StartEvent();
    UntilGo();
    Frames(1);
    EXPECT_TRUE(zone.Get<EventPath>()->zone->GetChild(3)->entity().active());
    engine::Random::InitState(7);
    int hits = 0;
    while (events().eventExplosion < 100 && hits < 30) {
      events().EventExplode();
      ++hits;
      // A frame runs only while the amount is under 100: the frame after it gets there ends the
      // trial, and the check here would then fail.
      if (events().eventExplosion < 100) {
        Frames(1);
        EXPECT_EQ(events().currentEvent, TotalEvents::ExplosionTrial) << "after hit " << hits;
      }
    }
    // Reaching 100 in 15 to 20 hits means roughly 5 to 7 a hit on average.
    EXPECT_GE(hits, 15);
    EXPECT_LE(hits, 20);
    Frames(1);
    EXPECT_EQ(events().currentEvent, TotalEvents::Free);
    EXPECT_EQ(events().mainEventsAmount, 1);
    EXPECT_FALSE(zone.Get<EventPath>()->zone->entity().active());
    // Outlasts the 4 s for which the win panel shows before the second run begins.
    Seconds(4.1f);
  }
  TriggerEvent& zone = Zone(TotalEvents::ExplosionTrial, 0, 2);
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  EXPECT_EQ(events().eventExplosion, 0) << "each run starts from nothing";
  events().eventExplosion = 99;
  Seconds(2.1f);
  EXPECT_EQ(events().currentEvent, TotalEvents::Free);
  EXPECT_TRUE(failedPanel->active());
  // Still 1 from the won run above: a loss adds nothing to the count.
  EXPECT_EQ(events().mainEventsAmount, 1);
}

TEST_F(Challenge, TheCheckpointResetIsRefusedBeforeTheFirstWhileCrashingAndInFreeRoam) {
  TriggerEvent& zone = Zone(TotalEvents::ParkourTrial, 3, 1);
  EventPath& path = *zone.Get<EventPath>();
  const glm::vec3 away{500, 0, 500};
  // Puts the vehicle far off, asks for the reset and returns where it stands 15 frames later, as
  // the reset need not act at once. A refused reset leaves it exactly at away, so those checks
  // need no tolerance.
  auto resetLandsAt = [&]() {
    vehicle().transform().set_position(away);
    events().ResetCurrentChackPoint();
    Seconds(0.3f);
    return vehicle().transform().position();
  };
  EXPECT_EQ(resetLandsAt(), away) << "free roam";
  Enter(zone);
  events().StartEvent();
  UntilGo();
  Frames(1);
  ASSERT_EQ(events().currentEvent, TotalEvents::ParkourTrial);
  EXPECT_EQ(resetLandsAt(), away) << "before the first checkpoint";
  // No frame is needed between these calls: each moves on to the next point at once, so the second
  // is not ignored as out of turn.
  events().GoNextPoint(*path.checkPoints[0]);
  events().GoNextPoint(*path.checkPoints[1]);
  vehicle().drive.crashed = true;
  EXPECT_EQ(resetLandsAt(), away) << "while crashing";
  vehicle().drive.crashed = false;
  // No ground below in this scene: on the last checkpoint passed, facing the next.
  const glm::vec3 landed = resetLandsAt();
  EXPECT_LT(glm::distance(landed, path.checkPoints[1]->position()), 0.01f);
  // The path runs along +Z, so facing the next checkpoint means a forward z near 1.
  EXPECT_GT(vehicle().transform().forward().z, 0.99f);
  // Ten times the zone's own time of 1 s, which must not end this kind of trial.
  Seconds(10);
  EXPECT_EQ(events().currentEvent, TotalEvents::ParkourTrial) << "a parkour trial has no limit";
}

TEST_F(Challenge, TheCountdownOwnsTheChallengeAgainstZonesExitsAndSecondPresses) {
  TriggerEvent& time = Zone(TotalEvents::TimeTrial, 3, 60, 1000);
  TriggerEvent& parkour = Zone(TotalEvents::ParkourTrial, 2, 5, 9000);
  Enter(time);
  events().StartEvent();
  Seconds(1);
  // One second into the countdown the vehicle changes zones and start is pressed again; the event,
  // reward and path checked below must stay those of the first zone.
  Exit(time);
  Enter(parkour);
  events().StartEvent();
  // The 50 frames are the second already run. Had the later press restarted the countdown, the sum
  // would come to about 5.7 s.
  EXPECT_NEAR((50 + UntilGo()) * kFrame, kCountdown, 0.03f)
      << "one countdown, from the first press";
  Frames(1);
  EXPECT_EQ(events().currentEvent, TotalEvents::TimeTrial);
  EXPECT_EQ(events().currentEventReward, 1000);
  EXPECT_EQ(events().currentPath, time.Get<EventPath>());
  EXPECT_EQ(checkPointText->text, "0/3");

  events().StartEvent();  // mid-challenge: no second countdown
  // Long enough for a second countdown to run from start to finish, had the press begun one.
  Seconds(kCountdown + 0.5f);
  EXPECT_TRUE(vehicle().canControl);
  EXPECT_NE(countdown->text, "3");
  EXPECT_EQ(events().currentEvent, TotalEvents::TimeTrial);
  EXPECT_EQ(events().currentCheckPoint, 0);
}

TEST_F(Challenge, MarkersShowWithinTwoHundredMetres) {
  struct Case {
    float distance;
    bool shown;
  };
  // The limit itself lies outside: at 200 m the marker is hidden. The vehicle stands at the
  // origin, so x alone is the distance.
  const Case cases[] = {{0, true}, {199, true}, {200, false}, {1000, false}};
  for (const Case& c : cases) {
    auto& marker = scene_->CreateRoot("Marker");
    marker.transform().localPosition = {c.distance, 0, 0};
    events().TargetEvents = {&marker};
    Frames(1);
    EXPECT_EQ(marker.active(), c.shown) << c.distance;
  }
}

TEST_F(Challenge, TheAuthoringRuleNamesThePathAndTurnsAFarStartTowardTheFirstCheckpoint) {
  TriggerEvent& zone = Zone(TotalEvents::TimeTrial, 2, 1);
  EventPath& path = *zone.Get<EventPath>();
  // Zone adds three points for two checkpoints; the first of them serves as the start point.
  ASSERT_EQ(path.checkPoints.size(), 2u);
  EXPECT_EQ(path.startPoint->entity().name, "StartPoint");
  EXPECT_EQ(path.checkPoints[0]->entity().name, "1");
  EXPECT_EQ(path.checkPoints[1]->entity().name, "2");
  // Moved off to the side and up: it turns to face the first checkpoint, level.
  path.startPoint->localPosition = {40, 3, 0};
  // Back to facing +Z, so the direction checked below comes from the next call and not from the
  // one made inside Zone.
  path.startPoint->localRotation = glm::quat(1, 0, 0, 0);
  AuthorEventPath(path);
  const glm::vec3 forward = path.startPoint->forward();
  EXPECT_NEAR(forward.y, 0, 1e-4f);
  // From (40, 3, 0) to the checkpoint at (0, 0, 50) is (-40, -3, 50); without the height that
  // leaves (-40, 0, 50). A dot product over 0.999 allows about 2.5 degrees of error.
  EXPECT_GT(glm::dot(forward, glm::normalize(glm::vec3(-40, 0, 50))), 0.999f);
  // Near (10 m or less): left as it stands.
  path.startPoint->localPosition = {0, 0, 45};
  path.startPoint->localRotation = glm::quat(1, 0, 0, 0);
  AuthorEventPath(path);
  EXPECT_GT(path.startPoint->forward().z, 0.999f);
}

}  // namespace
}  // namespace gravelon::testing
