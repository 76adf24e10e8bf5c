// Contacts as components hear them: enter, stay and exit, once per pair of things,
// at the collider's object and at its body's root, and safe to act on.
#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;
using engine::Rigidbody;

class ContactsTest : public PhysicsFixture {
 protected:
  // A static trigger box 2 m wide whose bottom is `gap` above the ground.
  Entity& Gate(float gap = 1) {
    auto o = Object("Gate", {0, gap + 1, 0});
    auto& box = o->Add<engine::BoxCollider>();
    box.set_size({2, 2, 2});
    box.set_isTrigger(true);
    o->Add<ContactLog>();
    return Add(std::move(o));
  }

  // A ball with no gravity rolling through the air along +X at 5 m/s.
  Entity& Flyer(const std::string& name, const glm::vec3& at) {
    Entity& ball = Sphere(name, at, 0.5f, 1);
    auto* rb = ball.Get<Rigidbody>();
    rb->set_useGravity(false);
    rb->set_velocity({5, 0, 0});
    ball.Add<ContactLog>();
    return ball;
  }
};

TEST_F(ContactsTest, ASpherePassingThroughATriggerEntersOnceAndExitsOnce) {
  Entity& gate = Gate();
  Entity& ball = Flyer("Ball", {-5, 2, 0});
  Steps(100);  // 10 m in 2 s: well past the far side
  ASSERT_GT(ball.transform().position().x, 4);
  auto* gateLog = gate.Get<ContactLog>();
  auto* ballLog = ball.Get<ContactLog>();
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  // Inside for (2 + 1) m at 5 m/s: about 30 steps of stay, give or take the edges.
  EXPECT_NEAR(gateLog->stays, 29, 2);
  // The trigger never pushed it.
  EXPECT_NEAR(ball.Get<Rigidbody>()->velocity().x, 5, 1e-4f);
}

TEST_F(ContactsTest, ATriggerNearTheGroundButNotInItIsNotInIt) {
  Entity& ground = Ground();  // top face y = 0, edges at x, z = +-50
  ground.Add<ContactLog>();
  struct Case {
    const char* what;
    bool sphere;
    glm::vec3 at;      // where it is near the ground
    glm::vec3 inside;  // where it overlaps it
  };
  // Each is a moving (kinematic) sensor that Bullet pairs with the ground: their
  // bounding boxes overlap, and the first is within the contact margin, but the
  // shapes do not touch.
  const Case cases[] = {
      {"a box 1 cm above", false, {0, 1.01f, 0}, {0, 0.9f, 0}},
      {"a ball off the slab's edge", true, {50.8f, 0.8f, 0}, {50.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    auto o = Object("Sensor", c.at);
    o->Add<Rigidbody>().set_isKinematic(true);
    engine::Collider* collider = nullptr;
    if (c.sphere) {
      auto& ball = o->Add<engine::SphereCollider>();
      ball.set_radius(1);
      collider = &ball;
    } else {
      auto& box = o->Add<engine::BoxCollider>();
      box.set_size({2, 2, 2});
      collider = &box;
    }
    collider->set_isTrigger(true);
    o->Add<ContactLog>();
    Entity& sensor = Add(std::move(o));
    Steps(10);
    EXPECT_TRUE(sensor.Get<ContactLog>()->events.empty()) << c.what;
    EXPECT_TRUE(ground.Get<ContactLog>()->events.empty()) << c.what;
    sensor.transform().localPosition = c.inside;
    Steps(2);
    EXPECT_EQ(sensor.Get<ContactLog>()->events, (std::vector<std::string>{"TriggerEnter Ground"}))
        << c.what;
    engine::Destroy(&sensor);
    Steps(1);
    ground.Get<ContactLog>()->events.clear();
  }
}

// A vehicle: a root with the body's box and two wheel spheres on child objects.
Entity& Vehicle(PhysicsScene& f, engine::Scene& scene, const glm::vec3& at) {
  (void)f;
  auto root = engine::Entity::Create("Vehicle");
  root->transform().localPosition = at;
  root->Add<Rigidbody>().set_mass(100);
  root->Add<engine::BoxCollider>().set_size({1, 0.4f, 2});
  root->Add<ContactLog>();
  for (float z : {-0.8f, 0.8f}) {
    auto& wheel = root->AddChild(z < 0 ? "RearWheel" : "FrontWheel");
    wheel.transform().localPosition = {0, -0.3f, z};
    wheel.Add<engine::SphereCollider>().set_radius(0.3f);
    wheel.Add<ContactLog>();
  }
  return scene.AddRoot(std::move(root));
}

TEST_F(ContactsTest, AChildCollidersContactReachesTheRootOfItsBodyOnce) {
  Ground();
  Entity& car = Vehicle(*this, *scene, {0, 1, 0});
  Steps(100);
  auto* rootLog = car.Get<ContactLog>();
  auto* rear = car.transform().Find("RearWheel")->entity().Get<ContactLog>();
  auto* front = car.transform().Find("FrontWheel")->entity().Get<ContactLog>();
  EXPECT_EQ(rear->events, (std::vector<std::string>{"CollisionEnter Ground"}));
  EXPECT_EQ(front->events, (std::vector<std::string>{"CollisionEnter Ground"}));
  // Both wheels touch the same ground: the root hears it once, and stays in touch.
  EXPECT_EQ(rootLog->events, (std::vector<std::string>{"CollisionEnter Ground"}));
  ASSERT_EQ(rootLog->collisions.size(), 1u);
  const engine::Collision& hit = rootLog->collisions[0];
  EXPECT_GT(hit.normal.y, 0.99f);  // from the ground toward the vehicle
  EXPECT_LT(hit.point.y, 0.05f);
  EXPECT_GT(hit.relativeVelocity.y, 1.0f);  // the ground came up at it
  EXPECT_GT(glm::length(hit.impulse), 0.0f);
  EXPECT_NE(hit.thisCollider, nullptr);
  EXPECT_GT(rootLog->stays, 50);
}

TEST_F(ContactsTest, ABodyOfSeveralCollidersPassesATriggerOnce) {
  Entity& gate = Gate();
  auto root = Object("Rider", {-5, 2, 0});
  auto& rb = root->Add<Rigidbody>();
  rb.set_useGravity(false);
  rb.set_velocity({5, 0, 0});
  root->Add<engine::BoxCollider>().set_size({0.6f, 0.6f, 0.6f});
  root->Add<ContactLog>();
  for (float x : {-0.5f, 0.5f}) {
    auto& part = root->AddChild("Part");
    part.transform().localPosition = {x, 0, 0};
    part.Add<engine::SphereCollider>().set_radius(0.3f);
  }
  Entity& rider = Add(std::move(root));
  Steps(100);
  EXPECT_EQ(rider.Get<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  // The gate hears the body once too, named by the collider that came in first.
  EXPECT_EQ(gate.Get<ContactLog>()->Count("TriggerEnter"), 1);
  EXPECT_EQ(gate.Get<ContactLog>()->Count("TriggerExit"), 1);
}

// Destroys (or switches off) its own object when it first hits something.
class SelfDestruct : public engine::Component {
 public:
  bool deactivate = false;
  int heard = 0;
  void OnContactBegin(const engine::Collision&) override {
    ++heard;
    if (deactivate)
      entity().SetActive(false);
    else
      engine::Destroy(&entity());
  }
};

class DestroyInCallbackTest : public ContactsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallbackTest, TheSurvivorHearsItsExitAndNothingBreaks) {
  Entity& ground = Ground();
  ground.Add<ContactLog>();
  std::vector<engine::Handle<Entity>> boxes;
  for (int i = 0; i < 3; ++i) {
    Entity& box = Box("Box" + std::to_string(i), {i * 2.0f, 1.0f + i * 0.01f, 0}, {1, 1, 1}, 1);
    box.Add<SelfDestruct>().deactivate = GetParam();
    boxes.emplace_back(&box);
  }
  Steps(100);
  auto* log = ground.Get<ContactLog>();
  EXPECT_EQ(log->Count("CollisionEnter"), 3);
  EXPECT_EQ(log->Count("CollisionExit"), 3);
  for (auto& h : boxes) {
    if (GetParam()) {
      ASSERT_TRUE(h);
      EXPECT_EQ(h->Get<SelfDestruct>()->heard, 1);
    } else {
      EXPECT_FALSE(h);
    }
  }
  EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0.5f, 0}, 5).size() == 1);  // the ground
}

INSTANTIATE_TEST_SUITE_P(DestroyOrDeactivate, DestroyInCallbackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Deactivate" : "Destroy"; });

TEST_F(ContactsTest, ASurvivorHearsTheExitOfAColliderDestroyedWhileTouching) {
  Entity& gate = Gate();
  Entity& ball = Flyer("Ball", {-1.5f, 2, 0});
  Steps(5);
  ASSERT_EQ(gate.Get<ContactLog>()->events, (std::vector<std::string>{"TriggerEnter Ball"}));
  engine::Destroy(&ball);
  Steps(1);
  EXPECT_EQ(gate.Get<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  Steps(5);
  EXPECT_EQ(gate.Get<ContactLog>()->events.size(), 2u);
}

TEST_F(ContactsTest, IgnoredLayersNeitherCollideNorTouch) {
  Entity& ground = Ground();
  ground.layer = 3;
  engine::Physics::IgnoreLayerCollision(3, 5);
  Entity& ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, 1);
  ghost.layer = 5;
  Entity& crate = Box("Crate", {3, 2, 0}, {1, 1, 1}, 1);
  Steps(60);
  EXPECT_LT(ghost.transform().position().y, -2);  // fell through
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(5, 3));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 3));
}

}  // namespace
}  // namespace physics_test
