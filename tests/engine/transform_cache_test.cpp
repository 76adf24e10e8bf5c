// World poses are cached and computed again only after something above moved: these
// cases move, turn, scale and reparent, and compare with the pose worked out by hand.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object.h"
#include "engine/transform.h"

namespace {

using engine::Entity;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformCache, AChildFollowsEveryKindOfChangeAboveIt) {
  auto root = Entity::Create("Root");
  Entity& mid = root->AddChild("Mid");
  Entity& leaf = mid.AddChild("Leaf");
  leaf.transform().localPosition = {0, 0, 1};
  ExpectNear(leaf.transform().position(), {0, 0, 1});  // cached from here on

  root->transform().localPosition = {10, 0, 0};
  ExpectNear(leaf.transform().position(), {10, 0, 1});
  mid.transform().localRotation = engine::EulerToQuat({0, 90, 0});  // +Z turns to +X
  ExpectNear(leaf.transform().position(), {11, 0, 0});
  ExpectNear(leaf.transform().forward(), {1, 0, 0});
  root->transform().localScale = glm::vec3(2);
  ExpectNear(leaf.transform().position(), {12, 0, 0});
  root->transform().localPosition += glm::vec3(0, 5, 0);
  ExpectNear(leaf.transform().position(), {12, 5, 0});
  mid.transform().Translate({0, 0, 1});  // one world unit along its own forward
  ExpectNear(leaf.transform().position(), {13, 5, 0});
  // One coordinate at a time, as game code moves things.
  root->transform().localPosition.x += 1;
  ExpectNear(leaf.transform().position(), {14, 5, 0});
  mid.transform().localScale.z = 0.5f;
  ExpectNear(leaf.transform().position(), {13, 5, 0});
}

TEST(TransformCache, ReparentingKeepsOrMovesTheWorldPoseAsAsked) {
  auto a = Entity::Create("A");
  Entity& holder = a->AddChild("Holder");
  holder.transform().localPosition = {5, 0, 0};
  Entity& other = a->AddChild("Other");
  other.transform().localPosition = {0, 3, 0};
  Entity& thing = holder.AddChild("Thing");
  thing.transform().localPosition = {1, 0, 0};
  ExpectNear(thing.transform().position(), {6, 0, 0});

  thing.transform().SetParent(&other.transform(), true);
  ExpectNear(thing.transform().position(), {6, 0, 0});
  ExpectNear(thing.transform().localPosition, {6, -3, 0});
  thing.transform().SetParent(&holder.transform(), false);
  ExpectNear(thing.transform().position(), {11, -3, 0});
  holder.transform().localPosition = {0, 0, 0};
  ExpectNear(thing.transform().position(), {6, -3, 0});
}

TEST(TransformCache, ACopiedLocalValueIsPlainAndMovesNothing) {
  auto o = Entity::Create("O");
  Entity& child = o->AddChild("Child");
  child.transform().localPosition = {1, 2, 3};
  ExpectNear(child.transform().position(), {1, 2, 3});
  auto copy = child.transform().localPosition;
  copy = glm::vec3(9);
  ExpectNear(child.transform().position(), {1, 2, 3});
  const glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  EXPECT_EQ(child.transform().localToWorldMatrix(), expected);
}

}  // namespace
