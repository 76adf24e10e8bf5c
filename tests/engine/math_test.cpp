/*
 * Checks the math helpers at their limits, the random ranges and their repeatability from a seed,
 * and the conversion between Euler angles in degrees and quaternions.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/math_functions.h"
#include "engine/random.h"
#include "engine/transform.h"

namespace {

using namespace engine;

TEST(MathFunctions, HelpersOnTheirEdges) {
  EXPECT_FLOAT_EQ(math::StepToward(0.95f, 1.0f, 0.1f), 1.0f);  // never passes the target
  EXPECT_FLOAT_EQ(math::StepToward(0.5f, 0.0f, 0.1f), 0.4f);
  // The shortest signed turn: 10 - 350 is -340, which wraps to 20, and the reverse gives -20.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_EQ(math::RoundToInt(12.5f), 12);  // halves go to the even neighbour
  EXPECT_EQ(math::RoundToInt(13.5f), 14);
  EXPECT_EQ(math::RoundToInt(44.6f), 45);
  // The factor is clamped to 1; unclamped, 2 would give 20.
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::Clamp01(-3), 0);
  float v = 0, x = 0;
  // v carries the speed from call to call. 600 steps of 1/60 s make 10 s, far longer than the 0.3
  // s smoothing time.
  for (int i = 0; i < 600; ++i) x = math::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
  EXPECT_NEAR(x, 10, 1e-3);
}

TEST(Random, RangesAndSeeds) {
  Random::InitState(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = Random::Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);  // the maximum is excluded
    sawMin |= n == 0;
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    // Unlike the integer range, the float one may return its maximum.
    ASSERT_LE(f, 2.0f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range gives its minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  // The first draw after seeding is kept, to compare with the first draw after the same seed.
  const int a = Random::Range(0, 1000000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Transform, EulerRoundTripAndForwardConvention) {
  const glm::vec3 angles{30, 120, 10};
  const glm::vec3 back = QuatToEuler(EulerToQuat(angles));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 120, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
  // A yaw of 90 degrees turns +Z (forward) to +X (right).
  const glm::vec3 f = EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

}  // namespace
