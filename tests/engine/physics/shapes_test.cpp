// Each kind of collider rests on the ground at the height its size and axis say.
#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;

// Lets bodies fall onto the ground slab and compares where they settle or how high they rebound
// with what their size, axis, scale, offset or material implies. The other tests use ray casts to
// check that a static wall leaves and rejoins the world, or moves, along with its collider and
// object. Falling bodies are set 5 m apart along X so that they do not disturb each other.
class ShapesTest : public PhysicsFixture {};

TEST_F(ShapesTest, EachShapeRestsAtTheHeightOfItsSize) {
  struct Case {
    const char* what;
    // Adds the collider, and any scale, before the object joins the scene; the loop has already
    // given it a Rigidbody.
    std::function<void(Entity&)> add;
    float restingHeight;  // of the object's origin
  };
  const Case cases[] = {
      {"box",
       [](Entity& o) {
         o.Add<engine::BoxCollider>().set_size({1, 0.4f, 1});
       },
       0.2f},
      {"sphere", [](Entity& o) { o.Add<engine::SphereCollider>().set_radius(0.3f); }, 0.3f},
      {"standing capsule",
       [](Entity& o) {
         auto& c = o.Add<engine::CapsuleCollider>();
         c.set_radius(0.3f);
         // The height includes the round caps, so the standing capsule rests at 1.6 / 2 = 0.8.
         c.set_height(1.6f);
       },
       0.8f},
      {"capsule lying along X",
       [](Entity& o) {
         auto& c = o.Add<engine::CapsuleCollider>();
         c.set_radius(0.3f);
         c.set_height(1.6f);
         // Direction 0 lays the capsule along X, so only its radius counts for the height.
         c.set_direction(0);
       },
       0.3f},
      {"convex hull of a box mesh",
       [](Entity& o) {
         auto& m = o.Add<engine::MeshCollider>();
         m.set_mesh(engine::Mesh::Box({1, 0.6f, 1}));
         m.set_convex(true);
       },
       0.3f},
      {"box scaled by its object",
       [](Entity& o) {
         // The scale doubles the box to 0.8 high, so half of it is 0.4.
         o.transform().localScale = {2, 2, 2};
         o.Add<engine::BoxCollider>().set_size({1, 0.4f, 1});
       },
       0.4f},
      {"box with its centre offset",
       [](Entity& o) {
         auto& b = o.Add<engine::BoxCollider>();
         b.set_size({1, 0.4f, 1});
         // The bottom of the box is 0.5 - 0.2 = 0.3 above the origin, so at rest the origin is 0.3
         // below the ground.
         b.set_center({0, 0.5f, 0});
       },
       -0.3f},
  };
  Ground();
  float x = -30;
  for (const Case& c : cases) {
    auto o = Object(c.what, {x, 2, 0});
    x += 5;
    o->Add<engine::Rigidbody>();
    c.add(*o);
    Add(std::move(o));
  }
  Steps(150);
  for (const Case& c : cases) {
    Entity* o = nullptr;
    // Objects are looked up by name, so each case needs its own text in what.
    for (auto& root : scene->roots())
      if (root->name == c.what) o = root.get();
    ASSERT_NE(o, nullptr);
    // Hull and capsule margins make Bullet's shapes a touch rounder than drawn.
    EXPECT_NEAR(o->transform().position().y, c.restingHeight, 0.03f) << c.what;
  }
}

TEST_F(ShapesTest, BouncinessDecidesHowHighABallComesBack) {
  Ground();
  struct Case {
    float bounciness;
    // Without bounce the centre stays near the radius, 0.5. With 0.8 the ideal top is 2.56 + 0.5 =
    // 3.06, inside 2.6 to 3.3.
    float lowest, highest;  // of the centre at the top of the rebound, metres
  };
  float x = -10;
  std::vector<std::pair<Case, Entity*>> balls;
  for (const Case& c : {Case{0, 0, 0.52f}, Case{0.8f, 2.6f, 3.3f}}) {
    Entity& ball = Sphere("Ball", {x, 4.5f, 0}, 0.5f, 1);
    x += 5;
    engine::PhysicsMaterial rubber;
    rubber.bounciness = c.bounciness;
    rubber.friction = 1;
    ball.Get<engine::Collider>()->set_material(rubber);
    balls.push_back({c, &ball});
  }
  // Fallen 4 m, it lands after 0.9 s; with 0.8 it climbs back 0.8^2 * 4 m = 2.56 m
  // by 1.6 s.
  Steps(50);
  // Tracking starts after the first second, once the balls have landed; earlier, the 4.5 m drop
  // height would count as the highest point. The next second covers the top of the rebound.
  std::vector<float> highest(balls.size(), 0);
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    for (std::size_t b = 0; b < balls.size(); ++b)
      highest[b] = std::max(highest[b], balls[b].second->transform().position().y);
  }
  for (std::size_t b = 0; b < balls.size(); ++b) {
    EXPECT_GE(highest[b], balls[b].first.lowest) << balls[b].first.bounciness;
    EXPECT_LE(highest[b], balls[b].first.highest) << balls[b].first.bounciness;
  }
}

TEST_F(ShapesTest, ADisabledColliderIsOutOfTheWorldUntilEnabledAgain) {
  Entity& wall = Box("Wall", {3, 0, 0}, {0.2f, 4, 4});
  auto* collider = wall.Get<engine::Collider>();
  EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr));
  // The ray cast follows with no step between, so the switch must take effect at once.
  collider->set_enabled(false);
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr));
  collider->set_enabled(true);
  EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr));
  // The collider itself is still enabled here; deactivating its object is enough to remove it.
  wall.SetActive(false);
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr));
}

TEST_F(ShapesTest, AStaticColliderMovedByCodeIsFoundWhereItNowIs) {
  Entity& wall = Box("Wall", {3, 0, 0}, {0.2f, 4, 4});
  wall.transform().localPosition = {-3, 0, 0};
  // The position is written straight to the transform, and this step carries it to the server
  // before the cast.
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {-1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
  // Nothing may remain at the old place on the +X side.
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr));
}

}  // namespace
}  // namespace physics_test
