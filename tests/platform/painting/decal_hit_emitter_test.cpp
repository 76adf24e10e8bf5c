/*
 * Follows a ray from the cast to the painted pixel: RaycastMesh turns a world-space ray into a hit
 * with distance, point, normal and texture coordinate, and DecalHitEmitter keeps the hit of its
 * latest Cast for Emit to stamp at. The fixture places small meshes whose texture coordinates can
 * be worked out by hand. Order matters for the emitter: a target has to be set and a Cast has to
 * hit it before Emit paints.
 */
#include "platform/painting/decal_hit_emitter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/material.h"
#include "platform/painting/paintable.h"

namespace {

using platform::painting::DecalHitEmitter;
using platform::painting::RaycastMesh;

// A 2 x 2 square in its XY plane facing -Z, texture coordinates 0..1 across it.
std::shared_ptr<engine::Mesh> Square(bool withUV = true) {
  auto m = std::make_shared<engine::Mesh>();
  m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  // Each coordinate is ((x + 1) / 2, (y + 1) / 2) of its vertex; the expected values in the tests
  // rest on this.
  if (withUV) m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

class DecalHitEmitterTest : public ::testing::Test {
 protected:
  engine::MeshRenderer& Body(std::shared_ptr<engine::Mesh> mesh, glm::vec3 at, float yaw = 0,
                             glm::vec3 scale = glm::vec3(1)) {
    auto& o = root->AddChild("Body");
    o.transform().localPosition = at;
    o.transform().set_localEulerAngles({0, yaw, 0});
    o.transform().localScale = scale;
    auto& r = o.Add<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    return r;
  }

  // Declared before root, so it is constructed first and destroyed after the entities.
  engine::Engine engine;
  std::unique_ptr<engine::Entity> root = engine::Entity::Create("Root");
};

TEST_F(DecalHitEmitterTest, TheHitCarriesTheWorldPointTheTexturePointAndTheFacingNormal) {
  struct Case {
    float yaw;  // turned half round, the ray meets the square's back, mirrored
    glm::vec2 uv;
  };
  for (const Case& c : {Case{0, {0.75f, 0.75f}}, Case{180, {0.25f, 0.75f}}}) {
    auto& body = Body(Square(), {0, 0, 10}, c.yaw, {2, 1, 1});  // stretched: 4 wide
    // The direction has length 3, yet the distance must be 10 world units. Unturned, world x 1 is
    // local x 0.5 because of the double width, so u is (0.5 + 1) / 2 = 0.75; turned by 180 degrees
    // it is local -0.5 and u is 0.25.
    auto hit = RaycastMesh(body, {1, 0.5f, 0}, {0, 0, 3}, 100);
    ASSERT_TRUE(hit) << c.yaw;
    EXPECT_NEAR(hit->distance, 10, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(1, 0.5f, 10)), 0, 1e-4f);
    EXPECT_TRUE(hit->hasUV);
    EXPECT_NEAR(hit->uv.x, c.uv.x, 1e-4f) << c.yaw;
    EXPECT_NEAR(hit->uv.y, c.uv.y, 1e-4f) << c.yaw;
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, -1)), 0, 1e-4f) << c.yaw;
  }
}

TEST_F(DecalHitEmitterTest, TheNearestFaceIsHitAndEverythingOutOfReachMisses) {
  auto& box = Body(engine::Mesh::Box({1, 1, 1}), {0, 0, 5});
  auto hit = RaycastMesh(box, {0.1f, 0.2f, 0}, {0, 0, 1}, 2000);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);

  EXPECT_FALSE(RaycastMesh(box, {0, 0, 0}, {0, 0, 1}, 4));      // too far
  EXPECT_FALSE(RaycastMesh(box, {0, 0, 0}, {0, 0, -1}, 2000));  // behind
  EXPECT_FALSE(RaycastMesh(box, {2, 0, 0}, {0, 0, 1}, 2000));   // beside
  EXPECT_FALSE(RaycastMesh(box, {0, 0, 0}, {0, 0, 0}, 2000));   // no direction
  // Comes after the other box casts, since hiding the box makes them all miss.
  box.entity().SetActive(false);
  EXPECT_FALSE(RaycastMesh(box, {0, 0, 0}, {0, 0, 1}, 2000));  // not shown
  auto& plain = Body(Square(false), {0, 0, 3});
  auto bare = RaycastMesh(plain, {0, 0, 0}, {0, 0, 1}, 2000);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->hasUV);
}

TEST_F(DecalHitEmitterTest, TheEmitterStampsWhereItsLastCastHitTheTarget) {
  auto& body = Body(Square(), {0, 0, 10});
  auto material = std::make_shared<engine::Material>("Paint", "Standard");
  auto& paint = body.entity().Add<platform::painting::Paintable>();
  paint.Activate(*material);
  auto& eye = root->AddChild("Eye");
  eye.transform().localPosition = {0.5f, 0.5f, 0};  // looks at uv (0.75, 0.75)
  auto& emitter = root->Add<DecalHitEmitter>();
  platform::painting::DecalBrush brush;
  brush.size = 8;

  EXPECT_FALSE(emitter.Emit(brush));  // nothing cast yet
  emitter.target = &body;
  ASSERT_TRUE(emitter.Cast(eye.transform()));
  ASSERT_TRUE(emitter.Emit(brush));
  auto& canvas = paint.canvas();
  const int x = static_cast<int>(0.75f * canvas.width()),
            y = static_cast<int>(0.75f * canvas.height());
  EXPECT_EQ(canvas.texture()->GetPixel(x, y).a, 1);
  EXPECT_EQ(canvas.texture()->GetPixel(canvas.width() / 4, canvas.height() / 4).a, 0);

  // Another target, or a cast that misses, leaves no place to paint.
  auto& other = Body(Square(), {0, 0, 20});
  // This square has no Paintable and was never cast at.
  emitter.target = &other;
  EXPECT_FALSE(emitter.Emit(brush));
  // The painted target is put back, so the refusal after the turn can only come from the missed
  // cast, which must also clear the earlier hit.
  emitter.target = &body;
  eye.transform().set_localEulerAngles({0, 180, 0});
  EXPECT_FALSE(emitter.Cast(eye.transform()));
  EXPECT_FALSE(emitter.lastHit());
  EXPECT_FALSE(emitter.Emit(brush));
}

}  // namespace
