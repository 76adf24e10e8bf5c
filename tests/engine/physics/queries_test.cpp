// Ray casts, sphere casts and overlaps, filtered by layer and trigger.
#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Entity;
using engine::Physics;
using engine::RaycastHit;

// Places static walls and boxes in a Bullet scene and asks the Physics queries what they meet, by
// layer mask, trigger flag, length and radius. Most tests share the row of walls along +X and
// shoot from the origin, so the expected distances are the x of the near faces. Newly added
// colliders can be queried without a step, as the post and the tagged boxes are.
class QueriesTest : public PhysicsFixture {
 protected:
  // Three walls across the X axis at x = 2, 4, 6 on layers 0, 3 and 8, and a trigger
  // wall at x = 1.
  void Walls() {
    const int layers[] = {0, 3, 8};
    for (int i = 0; i < 3; ++i) {
      // Centres lie at 2 + 2 * i and the walls are 0.2 thick, so the near faces are at x = 1.9,
      // 3.9 and 5.9. Each name carries its layer number.
      Entity& wall = Box("Wall" + std::to_string(layers[i]), {2.0f + 2 * i, 0, 0}, {0.2f, 4, 4});
      wall.layer = layers[i];
    }
    Entity& gate = Box("Gate", {1, 0, 0}, {0.2f, 4, 4});
    gate.Get<engine::Collider>()->set_isTrigger(true);
    Steps(1);  // the layers set after the walls were made reach the server
  }
};

TEST_F(QueriesTest, LayerMasksChooseWhichWallARayStopsAt) {
  Walls();
  struct Case {
    int mask;
    const char* expected;  // null: nothing hit
  };
  // The mask ~1 clears only bit 0, so the ray passes the wall on layer 0 and stops at Wall3. No
  // wall is on layer 5. The trigger in front is never expected, even with all layers.
  const Case cases[] = {
      {engine::kAllLayers, "Wall0"},  {~1, "Wall3"},     {1 << 8, "Wall8"},
      {(1 << 3) | (1 << 8), "Wall3"}, {1 << 5, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, c.mask);
    // Must be an ASSERT: the lines below dereference hit.collider, which needs a real hit.
    ASSERT_EQ(found, c.expected != nullptr) << c.mask;
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.mask;
    // The ray starts at the origin along unit X, so the distance equals the x of the hit point.
    EXPECT_NEAR(hit.distance, hit.point.x, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  }
}

TEST_F(QueriesTest, TriggersAreHitOnlyWhenAskedFor) {
  Walls();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, engine::kAllLayers, true));
  EXPECT_EQ(hit.collider->name(), "Gate");
  // The gate is centred at 1 and 0.2 thick, so its near face is at 0.9.
  EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
}

TEST_F(QueriesTest, ARayStopsAtItsLengthAndMissesWhatIsBehindIt) {
  Walls();
  // The first near face is at 1.9: a length of 1.8 falls short and 1.95 reaches it. The hit
  // pointer may be null when only the answer matters.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr, 1.8f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, nullptr));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr, 1.95f));
}

TEST_F(QueriesTest, RaycastAllListsEveryWallNearestFirst) {
  Walls();
  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Wall0");
  EXPECT_EQ(hits[1].collider->name(), "Wall3");
  EXPECT_EQ(hits[2].collider->name(), "Wall8");
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, ~(1 << 3)).size(), 2u);
}

TEST_F(QueriesTest, ASphereCastMeetsWhatARayWouldSlipPast) {
  // The post covers z from 0.7 to 0.9, beside a ray at z = 0 but within a sphere of radius 1.
  Box("Post", {5, 0, 0.8f}, {0.2f, 4, 0.2f});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.0f, {1, 0, 0}, &hit, 10));
  EXPECT_EQ(hit.collider->name(), "Post");
  // The distance is the centre's travel: the post's corner at x = 4.9, z = 0.7 is met at about 4.9
  // - sqrt(1 - 0.49) = 4.19.
  EXPECT_GT(hit.distance, 4);
  EXPECT_LT(hit.distance, 4.9f);
}

TEST_F(QueriesTest, OverlapSphereFindsTheHumansWithin25Metres) {
  struct Placed {
    const char* name;
    glm::vec3 at;
    const char* tag;
  };
  // Far starts at 29.75, outside the radius. Lamp is inside it, so only the tag keeps it out of
  // the result.
  const Placed placed[] = {{"Near", {20, 0, 0}, "Human"},
                           {"Edge", {0, 0, -24.6f}, "Human"},
                           {"Far", {30, 0, 0}, "Human"},
                           {"Lamp", {5, 0, 5}, "Untagged"}};
  for (const Placed& p : placed) {
    Entity& o = Box(p.name, p.at, {0.5f, 1.8f, 0.5f}, 70);
    o.tag = p.tag;
    o.Get<engine::Rigidbody>()->set_useGravity(false);
  }
  std::vector<std::string> humans;
  for (engine::Collider* c : Physics::OverlapSphere({0, 0, 0}, 25))
    if (c->entity().tag == "Human") humans.push_back(c->name());
  // Sorted so that the check does not depend on the order in which the overlap lists colliders.
  std::sort(humans.begin(), humans.end());
  EXPECT_EQ(humans, (std::vector<std::string>{"Edge", "Near"}));
}

}  // namespace
}  // namespace physics_test
