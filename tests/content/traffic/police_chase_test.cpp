/*
 * Checks how a police car starts, drives and ends a chase, and how knocks affect parked cars and
 * loose props. PoliceTest supplies the world. A test places the player's vehicle, steps the engine
 * with Frames, then reads the car's steering (fallowMe, RearGear, the timers), the torques in
 * vehicleControl and the list in GamePlayManager. Placement changes nothing by itself, so at least
 * one frame has to run before a chase result is read. Most chase tests begin alike, with a car at
 * z = 100 and the player about 22 m to its side at 130 km/h.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/traffic/police_fixture.h"
#include "gameplay/car_alarm.h"
#include "platform/traffic/traffic_vehicle.h"

namespace gravelon::testing {
namespace {

using platform::traffic::TrafficVehicle;

TEST_F(PoliceTest, AChaseStartsCloseByForASpeederAHitOrWhenAnotherCarChases) {
  struct Case {
    const char* what;
    float distance, speed;
    bool othersChase, hit;
    bool chases;
  };
  // The pairs bracket two limits: 121 against 119 for the speed at 25 m, and 25 against 31 m for
  // the distance. A hit or another car's chase stands in for the speed, so 119 is enough in those
  // rows.
  const Case cases[] = {
      {"speeding past at 121", 25, 121, false, false, true},
      {"passing at 119", 25, 119, false, false, false},
      {"at 119 while another car chases", 25, 119, true, false, true},
      {"at 119 after hitting it", 25, 119, false, true, true},
      {"speeding but 31 away", 31, 150, false, false, false},
  };
  float z = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficCar& car = Police(z);
    car.hiting = c.hit;
    events->policefallow = c.othersChase;
    // The lane's centre is x = 1.75, so subtracting the distance puts the player that far to the
    // side: 25 gives x = -23.25.
    PlacePlayer({1.75f - c.distance, 0, z}, c.speed);
    Frames(1);
    EXPECT_EQ(Steering(car).fallowMe, c.chases);
    EXPECT_EQ(car.vehicleControl->enabled(), c.chases);
    EXPECT_EQ(car.Get<TrafficVehicle>()->systemDriving(), !c.chases);
    if (c.chases) EXPECT_FLOAT_EQ(car.Get<engine::Rigidbody>()->drag(), 0.06f);
    // Whatever the outcome, the steering's timers run at the traffic's pace.
    EXPECT_EQ(Steering(car).waitTimer, 10);
    // Out of the way for the next case.
    PlacePlayer({0, 0, z + 150}, 0);
    // The next car is built at z + 200. In the frame that Police runs for it, the player therefore
    // stands still about 50 m short of it and cannot set off a chase before the case is set up.
    Frames(1);
    // The reference car is dead from here on; the next pass gets a new one from Police.
    engine::Destroy(&car.entity());
    z += 200;
  }
}

TEST_F(PoliceTest, AChasingCarWantsToStopWithinFifteenAndDrivesAtTwentyFiveBeyond) {
  TrafficCar& car = Police(100);
  PlacePlayer({-20, 0, 100}, 130);
  Frames(1);
  ASSERT_TRUE(Steering(car).fallowMe);
  struct Case {
    float distance, wanted;
  };
  // Each distance is measured from where the car is now, since it moves between passes. All stay
  // under the 200 m at which a chase ends, and the player's speed of 0 shows that standing still
  // does not end one.
  for (const Case c : {Case{10, 0}, Case{14.5f, 0}, Case{16, 25}, Case{150, 25}}) {
    PlacePlayer(car.transform().position() + glm::vec3(0, 0, c.distance), 0);
    Frames(1);
    EXPECT_EQ(Steering(car).forwardSpeed, c.wanted) << c.distance;
  }
  EXPECT_TRUE(Lights(car)->active()) << "the light bar shows while the siren plays";
  EXPECT_TRUE(Steering(car).horn->isPlaying());
  EXPECT_TRUE(Steering(car).horn->loop);
}

TEST_F(PoliceTest, TheChaseEndsTheFrameThePlayerIsPast200AndTheCarRejoinsTheTraffic) {
  TrafficCar& car = Police(100);
  PlacePlayer({-20, 0, 100}, 130);
  Frames(1);
  ASSERT_TRUE(Steering(car).fallowMe);
  // Set by hand so that the end of the chase has a hit to clear.
  car.hiting = true;
  PlacePlayer(car.transform().position() + glm::vec3(0, 0, 199), 130);
  Frames(1);
  EXPECT_TRUE(Steering(car).fallowMe) << "199 away is still a chase";
  // 199 and 201 bracket the limit. The player still does 130 here, so it is distance alone that
  // ends the chase.
  PlacePlayer(car.transform().position() + glm::vec3(0, 0, 201), 130);
  Frames(1);
  EXPECT_FALSE(Steering(car).fallowMe);
  EXPECT_FALSE(car.hiting);
  EXPECT_FALSE(Lights(car)->active());
  EXPECT_FALSE(Steering(car).horn->isPlaying());
  EXPECT_FALSE(Steering(car).enabled());
  EXPECT_FALSE(car.vehicleControl->enabled());
  auto* vehicle = car.Get<TrafficVehicle>();
  EXPECT_TRUE(vehicle->systemDriving());
  // And it drives off along its lane under the traffic's driver.
  Frames(150);
  // 150 frames are 3 s. The car has to pick up more than 3 m/s along +Z in that time, while the
  // next check keeps it within a metre of its lane's centre.
  EXPECT_GT(glm::dot(vehicle->body()->velocity(), glm::vec3(0, 0, 1)), 3.0f);
  EXPECT_LT(std::abs(car.transform().position().x - 1.75f), 1.0f);
}

TEST_F(PoliceTest, AWallAtASideRayMakesTheCarWaitBrakeAndReverseUntilItsRaysAreClear) {
  TrafficCar& car = Police(100);
  PlacePlayer({-20, 0, 100}, 130);
  Frames(1);
  // 60 m ahead is inside the chase but beyond the 15 m stopping distance, so the car wants to
  // drive and only the wall can hold it.
  PlacePlayer(car.transform().position() + glm::vec3(0, 0, 60), 0);
  TrafficAIVehicle& ai = Steering(car);
  ASSERT_TRUE(ai.fallowMe);
  // A wall off the car's right front corner, 0.3 m ahead of the right rays' origin and
  // clear of the centre and left rays.
  const glm::vec3 nose = ai.raycastPoint->position();
  auto& wall = engine::Scenes::Active()->CreateRoot("Wall");
  // Half the depth, 0.25, is added so that the near face lies 0.3 m ahead of the nose. With a
  // width of 2.5 centred 1.75 to the right, the wall covers 0.5 to 3.0 m right of the nose.
  wall.transform().localPosition = nose + glm::vec3(1.75f, 0, 0.3f + 0.25f);
  wall.Add<engine::BoxCollider>().set_size({2.5f, 2, 0.5f});
  Frames(1);
  ASSERT_TRUE(ai.RearGear);
  // The side shows in which field is set: a hit on the right gives a negative RightHitDistance and
  // leaves LeftHitDistance at 0.
  EXPECT_LT(ai.RightHitDistance, 0) << "a right ray hit";
  EXPECT_EQ(ai.LeftHitDistance, 0) << "no left or centre ray did";
  // Drawn from 2.5..5 s, and already counting down by one frame at the waiting pace.
  EXPECT_GE(ai.waitingTime, 2.5f - 0.02f * 20);
  EXPECT_LE(ai.waitingTime, 5.0f);
  EXPECT_EQ(ai.AIAccel, 0) << "waiting";
  bool braked = false, reversed = false;
  // The lower bound above allows 0.4 s of waiting to pass per frame. At that pace the longest
  // wait, 5 s, is gone in 13 frames, well within the 100 allowed here.
  for (int frame = 0; frame < 100 && !reversed; ++frame) {
    Frames(1);
    // Braking comes between the wait and the reversing: waitingTime has reached 0 but stopTimer is
    // still under 3. It is latched because the phase is over by the time the loop ends.
    braked = braked || (ai.AIBrake && ai.waitingTime == 0 && ai.stopTimer < 3);
    reversed = ai.stopTimer == 3 && ai.AIAccel < 0;
  }
  EXPECT_TRUE(braked);
  ASSERT_TRUE(reversed);
  Frames(10);
  EXPECT_LT(car.vehicleControl->applied().motorTorque, 0) << "backing up";
  EXPECT_TRUE(ai.RearGear) << "the wall is still in reach";
  // With the wall gone the rays are clear, which must drop the rear gear, reset stopTimer and give
  // forward throttle again.
  engine::Destroy(&wall);
  Frames(10);
  EXPECT_FALSE(ai.RearGear);
  EXPECT_EQ(ai.stopTimer, 0);
  EXPECT_GT(ai.AIAccel, 0);
}

TEST_F(PoliceTest, AChasingCarNeverOutrunsThePlayer) {
  TrafficCar& car = Police(100);
  PlacePlayer({-20, 0, 100}, 130);
  Frames(1);
  TrafficAIVehicle& ai = Steering(car);
  PlacePlayer(car.transform().position() + glm::vec3(0, 0, 100), 0);
  Frames(1);  // the steering's first outputs
  auto* body = car.Get<engine::Rigidbody>();
  struct Case {
    float metresPerSecond, playerSpeed;
    bool held;
  };
  // In the chase's measure the four speeds are 13.5, 54, 54 and 108. 54 is held against a player
  // at 0 but not at 60, and 108 is held against 60. At 13.5 the car is not held even though the
  // player stands, so being faster is not enough by itself.
  const Case cases[] = {{5, 0, false}, {20, 0, true}, {20, 60, false}, {40, 60, true}};
  for (const Case& c : cases) {
    // Overwritten in each pass, so braking in one case does not slow the car in the next.
    body->set_velocity({0, 0, c.metresPerSecond});
    playerCar->speed = c.playerSpeed;
    Frames(1);
    const auto& w = car.vehicleControl->applied();
    // Its speed in the chase's own measure: the body's m/s times 2.7.
    EXPECT_FLOAT_EQ(ai.vehicleSpeed, c.metresPerSecond * 2.7f);
    if (c.held) {
      EXPECT_EQ(w.motorTorque, 0) << c.metresPerSecond;
      EXPECT_EQ(w.brakeTorque, 1000) << c.metresPerSecond;
    } else {
      EXPECT_GT(w.motorTorque, 0) << c.metresPerSecond;
      EXPECT_EQ(w.brakeTorque, 0) << c.metresPerSecond;
    }
  }
}

TEST(VehicleControlTest, SteeringNarrowsWithSpeedAndAWheelWithoutSteerStaysStraight) {
  struct Case {
    float aiSteer, speed, maxSteer, angle;
  };
  // The angles fit aiSteer * maxSteer / d, where d grows with speed between 1 and maxSteer: 0.5 *
  // 35 / 2 = 8.75, and at 5000 d stops at 35, giving 1. For a maximum of 0.5, d stays at 1 and the
  // angle is 0.5.
  const Case cases[] = {
      {1, 0, 35, 35},      // standing: full lock
      {1, 70, 35, 17.5f},  // d = 2
      {0.5f, 70, 35, 8.75f},
      {1, 5000, 35, 1},  // d stops at the maximum steer
      {1, 10, 0, 0},     // no steer: no angle, no division by zero
      {1, 10, -5, 0},
      {1, 10, 0.5f, 0.5f},  // a maximum under 1 keeps the clamp the right way round
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(VehicleControl::SteerAngle(c.aiSteer, c.speed, c.maxSteer), c.angle)
        << c.speed << " " << c.maxSteer;
}

TEST_F(PoliceTest, PoliceCarsAreListedOnceWhileEnabledAndLeaveTheListWhenTheyGo) {
  TrafficCar& a = Police(100);
  TrafficCar& b = Police(300);
  auto listed = [&](TrafficCar& car) {
    int n = 0;
    // Counts entries rather than stopping at the first, so a car listed twice gives 2.
    for (const auto& h : manager->policeCars) n += h.get() == &car;
    return n;
  };
  EXPECT_EQ(listed(a), 1);
  EXPECT_EQ(listed(b), 1);
  a.entity().SetActive(false);
  EXPECT_EQ(listed(a), 0);
  a.entity().SetActive(true);
  a.entity().SetActive(false);
  a.entity().SetActive(true);
  EXPECT_EQ(listed(a), 1) << "started again, still once";
  engine::Destroy(&b.entity());
  Frames(1);
  // The raw size also counts handles whose car is gone, so b's entry itself has to be removed, not
  // just left empty.
  EXPECT_EQ(manager->policeCars.size(), 1u);
  for (const auto& h : manager->policeCars) EXPECT_TRUE(h.get());
  // A parked car is never a police car.
  Police(500, content::traffic::TrafficRole::Parked);
  EXPECT_EQ(manager->policeCars.size(), 1u);
}

TEST_F(PoliceTest, ThePlayersKnockSetsOffAParkedCarsAlarmAndMarksAPoliceCarAsHit) {
  TrafficCar& parked = Police(100, content::traffic::TrafficRole::Parked);
  TrafficCar& police = Police(300);
  auto* alarm = parked.Get<CarAlarm>();
  ASSERT_TRUE(alarm && alarm->carAlarm);
  // The player's vehicle as a heavy box thrown at each car's side.
  auto& body = playerCar->entity().Add<engine::Rigidbody>();
  body.set_mass(1200);
  playerCar->entity().Add<engine::BoxCollider>().set_size({1.8f, 1.2f, 4});
  for (TrafficCar* car : {&parked, &police}) {
    // From 6 m to the side at 12 m/s, 40 frames (0.8 s) would cover 9.6 m, enough to reach the
    // car. Position and velocity are set again for the second car because the first impact changes
    // both.
    playerCar->transform().set_position(car->transform().position() + glm::vec3(-6, 0.8f, 0));
    body.set_velocity({12, 0, 0});
    Frames(40);
  }
  EXPECT_TRUE(alarm->carAlarm->active());
  EXPECT_FALSE(parked.Get<TrafficAIVehicle>()) << "a parked car never chases";
  EXPECT_TRUE(police.hiting || Steering(police).fallowMe);
}

TEST_F(PoliceTest, AParkedCarsAlarmSoundsForFiveToTwentySeconds) {
  TrafficCar& parked = Police(100, content::traffic::TrafficRole::Parked);
  auto* alarm = parked.Get<CarAlarm>();
  float shortest = 1e9f, longest = 0;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    // Seeded before AlarmActive so that each length is repeatable while the four differ.
    engine::Random::InitState(seed);
    alarm->AlarmActive();
    int frames = 0;
    while (alarm->carAlarm->active() && frames < 2000) Frames(1), ++frames;
    const float seconds = frames * 0.02f;
    // The margin of 0.05 s is two and a half frames, as the length is counted in whole frames.
    EXPECT_GE(seconds, 5.0f - 0.05f);
    EXPECT_LE(seconds, 20.0f + 0.05f);
    shortest = std::min(shortest, seconds);
    longest = std::max(longest, seconds);
  }
  EXPECT_GT(longest - shortest, 0.5f) << "a random length each time";
}

TEST_F(PoliceTest, LoosePropsAChasingCarDrivesIntoFallAndGoTwentySecondsLater) {
  TrafficCar& car = Police(100);
  PlacePlayer({-20, 0, 100}, 130);
  Frames(1);
  ASSERT_TRUE(Steering(car).fallowMe);
  auto& props = engine::Scenes::Active()->CreateRoot("Cones");
  props.tag = "Rigidbody";
  // Placed on the car itself, so the trigger is touched without waiting for the car to drive
  // there.
  props.transform().localPosition = car.transform().position() + glm::vec3(0, 0.5f, 0);
  auto& trigger = props.Add<engine::BoxCollider>();
  trigger.set_size({3, 1, 3});
  trigger.set_isTrigger(true);
  for (float x : {-0.5f, 0.5f}) {
    auto& cone = props.AddChild("Cone");
    cone.transform().localPosition = {x, 0.6f, 0};
  }
  Frames(3);
  for (const auto& cone : props.children()) {
    auto* body = cone->Get<engine::Rigidbody>();
    // The cones were made with neither body nor collider, so both must have come from the car
    // touching the trigger.
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic());
    ASSERT_TRUE(cone->Get<engine::Collider>());
    EXPECT_FALSE(cone->Get<engine::Collider>()->isTrigger());
  }
  // A handle can be tested after the entity is destroyed, which the reference props cannot.
  engine::Handle<engine::Entity> handle(&props);
  Frames(static_cast<int>(19 / 0.02f));
  EXPECT_TRUE(handle) << "still there after 19 s";
  Frames(static_cast<int>(1.5f / 0.02f));
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace gravelon::testing
