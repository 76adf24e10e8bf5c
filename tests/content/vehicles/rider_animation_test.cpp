/*
 * Poses a rigged rider on a bare motorcycle and checks its limbs, tricks and ragdoll. Tests write
 * the speed and the DriveState on the controller, tick the session, then read BikeAnimation, the
 * skeleton's IK weights or the bones' positions. Nothing here drives the bike, so an input stays
 * as set until a test changes it. The last two tests seat the same kind of rider in a car, under
 * PlayerAnimation and CarAnimation.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <glm/geometric.hpp>
#include <set>

#include "content/vehicles/bike_rider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/render/mesh.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/bike_animation.h"
#include "gameplay/car_animation.h"
#include "gameplay/rider_skeleton.h"
#include "runner/session.h"

namespace gravelon {
namespace {

namespace fs = std::filesystem;

// A bare motorcycle (controller, handlebar, seat at 0.9 m) with the game's rider on it.
class BikeRiderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-rider-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 3, true});
    Frames(1);
    // A fixed seed makes random choices repeatable from run to run.
    engine::Random::InitState(3);
    scene = engine::Scenes::Active();
    bike = &scene->CreateRoot("Bike");
    controller = &bike->Add<platform::VehicleController>();
    controller->vehicleType = platform::VehicleType::Motorcycle;
    // Only the bar is made here. The grips that a later test looks up under Handlebar come with
    // the rider, so the bar has to exist before AddBikeRider runs.
    auto& bar = bike->AddChild("Handlebar");
    bar.transform().localPosition = {0, 1.15f, 0.45f};
    bar.Add<engine::MeshRenderer>().mesh = engine::Mesh::Box({0.65f, 0.035f, 0.035f});
    animation = &content::vehicles::AddBikeRider(*bike, {0, 0.9f, -0.1f}, *controller);
    Frames(1);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(1.0f / 50);
  }
  // A reference into the controller, so writes through it are what the next frame reads.
  platform::DriveState& drive() { return controller->drive; }
  // Paths start below bikerRoot and must exist, as the result is used unchecked.
  engine::Transform& Bone(const char* path) {
    return *animation->bikerRoot->transform().Find(path);
  }

  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::Scene* scene = nullptr;
  engine::Entity* bike = nullptr;
  platform::VehicleController* controller = nullptr;
  BikeAnimation* animation = nullptr;
};

TEST_F(BikeRiderTest, HandsReachTheirTargetsWithinACentimetre) {
  RiderSkeleton& s = *animation->skeleton;
  const glm::vec3 shoulder = Bone("Armature/Spine/ShoulderR").position();
  // Near, far, beside and above the shoulder; all within the arm's 0.58 m.
  const glm::vec3 offsets[] = {{0.1f, -0.3f, 0.35f}, {0.05f, -0.1f, 0.5f}, {0.35f, 0, 0.2f},
                               {0, 0.3f, 0.3f},      {-0.2f, -0.2f, 0.2f}, {0.1f, -0.5f, 0.1f}};
  animation->ikActive = false;  // this test sets the goals itself
  // With the passes cleared, Solve works from the goals set here and no pass can replace them.
  s.ikPasses.clear();
  for (const glm::vec3& o : offsets) {
    SCOPED_TRACE(testing::Message() << o.x << "," << o.y << "," << o.z);
    const glm::vec3 target = shoulder + o;
    s.SetIKPosition(IKLimb::RightHand, target);
    s.SetIKPositionWeight(IKLimb::RightHand, 1);
    s.Solve();
    EXPECT_LT(glm::distance(Bone("Armature/Spine/ShoulderR/ElbowR/WristR").position(), target),
              0.01f);
    // The upper arm is 0.3 m, which leaves 0.28 m for the forearm out of the 0.58 m reach.
    // Reaching the target by stretching a bone would fail here.
    EXPECT_NEAR(glm::distance(Bone("Armature/Spine/ShoulderR").position(),
                              Bone("Armature/Spine/ShoulderR/ElbowR").position()),
                0.3f, 1e-3f)
        << "bones keep their length";
  }
  // Out of reach: the arm points straight at it.
  const glm::vec3 far = shoulder + glm::vec3(0, 0, 2);
  // The weight of 1 set in the loop still applies, so only the position changes.
  s.SetIKPosition(IKLimb::RightHand, far);
  s.Solve();
  const glm::vec3 wrist = Bone("Armature/Spine/ShoulderR/ElbowR/WristR").position();
  EXPECT_NEAR(glm::distance(shoulder, wrist), 0.58f, 0.01f);
  // A dot product above 0.99 keeps the arm within about 8 degrees of the direction to the target.
  EXPECT_GT(glm::dot(glm::normalize(wrist - shoulder), glm::vec3(0, 0, 1)), 0.99f);
}

TEST_F(BikeRiderTest, RidingPutsTheHandsOnTheGrips) {
  controller->speed = 30;
  Frames(10);
  for (const char* side : {"Left", "Right"}) {
    const glm::vec3 grip =
        bike->transform().Find(std::string("Handlebar/") + side + "Grip")->position();
    const char* wrist = side[0] == 'L' ? "Armature/Spine/ShoulderL/ElbowL/WristL"
                                       : "Armature/Spine/ShoulderR/ElbowR/WristR";
    EXPECT_LT(glm::distance(Bone(wrist).position(), grip), 0.01f) << side;
  }
}

TEST_F(BikeRiderTest, InTheGarageTheRiderSitsNeutralWhateverTheInputs) {
  controller->inGarage = true;
  struct Inputs {
    const char* what;
    float speed, wheelie, brake, spin, tilt;
    bool grounded;
  } cases[] = {{"wheelie", 40, 1, 0, 0, -0.6f, true},
               {"stoppie", 40, 0, 1, 0, 0.4f, true},
               {"spin", 40, 0, 0.5f, 0.8f, 0, true},
               {"airborne", 40, 0, 0, 0, 0, false},
               {"cruising", 80, 0, 0, 0, 0, true}};
  for (const Inputs& c : cases) {
    SCOPED_TRACE(c.what);
    controller->speed = c.speed;
    // Cleared first so that no input from the previous case carries over. The steering of 0.7 goes
    // into all cases, which means a lean would show if the garage let input through.
    drive() = {};
    drive().wheelieInput = c.wheelie, drive().frontBrakeInput = c.brake, drive().spin = c.spin;
    drive().tilt = c.tilt, drive().anyWheelGrounded = c.grounded, drive().steerInput = 0.7f;
    // 60 frames are 1.2 s, long enough for a value that eases in to move away from 0.
    Frames(60);
    EXPECT_EQ(animation->sidePos, glm::vec3(0));
    EXPECT_EQ(animation->sideRotX, 0);
    EXPECT_EQ(animation->wheelieRandom, 0);
    EXPECT_FALSE(animation->canWheelie);
  }
}

TEST_F(BikeRiderTest, AHeldWheelieChoosesOneTrickThatStaysUntilTheWheelieEnds) {
  std::set<int> chosen;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    controller->speed = 30;
    drive().wheelieInput = 1;
    // Negative tilt is front up. -0.1 is not enough for a trick even with the wheelie input at 1,
    // while -0.5 is.
    drive().tilt = -0.1f;  // front up but not yet past the line
    Frames(3);
    EXPECT_EQ(animation->wheelieRandom, 0);
    drive().tilt = -0.5f;
    Frames(2);
    const int trick = animation->wheelieRandom;
    ASSERT_GE(trick, 1);
    ASSERT_LE(trick, 10);
    chosen.insert(trick);
    // Another 40 frames at the same tilt would show a trick that was drawn again while held.
    Frames(40);
    EXPECT_EQ(animation->wheelieRandom, trick) << "held";
    EXPECT_EQ(drive().trickIndex, trick) << "sent with the bike's state";
    // Ending the wheelie must also clear trickIndex, or other players would go on seeing the
    // trick.
    drive().tilt = 0;
    drive().wheelieInput = 0;
    Frames(1);
    EXPECT_EQ(animation->wheelieRandom, 0) << "the wheelie is over";
    EXPECT_EQ(drive().trickIndex, 0);
  }
  // Twelve seeds must give at least four different tricks, so a fixed choice fails while repeats
  // are allowed.
  EXPECT_GE(chosen.size(), 4u) << "a different trick now and then";
}

TEST_F(BikeRiderTest, ARemoteRiderShowsItsOwnersTrickAndAnUnknownOneAsTheNormalPose) {
  controller->isNetworkCopy = true;
  controller->speed = 30;
  drive().wheelieInput = 1;
  drive().tilt = -0.5f;
  struct Case {
    // received is the index sent by the owner, ridePoints the set expected to be used. 11 is the
    // first value past the last trick, and 42 and -3 are far outside; all three fall back to set
    // 0.
    int received, ridePoints;
  } cases[] = {{7, 7}, {42, 0}, {-3, 0}, {11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    drive().trickIndex = c.received;
    Frames(30);
    // The received index is kept as it came, even when out of range. Only the choice of set is
    // limited, so sets must not be indexed with wheelieRandom directly.
    EXPECT_EQ(animation->wheelieRandom, c.received) << "what the owner sent";
    EXPECT_EQ(drive().trickIndex, c.received) << "a copy does not overwrite it";
    // The spine point follows the set the index stands for, or the normal one.
    const auto& sets = animation->IKPoints.BSP->ridePoints;
    const glm::vec3 expected = sets[c.ridePoints].spine->transform().position();
    EXPECT_LT(glm::distance(animation->IKPoints.SpinePoint->transform().position(), expected),
              0.05f);
  }
  // The second argument is the number of sets: index 10 is the last of 11, but lies outside 4 and
  // becomes 0.
  EXPECT_EQ(BikeAnimation::RidePointIndex(10, 11), 10);
  EXPECT_EQ(BikeAnimation::RidePointIndex(10, 4), 0) << "a bike with fewer sets";
}

TEST_F(BikeRiderTest, TheLeftFootJoinsInAsTheBikePicksUpSpeed) {
  // The weight rises in a straight line from 0 at 5 km/h to 1 at 15: (7.5 - 5) / 10 = 0.25. Below
  // and above that it stays at 0 and 1.
  struct Case {
    float speed, weight;
  } cases[] = {{0, 0}, {4, 0}, {5, 0}, {7.5f, 0.25f}, {10, 0.5f}, {15, 1}, {60, 1}};
  for (const Case& c : cases) {
    controller->speed = c.speed;
    Frames(2);
    EXPECT_NEAR(animation->skeleton->GetIKPositionWeight(IKLimb::LeftFoot), c.weight, 1e-4f)
        << c.speed << " km/h";
  }
  controller->speed = 0;
  Frames(2);
  // The right foot does not use the speed ramp; its weight follows rearLerp.
  EXPECT_NEAR(animation->skeleton->GetIKPositionWeight(IKLimb::RightFoot), animation->rearLerp,
              1e-6f);
}

TEST_F(BikeRiderTest, ACrashFreesTheRagdollWithAPushAndGettingUpPosesItAgain) {
  engine::Transform& spine = Bone("Armature/Spine");
  auto* spineBody = spine.entity().Get<engine::Rigidbody>();
  // How far forward the body goes in a few frames after a crash at each speed.
  auto thrown = [&](float speed) {
    controller->speed = speed;
    Frames(2);
    const float before = spine.position().z;
    // Despite its name, DisableRagdoll(true) frees the body: the rigidbodies stop being kinematic
    // and the colliders come on. Passing false makes them kinematic again.
    animation->DisableRagdoll(true);
    for (auto* body : animation->bikerRoot->FindAllInChildren<engine::Rigidbody>())
      EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(spine.entity().Get<engine::Collider>()->enabled());
    Frames(10);
    const float travelled = spine.position().z - before;
    // Puts the rider back on the seat, so the second throw starts from the same pose as the first.
    animation->DisableRagdoll(false);
    Frames(2);
    for (auto* body : animation->bikerRoot->FindAllInChildren<engine::Rigidbody>())
      EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(spineBody->isKinematic());
    return travelled;
  };
  // A limp body may shift forward with no push at all, so the throw at 60 is judged against this
  // one and not against 0.
  const float still = thrown(0);
  const float fast = thrown(60);
  EXPECT_GT(fast, still + 0.05f) << "pushed along the world's forward by the bike's speed";
  EXPECT_LT(glm::distance(spine.position(), bike->transform().TransformPoint({0, 0.9f, -0.1f})),
            0.3f)
      << "back on the seat";
}

TEST_F(BikeRiderTest, ACarRidersHandsStayOnTheirTargets) {
  auto& car = scene->CreateRoot("Car");
  const auto rider =
      content::vehicles::BuildRiggedRider(car, content::vehicles::RiderPose::Seated, {0, 0.6f, 0});
  auto& left = car.AddChild("WheelLeft");
  left.transform().localPosition = {-0.18f, 1.0f, 0.45f};
  auto& right = car.AddChild("WheelRight");
  right.transform().localPosition = {0.18f, 1.05f, 0.42f};
  auto& hands = car.Add<PlayerAnimation>();
  hands.animator = rider.animator;
  hands.player = &rider.skeleton->entity();
  hands.leftHandObj = &left;
  hands.rightHandObj = &right;
  // Set to a non-zero value so that the 0 expected below shows PlayerAnimation resetting it.
  rider.animator->SetFloat("Steer", 0.8f);
  Frames(3);
  EXPECT_EQ(rider.animator->GetFloat("Steer"), 0);
  // The two targets differ in height and depth, so each hand has to be solved for its own.
  engine::Transform& driver = rider.skeleton->transform();
  EXPECT_LT(glm::distance(driver.Find("Armature/Spine/ShoulderL/ElbowL/WristL")->position(),
                          left.transform().position()),
            0.01f);
  EXPECT_LT(glm::distance(driver.Find("Armature/Spine/ShoulderR/ElbowR/WristR")->position(),
                          right.transform().position()),
            0.01f);
}

TEST_F(BikeRiderTest, ACarRiderIsARagdollOnlyWhenAsked) {
  auto& car = scene->CreateRoot("Car");
  const auto rider =
      content::vehicles::BuildRiggedRider(car, content::vehicles::RiderPose::Seated, {0, 0.6f, 0});
  // Switched on first, so that finding them off later proves OnCreated did it.
  for (auto* c : rider.skeleton->entity().FindAllInChildren<engine::Collider>(true))
    c->set_enabled(true);
  auto& animation = car.Add<CarAnimation>();
  animation.bikerRoot = &rider.skeleton->entity();
  // bikerRoot is assigned only after Add, so OnCreated is called by hand to run with the field in
  // place.
  animation.OnCreated();  // as when made with its fields
  auto bodies = rider.skeleton->entity().FindAllInChildren<engine::Rigidbody>(true);
  // With no bodies the loops below would pass without checking a thing.
  ASSERT_FALSE(bodies.empty());
  for (auto* b : bodies) EXPECT_TRUE(b->isKinematic());
  for (auto* c : rider.skeleton->entity().FindAllInChildren<engine::Collider>(true))
    EXPECT_FALSE(c->enabled());
  animation.DisableRagdoll(true);
  for (auto* b : bodies) EXPECT_FALSE(b->isKinematic());
  EXPECT_TRUE(rider.skeleton->entity().active()) << "shown outside the garage";
}

}  // namespace
}  // namespace gravelon
