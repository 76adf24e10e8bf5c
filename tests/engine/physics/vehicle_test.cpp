// Raycast-wheel vehicles in the server: rays each sub-step, the driver's forces
// applied, the wheels reported after the step.
#include <glm/geometric.hpp>

#include "engine/physics/physics_server.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;
using engine::Rigidbody;
using engine::VehicleDef;
using engine::WheelContact;
using engine::WheelDef;

// Builds the chassis and its wheel definitions for the tests below. A test makes a Chassis(),
// passes it to Car(), sets def.forces and then calls CreateVehicle; each later sub-step calls
// forces with the wheels in the order Car() pushed them.
class VehicleTest : public PhysicsFixture {
 protected:
  static constexpr float kMass = 1000;
  static constexpr float kStiffness = 40000;

  // A car-sized box with four wheels at its bottom corners (inside the hull).
  VehicleDef Car(Entity& chassis) {
    VehicleDef def;
    def.chassis = chassis.Get<Rigidbody>()->bodyId();
    for (float x : {-0.8f, 0.8f})
      for (float z : {-1.4f, 1.4f}) {
        WheelDef w;
        // The hull is 0.5 tall, so its underside lies 0.25 below the centre and each ray starts
        // 0.05 above it. The ray must not report its own chassis, or it would never find the
        // ground.
        w.chassisPoint = {x, -0.2f, z};
        // Rest length plus radius is a wheel's reach: 0.8 below the chassis point, where it first
        // touches with no compression.
        w.restLength = 0.5f;
        w.travel = 0.3f;
        w.radius = 0.3f;
        w.stiffness = kStiffness;
        w.damping = 4000;
        def.wheels.push_back(w);
      }
    return def;
  }

  Entity& Chassis(const glm::vec3& at) {
    Entity& chassis = Box("Chassis", at, {2, 0.5f, 4}, kMass);
    chassis.Get<Rigidbody>()->set_centerOfMass({0, -0.2f, 0});
    return chassis;
  }

  engine::PhysicsServer& server() { return engine.physics(); }
};

TEST_F(VehicleTest, SpringsHoldTheChassisUpAtTheCompressionItsWeightAsks) {
  Entity& ground = Ground();
  engine::PhysicsMaterial asphalt;
  asphalt.name = "Asphalt";
  ground.Get<engine::Collider>()->set_material(asphalt);
  // The wheel points start at 1.0, which is 0.2 beyond their reach, so the car drops onto its
  // springs and has to settle.
  Entity& chassis = Chassis({0, 1.2f, 0});
  VehicleDef def = Car(chassis);
  int calls = 0;
  float seconds = 0;
  def.forces = [&](const engine::VehicleSubStep& step, std::span<const WheelContact> wheels,
                   const std::vector<WheelDef>& defs, engine::VehicleForces& out) {
    ++calls;
    seconds = step.seconds;
    for (std::size_t i = 0; i < wheels.size(); ++i)
      out.wheelForces[i] = engine::SuspensionForce(defs[i], wheels[i]);
  };
  const engine::VehicleId car = server().CreateVehicle(def);
  Steps(1);
  EXPECT_EQ(calls, 3);  // every sub-step
  EXPECT_FLOAT_EQ(seconds, 1.0f / 150);
  // Another 4 s, so that the damping has taken out the bounce before the compression is compared
  // with its value at rest.
  Steps(200);
  const auto wheels = server().GetWheelContacts(car);
  ASSERT_EQ(wheels.size(), 4u);
  const float expected = kMass * 9.81f / 4 / kStiffness;  // about 6 cm
  for (const WheelContact& w : wheels) {
    EXPECT_TRUE(w.inContact);
    EXPECT_NEAR(w.compression, expected, 0.005f);
    EXPECT_NEAR(w.point.y, 0, 1e-3f);
    EXPECT_GT(w.normal.y, 0.999f);
    EXPECT_EQ(w.ground, ground.Get<engine::Collider>());
    EXPECT_EQ(w.groundMaterial.name, "Asphalt");
    EXPECT_LT(glm::length(w.contactVelocity), 0.01f);
  }
  // Hanging on its springs, the chassis never touched the ground.
  EXPECT_NEAR(chassis.transform().position().y, 0.2f + 0.8f - expected, 0.01f);
}

// The count is the step times 150, rounded up: 0.01 s gives 1.5, so 2 sub-steps of 0.005 s, and
// 0.021 s gives 3.15, so 4 of 0.00525 s. There is no ground here, so forces is called even when no
// wheel touches anything.
TEST_F(VehicleTest, SubStepsAreEqualAndNeverLongerThanTheRateAllows) {
  Entity& chassis = Chassis({0, 1.0f, 0});
  VehicleDef def = Car(chassis);
  std::vector<float> seen;
  def.forces = [&](const engine::VehicleSubStep& step, std::span<const WheelContact>,
                   const std::vector<WheelDef>&,
                   engine::VehicleForces&) { seen.push_back(step.seconds); };
  server().CreateVehicle(def);
  struct Case {
    float step;
    std::size_t subSteps;
  };
  // 0.02 and 1/30 come to 3 and 5 sub-steps on paper; float error must not push them up to 4 and
  // 6.
  for (const Case& c : {Case{0.02f, 3}, Case{0.01f, 2}, Case{0.021f, 4}, Case{1.0f / 30, 5}}) {
    seen.clear();
    server().Step(c.step);
    ASSERT_EQ(seen.size(), c.subSteps) << c.step;
    for (float s : seen) {
      EXPECT_FLOAT_EQ(s, c.step / c.subSteps) << c.step;
      EXPECT_LE(s, 1.0f / 150 + 1e-6f) << c.step;
    }
  }
}

TEST_F(VehicleTest, AWheelOffTheGroundReportsNoContactAndGetsNoForce) {
  Ground();
  // The wheels reach down to 5 - 0.2 - 0.8 = 4.0, and the five steps (0.1 s) of falling take off
  // about 5 cm, so no ray can meet the ground.
  Entity& chassis = Chassis({0, 5, 0});
  VehicleDef def = Car(chassis);
  int inContact = 0;
  def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact> wheels,
                   const std::vector<WheelDef>&, engine::VehicleForces& out) {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      inContact += wheels[i].inContact;
      out.wheelForces[i] = {0, 1e6f, 0};  // would fling it up if it were applied
    }
  };
  const engine::VehicleId car = server().CreateVehicle(def);
  Steps(5);
  EXPECT_EQ(inContact, 0);
  // Four such forces on 1 t would accelerate it upward at 4000 m/s², so a downward velocity shows
  // that none was applied.
  EXPECT_LT(chassis.Get<Rigidbody>()->velocity().y, 0);
  for (const WheelContact& w : server().GetWheelContacts(car)) EXPECT_FALSE(w.inContact);
}

TEST_F(VehicleTest, TheDriversTyreForcePushesTheCarAlong) {
  Ground();
  Entity& chassis = Chassis({0, 1.0f, 0});
  VehicleDef def = Car(chassis);
  def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact> wheels,
                   const std::vector<WheelDef>& defs, engine::VehicleForces& out) {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      if (!wheels[i].inContact) continue;
      // The cross product of axle and normal lies along the ground in the rolling direction: an
      // axle on x and a normal on y give z. Its sign follows the axle's, and the check on v.z
      // takes the absolute value so as not to depend on it.
      const glm::vec3 forward = glm::cross(wheels[i].axle, wheels[i].normal);
      out.wheelForces[i] = engine::SuspensionForce(defs[i], wheels[i]) + forward * 1000.0f;
    }
  };
  server().CreateVehicle(def);
  Steps(100);  // 4 kN on 1 t: about 4 m/s after a second on the ground
  const glm::vec3 v = chassis.Get<Rigidbody>()->velocity();
  EXPECT_GT(std::abs(v.z), 2.5f);
  EXPECT_LT(std::abs(v.x), 0.1f);
}

// While forces runs the server is locked: changes are put off until the step ends, and reads
// answer at once from the state before them. The callback asks for its changes in the first
// sub-step, and the checks after Steps(1) look for their effect.
TEST_F(VehicleTest, ChangesAskedForInsideTheStepWaitForItsEnd) {
  Ground();
  Entity& chassis = Chassis({0, 1.0f, 0});
  Entity& ball = Sphere("Ball", {10, 0.5f, 0}, 0.5f, 1);
  const engine::BodyId ballBody = ball.Get<Rigidbody>()->bodyId();
  VehicleDef def = Car(chassis);
  bool locked = false;
  engine::BodyId made = 0;
  def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact>,
                   const std::vector<WheelDef>&, engine::VehicleForces&) {
    engine::PhysicsServer& s = server();
    locked = s.isLocked();
    // A step has three sub-steps; without this each of them would create another body.
    if (made) return;
    s.SetVelocity(ballBody, {0, 0, 3});
    engine::BodyDef high;
    high.pose.position = {-10, 5, 0};
    // The id is given out at once, so AddShape can already name a body that joins the world after
    // the step.
    made = s.CreateBody(high);
    s.AddShape(made, {});
    // Queries are allowed.
    EXPECT_TRUE(s.Raycast({10, 5, 0}, {0, -1, 0}, 10, nullptr));
    EXPECT_EQ(s.GetVelocity(ballBody), glm::vec3(0.0f));  // not yet
  };
  server().CreateVehicle(def);
  Steps(1);
  EXPECT_TRUE(locked);
  EXPECT_EQ(ball.Get<Rigidbody>()->velocity().z, 3);
  EXPECT_FALSE(server().isLocked());
  EXPECT_NE(made, 0u);
  EXPECT_NEAR(server().GetVelocity(ballBody).z, 3, 1e-4f);
  Steps(1);
  EXPECT_LT(server().GetPose(made).position.y, 5);  // it exists and falls
}

TEST_F(VehicleTest, AnObjectSwitchedOffInsideTheStepLeavesAfterIt) {
  Entity& ground = Ground();
  ground.Add<ContactLog>();
  Entity& chassis = Chassis({0, 1.0f, 0});
  Entity& ball = Sphere("Ball", {10, 0.5f, 0}, 0.5f, 1);
  Steps(5);
  ASSERT_EQ(ground.Get<ContactLog>()->events, (std::vector<std::string>{"CollisionEnter Ball"}));
  VehicleDef def = Car(chassis);
  bool done = false;
  def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact>,
                   const std::vector<WheelDef>&, engine::VehicleForces&) {
    if (!done) ball.SetActive(false);
    done = true;
  };
  server().CreateVehicle(def);
  Steps(3);
  EXPECT_EQ(ground.Get<ContactLog>()->events,
            (std::vector<std::string>{"CollisionEnter Ball", "CollisionExit Ball"}));
  // The ray ends at 5 - 4.2 = 0.8, below the ball's top at 1.0 but above the ground, so only a
  // ball still in the world could be hit.
  EXPECT_FALSE(engine::Physics::Raycast({10, 5, 0}, {0, -1, 0}, nullptr, 4.2f));
}

// The compression speed is how fast each ray's length to the ground shrinks: a ray
// tilted with its chassis (braking, a stoppie, a turn) sliding over level ground has
// none, however fast it goes, and one sinking toward the ground has the sinking over
// its slant.
TEST_F(VehicleTest, ATiltedRayReportsOnlyItsApproachToTheGroundAsCompressionSpeed) {
  Ground();
  struct Case {
    float pitch, roll;  // degrees
    glm::vec3 velocity;
    float compressionSpeed;
  };
  // Sinking at 1 m/s shortens a ray tilted by 10 degrees at 1 / cos(10°) = 1.015 m/s. Shrinking
  // counts as positive, so the last case, rising at 0.5, expects -0.5.
  const float slant = std::cos(glm::radians(10.0f));
  const Case cases[] = {
      {0, 0, {0, 0, 20}, 0},  {10, 0, {0, 0, 20}, 0},         {-10, 0, {0, 0, 30}, 0},
      {0, 10, {6, 0, 20}, 0}, {10, 0, {0, -1, 0}, 1 / slant}, {0, 0, {0, 0.5f, 0}, -0.5f},
  };
  float x = -30;
  for (const Case& c : cases) {
    // A tilt of 10 degrees moves the wheel points up or down by 1.4 * sin(10°) = 0.24 about a
    // height of 0.5. The highest, at 0.75, needs a ray of 0.76, still within the reach of 0.8, so
    // all four wheels touch in every case.
    Entity& chassis = Chassis({x, 0.7f, 0});
    x += 10;
    chassis.transform().set_localEulerAngles({c.pitch, 0, c.roll});
    auto* body = chassis.Get<Rigidbody>();
    // A single sub-step of gravity adds 9.81 / 150 = 0.065 m/s, three times the tolerance below.
    body->set_useGravity(false);
    Steps(1);
    body->set_velocity(c.velocity);
    VehicleDef def = Car(chassis);
    std::vector<float> seen;
    def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact> wheels,
                     const std::vector<WheelDef>&, engine::VehicleForces&) {
      if (!seen.empty()) return;
      for (const WheelContact& w : wheels)
        if (w.inContact) seen.push_back(w.compressionSpeed);
    };
    const engine::VehicleId car = server().CreateVehicle(def);
    Steps(1);
    ASSERT_EQ(seen.size(), 4u) << c.pitch << " " << c.roll;
    for (float speed : seen)
      EXPECT_NEAR(speed, c.compressionSpeed, 0.02f)
          << c.pitch << " " << c.roll << " moving " << c.velocity.y << " " << c.velocity.z;
    // The callback refers to this pass's seen, so the vehicle has to go before the next pass steps
    // the world.
    server().DestroyVehicle(car);
    engine::Destroy(&chassis);
  }
}

// A vehicle held kinematic (frozen for a placement) still hears its wheels, but what its
// driver asks then must not wait in the body for the step it is let go.
TEST_F(VehicleTest, ForcesAskedWhileTheChassisIsHeldKinematicAreNotKeptForItsRelease) {
  Ground();
  Entity& chassis = Chassis({0, 1.0f, 0});
  auto* body = chassis.Get<Rigidbody>();
  VehicleDef def = Car(chassis);
  int heldCalls = 0;
  def.forces = [&](const engine::VehicleSubStep&, std::span<const WheelContact> wheels,
                   const std::vector<WheelDef>& defs, engine::VehicleForces& out) {
    for (std::size_t i = 0; i < wheels.size(); ++i)
      out.wheelForces[i] = engine::SuspensionForce(defs[i], wheels[i]);
    if (!body->isKinematic()) return;
    ++heldCalls;
    // On 1 t, one sub-step of this force is worth 1e7 / 1000 / 150 = 67 m/s, so even one kept for
    // the release breaks the 0.1 m/s limit below.
    out.chassisForce = {0, 0, 1e7f};  // as the drag of a swept move would be
  };
  server().CreateVehicle(def);
  Steps(100);  // settled on its springs
  const glm::vec3 rest = chassis.transform().position();
  body->set_isKinematic(true);
  Steps(10);
  EXPECT_EQ(heldCalls, 30);  // it still hears its wheels
  body->set_isKinematic(false);
  Steps(1);
  EXPECT_LT(glm::length(body->velocity()), 0.1f);
  EXPECT_LT(glm::distance(chassis.transform().position(), rest), 0.01f);
}

}  // namespace
}  // namespace physics_test
