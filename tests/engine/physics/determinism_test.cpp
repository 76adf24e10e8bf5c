// The same world with the same inputs steps to the same bits on this machine.
#include <cstring>

#include "physics_fixture.h"

namespace physics_test {
namespace {

struct Snapshot {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
};

// A heap of boxes and balls tumbling onto the ground and into each other.
Snapshot RunHeap() {
  PhysicsScene f;
  f.Ground();
  std::vector<engine::Entity*> bodies;
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 at(float(i % 5) * 0.7f, 1 + float(i / 5) * 0.9f, float(i % 3) * 0.4f);
    bodies.push_back(i % 2 ? &f.Box("Box", at, {0.6f, 0.6f, 0.6f}, 1 + i % 4)
                           : &f.Sphere("Ball", at, 0.35f, 2));
    bodies.back()->Get<engine::Rigidbody>()->set_angularVelocity({0, float(i), 1});
  }
  f.Steps(150);
  Snapshot s;
  for (auto* b : bodies) {
    s.positions.push_back(b->transform().position());
    s.rotations.push_back(b->transform().rotation());
  }
  return s;
}

TEST(PhysicsDeterminismTest, TwoRunsOfTheSameWorldEndBitForBitAlike) {
  const Snapshot a = RunHeap();
  const Snapshot b = RunHeap();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  EXPECT_EQ(
      std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(glm::vec3)),
      0);
  EXPECT_EQ(
      std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(glm::quat)),
      0);
  // And something happened: the heap is lower than it started.
  float top = 0;
  for (const glm::vec3& p : a.positions) top = std::max(top, p.y);
  EXPECT_LT(top, 5);
}

}  // namespace
}  // namespace physics_test
