// Contacts as components hear them: enter, stay and exit, once per pair of things,
// at the collider's object and at its body's root, and safe to act on.
#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::GameObject;
using engine::Rigidbody;

class ContactsTest : public PhysicsFixture {
 protected:
  // A static trigger box 2 m wide whose bottom is `gap` above the ground.
  GameObject& Gate(float gap = 1) {
    auto o = Object("Gate", {0, gap + 1, 0});
    auto& box = o->AddComponent<engine::BoxCollider>();
    box.set_size({2, 2, 2});
    box.set_isTrigger(true);
    o->AddComponent<ContactLog>();
    return Add(std::move(o));
  }

  // A ball with no gravity rolling through the air along +X at 5 m/s.
  GameObject& Flyer(const std::string& name, const glm::vec3& at) {
    GameObject& ball = Sphere(name, at, 0.5f, 1);
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->set_useGravity(false);
    rb->set_velocity({5, 0, 0});
    ball.AddComponent<ContactLog>();
    return ball;
  }
};

TEST_F(ContactsTest, ASpherePassingThroughATriggerEntersOnceAndExitsOnce) {
  GameObject& gate = Gate();
  GameObject& ball = Flyer("Ball", {-5, 2, 0});
  Steps(100);  // 10 m in 2 s: well past the far side
  ASSERT_GT(ball.transform().position().x, 4);
  auto* gateLog = gate.GetComponent<ContactLog>();
  auto* ballLog = ball.GetComponent<ContactLog>();
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  // Inside for (2 + 1) m at 5 m/s: about 30 steps of stay, give or take the edges.
  EXPECT_NEAR(gateLog->stays, 29, 2);
  // The trigger never pushed it.
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, 5, 1e-4f);
}

TEST_F(ContactsTest, ATriggerNearTheGroundButNotInItIsNotInIt) {
  GameObject& ground = Ground();  // top face y = 0, edges at x, z = +-50
  ground.AddComponent<ContactLog>();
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
    o->AddComponent<Rigidbody>().set_isKinematic(true);
    engine::Collider* collider = nullptr;
    if (c.sphere) {
      auto& ball = o->AddComponent<engine::SphereCollider>();
      ball.set_radius(1);
      collider = &ball;
    } else {
      auto& box = o->AddComponent<engine::BoxCollider>();
      box.set_size({2, 2, 2});
      collider = &box;
    }
    collider->set_isTrigger(true);
    o->AddComponent<ContactLog>();
    GameObject& sensor = Add(std::move(o));
    Steps(10);
    EXPECT_TRUE(sensor.GetComponent<ContactLog>()->events.empty()) << c.what;
    EXPECT_TRUE(ground.GetComponent<ContactLog>()->events.empty()) << c.what;
    sensor.transform().localPosition = c.inside;
    Steps(2);
    EXPECT_EQ(sensor.GetComponent<ContactLog>()->events,
              (std::vector<std::string>{"TriggerEnter Ground"}))
        << c.what;
    engine::Destroy(&sensor);
    Steps(1);
    ground.GetComponent<ContactLog>()->events.clear();
  }
}

// A vehicle: a root with the body's box and two wheel spheres on child objects.
GameObject& Vehicle(PhysicsScene& f, engine::Scene& scene, const glm::vec3& at) {
  (void)f;
  auto root = engine::GameObject::Create("Vehicle");
  root->transform().localPosition = at;
  root->AddComponent<Rigidbody>().set_mass(100);
  root->AddComponent<engine::BoxCollider>().set_size({1, 0.4f, 2});
  root->AddComponent<ContactLog>();
  for (float z : {-0.8f, 0.8f}) {
    auto& wheel = root->AddChild(z < 0 ? "RearWheel" : "FrontWheel");
    wheel.transform().localPosition = {0, -0.3f, z};
    wheel.AddComponent<engine::SphereCollider>().set_radius(0.3f);
    wheel.AddComponent<ContactLog>();
  }
  return scene.AddRoot(std::move(root));
}

TEST_F(ContactsTest, AChildCollidersContactReachesTheRootOfItsBodyOnce) {
  Ground();
  GameObject& car = Vehicle(*this, *scene, {0, 1, 0});
  Steps(100);
  auto* rootLog = car.GetComponent<ContactLog>();
  auto* rear = car.transform().Find("RearWheel")->gameObject().GetComponent<ContactLog>();
  auto* front = car.transform().Find("FrontWheel")->gameObject().GetComponent<ContactLog>();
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
  GameObject& gate = Gate();
  auto root = Object("Rider", {-5, 2, 0});
  auto& rb = root->AddComponent<Rigidbody>();
  rb.set_useGravity(false);
  rb.set_velocity({5, 0, 0});
  root->AddComponent<engine::BoxCollider>().set_size({0.6f, 0.6f, 0.6f});
  root->AddComponent<ContactLog>();
  for (float x : {-0.5f, 0.5f}) {
    auto& part = root->AddChild("Part");
    part.transform().localPosition = {x, 0, 0};
    part.AddComponent<engine::SphereCollider>().set_radius(0.3f);
  }
  GameObject& rider = Add(std::move(root));
  Steps(100);
  EXPECT_EQ(rider.GetComponent<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  // The gate hears the body once too, named by the collider that came in first.
  EXPECT_EQ(gate.GetComponent<ContactLog>()->Count("TriggerEnter"), 1);
  EXPECT_EQ(gate.GetComponent<ContactLog>()->Count("TriggerExit"), 1);
}

// Destroys (or switches off) its own object when it first hits something.
class SelfDestruct : public engine::Component {
 public:
  bool deactivate = false;
  int heard = 0;
  void OnCollisionEnter(const engine::Collision&) override {
    ++heard;
    if (deactivate)
      gameObject().SetActive(false);
    else
      engine::Destroy(&gameObject());
  }
};

class DestroyInCallbackTest : public ContactsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallbackTest, TheSurvivorHearsItsExitAndNothingBreaks) {
  GameObject& ground = Ground();
  ground.AddComponent<ContactLog>();
  std::vector<engine::Handle<GameObject>> boxes;
  for (int i = 0; i < 3; ++i) {
    GameObject& box = Box("Box" + std::to_string(i), {i * 2.0f, 1.0f + i * 0.01f, 0}, {1, 1, 1}, 1);
    box.AddComponent<SelfDestruct>().deactivate = GetParam();
    boxes.emplace_back(&box);
  }
  Steps(100);
  auto* log = ground.GetComponent<ContactLog>();
  EXPECT_EQ(log->Count("CollisionEnter"), 3);
  EXPECT_EQ(log->Count("CollisionExit"), 3);
  for (auto& h : boxes) {
    if (GetParam()) {
      ASSERT_TRUE(h);
      EXPECT_EQ(h->GetComponent<SelfDestruct>()->heard, 1);
    } else {
      EXPECT_FALSE(h);
    }
  }
  EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0.5f, 0}, 5).size() == 1);  // the ground
}

INSTANTIATE_TEST_SUITE_P(DestroyOrDeactivate, DestroyInCallbackTest, ::testing::Bool());

TEST_F(ContactsTest, ASurvivorHearsTheExitOfAColliderDestroyedWhileTouching) {
  GameObject& gate = Gate();
  GameObject& ball = Flyer("Ball", {-1.5f, 2, 0});
  Steps(5);
  ASSERT_EQ(gate.GetComponent<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter Ball"}));
  engine::Destroy(&ball);
  Steps(1);
  EXPECT_EQ(gate.GetComponent<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  Steps(5);
  EXPECT_EQ(gate.GetComponent<ContactLog>()->events.size(), 2u);
}

TEST_F(ContactsTest, IgnoredLayersNeitherCollideNorTouch) {
  GameObject& ground = Ground();
  ground.layer = 3;
  engine::Physics::IgnoreLayerCollision(3, 5);
  GameObject& ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, 1);
  ghost.layer = 5;
  GameObject& crate = Box("Crate", {3, 2, 0}, {1, 1, 1}, 1);
  Steps(60);
  EXPECT_LT(ghost.transform().position().y, -2);  // fell through
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(5, 3));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 3));
}

}  // namespace
}  // namespace physics_test
