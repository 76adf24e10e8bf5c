// Joints hold bodies together within their limits (ragdoll limbs).
#include <glm/geometric.hpp>

#include "engine/physics/joint.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;
using engine::Joint;
using engine::JointType;
using engine::Rigidbody;

class JointsTest : public PhysicsFixture {
 protected:
  // A 1 m rod hanging from the world at (0, 5, 0), its middle 0.5 m below, pushed
  // sideways so it swings as far as its joint lets it.
  Entity& Limb(JointType type, const glm::vec3& axis) {
    auto o = Object("Limb", {0, 4.5f, 0});
    o->Add<Rigidbody>().set_mass(2);
    o->Add<engine::BoxCollider>().set_size({0.1f, 1, 0.1f});
    auto& joint = o->Add<Joint>();
    joint.type = type;
    joint.anchor = {0, 0.5f, 0};
    joint.axis = axis;
    joint.lowerAngle = -30;
    joint.upperAngle = 30;
    joint.swingSpan1 = joint.swingSpan2 = 20;
    joint.twistSpan = 10;
    Entity& limb = Add(std::move(o));
    limb.Get<Rigidbody>()->set_velocity({0, 0, 6});
    return limb;
  }

  // The largest angle from hanging straight down over `steps`, in degrees.
  float WidestSwing(Entity& limb, int steps) {
    float widest = 0;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      const glm::vec3 down = -limb.transform().up();
      widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    }
    return widest;
  }
};

TEST_F(JointsTest, EachJointKeepsItsAnchorAndItsLimits) {
  struct Case {
    JointType type;
    glm::vec3 axis;
    float widest;  // degrees, with Bullet's softness
  };
  for (const Case& c : {Case{JointType::Fixed, {1, 0, 0}, 2}, Case{JointType::Hinge, {1, 0, 0}, 33},
                        Case{JointType::ConeTwist, {0, -1, 0}, 23}}) {
    Entity& limb = Limb(c.type, c.axis);
    const float widest = WidestSwing(limb, 100);
    EXPECT_LT(widest, c.widest) << int(c.type);
    if (c.type != JointType::Fixed) EXPECT_GT(widest, c.widest - 8) << int(c.type);
    // The top end stays at the anchor.
    const glm::vec3 top = limb.transform().TransformPoint({0, 0.5f, 0});
    EXPECT_LT(glm::distance(top, glm::vec3(0, 5, 0)), 0.02f) << int(c.type);
    engine::Destroy(&limb);
    Steps(1);
  }
}

TEST_F(JointsTest, AFreeHingeSwingsPastWhereALimitedOneStops) {
  Entity& limb = Limb(JointType::Hinge, {1, 0, 0});
  limb.Get<Joint>()->useLimits = false;
  limb.Get<Joint>()->Rebuild();
  EXPECT_GT(WidestSwing(limb, 100), 40);
}

TEST_F(JointsTest, TwoJoinedBodiesFallTogetherAndAJointGoesWithItsBody) {
  Ground();
  Entity& upper = Box("Upper", {0, 3, 0}, {0.3f, 0.6f, 0.3f}, 5);
  auto o = Object("Lower", {0, 2.4f, 0});
  o->Add<Rigidbody>().set_mass(3);
  o->Add<engine::BoxCollider>().set_size({0.3f, 0.6f, 0.3f});
  auto& joint = o->Add<Joint>();
  joint.type = JointType::Fixed;
  joint.connectedBody = upper.Get<Rigidbody>();
  joint.anchor = {0, 0.3f, 0};
  Entity& lower = Add(std::move(o));
  EXPECT_TRUE(joint.isBuilt());
  Steps(100);
  EXPECT_NEAR(glm::distance(upper.transform().position(), lower.transform().position()), 0.6f,
              0.02f);
  engine::Destroy(&upper);
  Steps(2);
  EXPECT_FALSE(joint.isBuilt());  // the other body went, and the joint with it
}

// The rider's ragdoll: kinematic bones without shapes, joined, carried along by code;
// let go, they fall as joined bodies with the speed they were carried at, and land.
TEST_F(JointsTest, ACarriedRagdollLetGoFallsJoinedWithItsSpeedAndLands) {
  Ground();
  auto bone = [this](const char* name, const glm::vec3& at, Rigidbody* to) -> Entity& {
    auto o = Object(name, at);
    auto& body = o->Add<Rigidbody>();
    body.set_mass(4);
    body.set_isKinematic(true);
    auto& box = o->Add<engine::BoxCollider>();
    box.set_size({0.2f, 0.5f, 0.2f});
    box.set_enabled(false);
    if (to) {
      auto& joint = o->Add<Joint>();
      joint.type = JointType::ConeTwist;
      joint.connectedBody = to;
      joint.anchor = {0, 0.25f, 0};
    }
    return Add(std::move(o));
  };
  Entity& torso = bone("Torso", {0, 2, 0}, nullptr);
  Entity& leg = bone("Leg", {0, 1.5f, 0}, torso.Get<Rigidbody>());
  for (int i = 0; i < 50; ++i) {  // 5 m/s along z, both carried the same way
    for (Entity* b : {&torso, &leg})
      b->Get<Rigidbody>()->MovePosition(b->transform().position() + glm::vec3(0, 0, 0.1f));
    Steps(1);
  }
  ASSERT_TRUE(leg.Get<Joint>()->isBuilt());
  EXPECT_NEAR(leg.Get<Rigidbody>()->velocity().z, 5, 1e-3f);
  for (Entity* b : {&torso, &leg}) {
    b->Get<Rigidbody>()->set_isKinematic(false);
    b->Get<engine::BoxCollider>()->set_enabled(true);
  }
  Steps(10);
  EXPECT_GT(torso.Get<Rigidbody>()->velocity().z, 4);  // flung on
  Steps(150);
  // Still joined end to end, lying on the ground ahead of where it was let go.
  EXPECT_NEAR(glm::distance(torso.transform().position(), leg.transform().position()), 0.5f, 0.05f);
  for (Entity* b : {&torso, &leg}) {
    EXPECT_GT(b->transform().position().z, 6);
    EXPECT_NEAR(b->transform().position().y, 0.1f, 0.1f);
  }
}

// A dynamic limb hung from a kinematic carrier without a shape goes where it is carried.
TEST_F(JointsTest, ALimbHungFromABareKinematicCarrierIsCarriedAlong) {
  auto carrier = Object("Carrier", {0, 5, 0});
  carrier->Add<Rigidbody>().set_isKinematic(true);
  Entity& hook = Add(std::move(carrier));
  auto o = Object("Limb", {0, 4.5f, 0});
  o->Add<Rigidbody>().set_mass(2);
  o->Add<engine::BoxCollider>().set_size({0.1f, 1, 0.1f});
  auto& joint = o->Add<Joint>();
  joint.type = JointType::ConeTwist;
  joint.connectedBody = hook.Get<Rigidbody>();
  joint.anchor = {0, 0.5f, 0};
  Entity& limb = Add(std::move(o));
  for (int i = 0; i < 150; ++i) {  // 2 m/s along x for 3 s
    auto* rb = hook.Get<Rigidbody>();
    rb->MovePosition(hook.transform().position() + glm::vec3(0.04f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(hook.transform().position().x, 6, 1e-3f);
  // Hanging from the hook, within its swing.
  EXPECT_NEAR(limb.transform().position().x, 6, 0.6f);
  EXPECT_NEAR(
      glm::distance(limb.transform().TransformPoint({0, 0.5f, 0}), hook.transform().position()), 0,
      0.05f);
}

}  // namespace
}  // namespace physics_test
