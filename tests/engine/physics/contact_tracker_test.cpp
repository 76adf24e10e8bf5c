// The contact rules on their own, on a server that reports whatever pairs a test
// scripts for each step: who hears what, and how often, as colliders come and go.
#include "engine/physics/physics_server.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::ContactPair;
using engine::Entity;
using Events = std::vector<std::string>;

// Checks who is told of enters, stays and exits with no simulation behind it: the server hands
// back pairs written by the test, and ContactLog components record what reaches them. Step swaps
// in a list and ticks the engine once, so a pair missing from the next list has ended. The fixture
// boots the engine before any test body runs, because the tests build their objects through the
// scene pointer that the registered callback sets.
class ScriptedServer : public engine::PhysicsServer {
 public:
  std::vector<ContactPair> next;  // what the next step reports
  // Returns a copy and leaves next as it is, so another tick without a new list reports the same
  // pairs again.
  std::vector<ContactPair> TakeContacts() override { return next; }
};

class ContactRulesTest : public ::testing::Test {
 protected:
  ContactRulesTest() {
    auto owned = std::make_unique<ScriptedServer>();
    // The raw pointer is taken before the move, which leaves owned empty; the engine keeps the
    // server alive from then on.
    server = owned.get();
    engine.SetPhysicsBackend(std::move(owned));
    engine::Scenes::Register(0, "Rules", [this](engine::Scene& s) { scene = &s; });
    engine.Boot();
  }

  // Fills in only identity and the trigger flag. A test that needs a normal, velocity or impulse
  // sets it on the result. The shape ids are read at the call, so build pairs from colliders
  // already in the scene.
  static ContactPair Touch(Collider& a, Collider& b, bool trigger) {
    ContactPair p;
    p.shapeA = a.shapeId();
    p.shapeB = b.shapeId();
    p.a = &a;
    p.b = &b;
    p.trigger = trigger;
    return p;
  }

  // A step in which exactly these pairs touch.
  void Step(std::vector<ContactPair> touching) {
    server->next = std::move(touching);
    engine.Tick(0.02f);
  }

  engine::Engine engine;
  ScriptedServer* server = nullptr;
  engine::Scene* scene = nullptr;
};

TEST_F(ContactRulesTest, ARootHearsATriggerFromItsFirstColliderInToItsLastOut) {
  auto& gate = scene->CreateRoot("Gate");
  auto& gateBox = gate.Add<engine::BoxCollider>();
  gateBox.set_isTrigger(true);
  auto& gateLog = gate.Add<ContactLog>();
  auto built = Entity::Create("Bike");
  built->Add<engine::Rigidbody>();
  auto& body = built->Add<engine::BoxCollider>();
  auto& front = built->AddChild("Front").Add<engine::SphereCollider>();
  auto& rear = built->AddChild("Rear").Add<engine::SphereCollider>();
  // Adding the root moves the owning pointer, not the entity, so body, front and rear still refer
  // to live colliders.
  Entity& bike = scene->AddRoot(std::move(built));
  auto& bikeLog = bike.Add<ContactLog>();
  auto& frontLog = front.entity().Add<ContactLog>();

  Step({Touch(front, gateBox, true)});
  Step({Touch(front, gateBox, true), Touch(body, gateBox, true)});
  Step({Touch(front, gateBox, true), Touch(body, gateBox, true), Touch(rear, gateBox, true)});
  // The front wheel has left, so its own log gets an exit, but two other colliders of the bike are
  // still inside and the root hears nothing.
  Step({Touch(rear, gateBox, true), Touch(body, gateBox, true)});
  Step({Touch(rear, gateBox, true)});
  EXPECT_EQ(bikeLog.events, (Events{"TriggerEnter Gate"}));
  EXPECT_EQ(gateLog.events, (Events{"TriggerEnter Front"}));  // the body, once
  EXPECT_EQ(frontLog.events, (Events{"TriggerEnter Gate", "TriggerExit Gate"}));
  // Five steps in contact make one enter and four stays: one stay a step, even in the third step
  // with three colliders inside.
  EXPECT_EQ(bikeLog.stays, 4);
  Step({});
  EXPECT_EQ(bikeLog.events, (Events{"TriggerEnter Gate", "TriggerExit Gate"}));
  // The rear wheel was last out, yet the exit names Front, so that enter and exit pair up by name.
  EXPECT_EQ(gateLog.events, (Events{"TriggerEnter Front", "TriggerExit Front"}));
  // Back through the same gate: a second pass.
  Step({Touch(body, gateBox, true)});
  EXPECT_EQ(bikeLog.Count("TriggerEnter"), 2);
  EXPECT_EQ(gateLog.Count("TriggerEnter"), 2);
}

TEST_F(ContactRulesTest, CollisionsSeenFromEachSideFaceEachOther) {
  auto& ground = scene->CreateRoot("Ground");
  auto& groundBox = ground.Add<engine::BoxCollider>();
  auto& groundLog = ground.Add<ContactLog>();
  auto& crate = scene->CreateRoot("Crate");
  crate.Add<engine::Rigidbody>();
  auto& crateBox = crate.Add<engine::BoxCollider>();
  auto& crateLog = crate.Add<ContactLog>();
  ContactPair p = Touch(crateBox, groundBox, false);
  // The normal points from p.b to p.a, so the crate, passed first, sees it unchanged and the
  // ground sees it negated.
  p.normal = {0, 1, 0};            // from the ground toward the crate
  p.relativeVelocity = {0, 3, 0};  // the ground's minus the crate's
  p.impulse = 2;
  Step({p});
  ASSERT_EQ(crateLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  EXPECT_EQ(crateLog.collisions[0].normal, glm::vec3(0, 1, 0));
  // The scalar impulse becomes a vector along the normal: 2 * (0, 1, 0).
  EXPECT_EQ(crateLog.collisions[0].impulse, glm::vec3(0, 2, 0));
  EXPECT_EQ(crateLog.collisions[0].collider, &groundBox);
  EXPECT_EQ(groundLog.collisions[0].normal, glm::vec3(0, -1, 0));
  EXPECT_EQ(groundLog.collisions[0].relativeVelocity, glm::vec3(0, -3, 0));
  EXPECT_EQ(groundLog.collisions[0].thisCollider, &groundBox);
}

TEST_F(ContactRulesTest, SwitchingAColliderOffEndsItsContactsAtOnce) {
  auto& gate = scene->CreateRoot("Gate");
  auto& gateBox = gate.Add<engine::BoxCollider>();
  gateBox.set_isTrigger(true);
  auto& gateLog = gate.Add<ContactLog>();
  auto& ball = scene->CreateRoot("Ball");
  auto& sphere = ball.Add<engine::SphereCollider>();
  auto& ballLog = ball.Add<ContactLog>();
  Step({Touch(sphere, gateBox, true)});
  sphere.set_enabled(false);
  // No step has run since the switch-off, so the exit must come from within set_enabled itself.
  EXPECT_EQ(gateLog.events, (Events{"TriggerEnter Ball", "TriggerExit Ball"}));
  // Its own object hears the exit as well: every enter is closed by an exit.
  EXPECT_EQ(ballLog.events, (Events{"TriggerEnter Gate", "TriggerExit Gate"}));
  // The pair is now missing from the list too, which must not produce a second exit.
  Step({});
  EXPECT_EQ(gateLog.events.size(), 2u);
}

}  // namespace
}  // namespace physics_test
