// Bodies under gravity, pushed, placed by code and changed while they move.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_server.h"
#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;
using engine::Rigidbody;

class BodyMotionTest : public PhysicsFixture {};

enum class GroundKind { Box, TriangleMesh };

class RestingTest : public PhysicsFixture, public ::testing::WithParamInterface<GroundKind> {};

TEST_P(RestingTest, AFallingBoxComesToRestOnTheGroundAndSleeps) {
  if (GetParam() == GroundKind::Box) {
    Ground();
  } else {
    // A grid of similar triangles, as the city's road meshes are built.
    auto mesh = std::make_shared<engine::Mesh>();
    const int n = 10;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) mesh->vertices.push_back({x * 4.0f - 20, 0, z * 4.0f - 20});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const std::uint32_t i = z * (n + 1) + x;
        mesh->indices.insert(mesh->indices.end(),
                             {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
      }
    auto o = Object("Ground", {0, 0, 0});
    o->Add<engine::MeshCollider>().set_mesh(mesh);
    Add(std::move(o));
  }
  Entity& box = Box("Box", {0.3f, 4, -0.2f}, {1, 1, 1}, 2);
  Steps(200);  // 4 s: a 4 m fall takes under 1 s
  const glm::vec3 p = box.transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 0.3f, 0.01f);
  EXPECT_NEAR(p.z, -0.2f, 0.01f);
  EXPECT_LT(glm::length(box.Get<Rigidbody>()->velocity()), 0.05f);
  EXPECT_GT(std::abs(glm::dot(box.transform().up(), glm::vec3(0, 1, 0))), 0.999f);
  EXPECT_TRUE(box.Get<Rigidbody>()->IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(Grounds, RestingTest,
                         ::testing::Values(GroundKind::Box, GroundKind::TriangleMesh),
                         [](const auto& info) {
                           return info.param == GroundKind::Box ? "Box" : "TriangleMesh";
                         });

TEST_F(BodyMotionTest, AKinematicBodyMovedEachStepPushesADynamicOneAside) {
  Ground();
  Entity& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, 1);
  pusher.Get<Rigidbody>()->set_isKinematic(true);
  Entity& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(10);
  EXPECT_NEAR(crate.transform().position().x, 0, 1e-3f);
  for (int i = 0; i < 100; ++i) {  // 2 m/s for 2 s
    const glm::vec3 at = pusher.transform().position();
    pusher.Get<Rigidbody>()->MovePosition(at + glm::vec3(0.04f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1, 1e-4f);  // the pusher went where it was sent
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);
  // The crate was ahead of it all the way: at least half a metre beyond its face.
  EXPECT_GT(crate.transform().position().x, 1.9f);
}

TEST_F(BodyMotionTest, AKinematicBodyMovedThroughItsTransformPushesToo) {
  Ground();
  Entity& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, 1);
  pusher.Get<Rigidbody>()->set_isKinematic(true);
  Entity& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().localPosition.x += 0.04f;
    Steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 1.9f);
}

// A ragdoll's bones ride along kinematic, their colliders off, until the rider falls:
// whether or not a kinematic body has a shape, it moves at the speed it is sent and,
// let go, flies on at that speed.
TEST_F(BodyMotionTest, AKinematicBodyWithOrWithoutAShapeMovesAtItsSpeedAndKeepsItWhenLetGo) {
  for (const bool shaped : {true, false}) {
    auto o = Object(shaped ? "Shaped" : "Bare", {0, 10, 0});
    auto& body = o->Add<Rigidbody>();
    body.set_mass(2);
    body.set_isKinematic(true);
    body.set_useGravity(false);
    if (shaped) o->Add<engine::SphereCollider>().set_radius(0.2f);
    Entity& bone = Add(std::move(o));
    auto* rb = bone.Get<Rigidbody>();
    for (int i = 0; i < 50; ++i) {  // 3 m/s along x, a turn of 90 degrees a second about y
      const engine::Transform& t = bone.transform();
      rb->MovePosition(t.position() + glm::vec3(0.06f, 0, 0));
      rb->MoveRotation(glm::angleAxis(glm::radians(1.8f), glm::vec3(0, 1, 0)) * t.rotation());
      Steps(1);
    }
    EXPECT_NEAR(bone.transform().position().x, 3, 1e-4f) << shaped;
    EXPECT_NEAR(rb->velocity().x, 3, 1e-3f) << shaped;
    EXPECT_NEAR(rb->angularVelocity().y, glm::radians(90.0f), 1e-3f) << shaped;
    rb->set_isKinematic(false);
    Steps(25);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-3f) << shaped;
    EXPECT_NEAR(bone.transform().position().x, 4.5f, 0.01f) << shaped;
    engine::Destroy(&bone);
    Steps(1);
  }
}

// A placement (a spawn, a reset) is a jump: a kinematic body sent far away by Teleport
// pushes nothing on the way and arrives at rest, with or without a shape (a vehicle held
// for its placement, the rider's bones riding on it), and stays at rest once let go.
TEST_F(BodyMotionTest, ATeleportedKinematicBodyJumpsThereAtRestAndPushesNothingOnTheWay) {
  Ground();
  Entity& crate = Box("Crate", {20, 0.5f, 0}, {1, 1, 1}, 1);
  for (const bool shaped : {true, false}) {
    auto o = Object(shaped ? "Shaped" : "Bare", {0, 0.5f, 0});
    auto& body = o->Add<Rigidbody>();
    body.set_isKinematic(true);
    body.set_useGravity(false);
    if (shaped) o->Add<engine::BoxCollider>().set_size({1, 1, 1});
    Entity& held = Add(std::move(o));
    Steps(5);
    held.transform().localPosition = {40, 0.5f, 0};  // through the crate
    held.Get<Rigidbody>()->Teleport();
    Steps(1);
    auto* rb = held.Get<Rigidbody>();
    EXPECT_NEAR(held.transform().position().x, 40, 1e-4f) << shaped;
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f) << shaped;
    rb->set_isKinematic(false);
    Steps(25);
    EXPECT_NEAR(held.transform().position().x, 40, 0.01f) << shaped;
    EXPECT_LT(glm::length(rb->velocity()), 0.05f) << shaped;
    engine::Destroy(&held);
    Steps(1);
  }
  EXPECT_NEAR(crate.transform().position().x, 20, 1e-3f);
}

TEST_F(BodyMotionTest, MovingABodysTransformByCodePlacesTheBodyThere) {
  Entity& ball = Sphere("Ball", {0, 10, 0}, 0.5f, 1);
  Steps(10);
  ASSERT_LT(ball.transform().position().y, 10);
  ball.transform().localPosition = {5, 20, 5};
  Steps(1);
  // It starts falling again from the new place, with the speed it had.
  EXPECT_NEAR(ball.transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 20, 0.1f);
  EXPECT_LT(ball.transform().position().y, 20);
}

TEST_F(BodyMotionTest, SettersReachTheBodyWhileItMoves) {
  Entity& ball = Sphere("Ball", {0, 50, 0}, 0.5f, 1);
  auto* rb = ball.Get<Rigidbody>();
  Steps(25);
  rb->set_useGravity(false);
  const glm::vec3 v = rb->velocity();
  Steps(25);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);  // no more gravity, no drag
  rb->set_drag(5);
  Steps(25);  // e^-2.5: about 8% of the speed is left
  EXPECT_NEAR(rb->velocity().y / v.y, std::exp(-2.5f), 0.01f);
  rb->set_isKinematic(true);
  const glm::vec3 p = ball.transform().position();
  Steps(25);
  EXPECT_EQ(ball.transform().position(), p);
}

TEST_F(BodyMotionTest, ForcesTorquesAndImpulsesMoveTheBodyAsNewtonSays) {
  struct Case {
    engine::ForceMode mode;
    float expectedSpeedAfterOneStep;  // a 2 kg body, 10 units pushed once
  };
  for (const Case& c : {Case{engine::ForceMode::Force, 10.0f / 2 * 0.02f},
                        Case{engine::ForceMode::Acceleration, 10.0f * 0.02f},
                        Case{engine::ForceMode::Impulse, 10.0f / 2},
                        Case{engine::ForceMode::VelocityChange, 10.0f}}) {
    Entity& ball = Sphere("Ball", {0, 0, 0}, 0.5f, 2);
    auto* rb = ball.Get<Rigidbody>();
    rb->set_useGravity(false);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-4f) << int(c.mode);
    Steps(1);  // a force lasts one step; an impulse changes the speed once
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-4f) << int(c.mode);
    engine::Destroy(&ball);
    Steps(1);
  }
}

TEST_F(BodyMotionTest, AForceOffTheCentreOfMassAlsoTurnsTheBody) {
  Entity& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
  auto* rb = box.Get<Rigidbody>();
  rb->set_useGravity(false);
  rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, engine::ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -0.1f);  // pushed forward on the right: turns left
  rb->set_angularVelocity({0, 0, 0});
  rb->AddTorque({0, 1, 0}, engine::ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-3f);
}

TEST_F(BodyMotionTest, TheCentreOfMassCanBeMovedAndThePoseStaysTheObjects) {
  Entity& box = Box("Box", {1, 2, 3}, {1, 1, 1}, 1);
  auto* rb = box.Get<Rigidbody>();
  rb->set_useGravity(false);
  rb->set_centerOfMass({0, -0.4f, 0});
  Steps(1);
  EXPECT_NEAR(glm::distance(box.transform().position(), glm::vec3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), glm::vec3(1, 1.6f, 3)), 0, 1e-5f);
}

TEST_F(BodyMotionTest, ASleepingBodyWakesWhenPushedOrAsked) {
  Ground();
  Entity& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  auto* rb = box.Get<Rigidbody>();
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  rb->Sleep();
  rb->AddForce({0, 0, 1}, engine::ForceMode::VelocityChange);
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(BodyMotionTest, ColliderUnderABodyMakeOneCompoundThatFallsTogether) {
  Ground();
  auto cart = Object("Cart", {0, 3, 0});
  cart->Add<engine::BoxCollider>().set_size({2, 0.2f, 1});
  auto& wheel = cart->AddChild("Wheel");
  wheel.transform().localPosition = {0.8f, -0.4f, 0};
  wheel.Add<engine::SphereCollider>().set_radius(0.3f);
  Entity& root = Add(std::move(cart));
  // The body comes after its colliders: they move onto it.
  auto& rb = root.Add<Rigidbody>();
  EXPECT_EQ(root.Get<engine::BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(
      root.transform().Find("Wheel")->entity().Get<engine::SphereCollider>()->attachedRigidbody(),
      &rb);
  Steps(150);
  // Resting on the wheel at one end and the box's corner at the other: tilted.
  EXPECT_GT(root.transform().position().y, 0.1f);
  EXPECT_LT(root.transform().position().y, 1.0f);
  EXPECT_GT(std::abs(glm::dot(root.transform().right(), glm::vec3(0, 1, 0))), 0.05f);
}

TEST(NullPhysicsTest, WithoutABackendBodiesStayWhereTheyArePutUntilOneComes) {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::Scenes::Register(0, "Null", [&](engine::Scene& s) { scene = &s; });
  engine.Boot();
  auto o = Entity::Create("Box");
  o->transform().localPosition = {1, 2, 3};
  o->Add<Rigidbody>();
  o->Add<engine::BoxCollider>();
  Entity& box = scene->AddRoot(std::move(o));
  for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
  EXPECT_EQ(box.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(engine::Physics::Raycast({1, 10, 3}, {0, -1, 0}, nullptr));
  // A backend installed later takes over what is already there.
  engine.SetPhysicsBackend(engine::CreateBulletPhysicsServer());
  EXPECT_TRUE(engine::Physics::Raycast({1, 10, 3}, {0, -1, 0}, nullptr));
  for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
  EXPECT_LT(box.transform().position().y, 2);
}

}  // namespace
}  // namespace physics_test
