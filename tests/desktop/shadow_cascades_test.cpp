// Where the sun's shadow maps lie: every point the camera sees within the shadows'
// distance falls inside its cascade's map, the maps' texels keep still in the world while
// the camera moves and turns (no shimmer), and a caster up the sun's rays still counts.
#include "desktop/render/shadow_cascades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <random>

namespace {

using desktop::CascadeSplits;
using desktop::Covers;
using desktop::FitSunShadow;
using desktop::LightBox;
using desktop::ShadowCascade;
using desktop::ShadowReach;
using desktop::ShadowView;
using desktop::SunShadowFit;
using desktop::ToLight;

// The city's day sun: 50 degrees up, from behind the camera on the right.
const glm::vec3 kSun = glm::normalize(glm::vec3(-0.32f, -0.77f, 0.56f));

ShadowView Chase(glm::vec3 position, glm::vec3 forward) {
  ShadowView v;
  v.position = position;
  v.forward = glm::normalize(forward);
  v.tanHalfFovY = std::tan(glm::radians(30.0f));
  v.aspect = 16.0f / 9.0f;
  v.nearClip = 0.3f;
  return v;
}

// The map coordinates of a world point in a cascade: x, y and depth, each 0..1 inside.
glm::vec3 MapOf(const SunShadowFit& fit, const ShadowCascade& c, const glm::vec3& world) {
  return fit.toLight * world * c.scale + c.offset;
}

// A point of the view at view depth `depth`, `sx`, `sy` across the screen (-1..1).
glm::vec3 InView(const ShadowView& v, float depth, float sx, float sy) {
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
  const glm::vec3 up = glm::cross(v.forward, right);
  return v.position + v.forward * depth + right * (sx * depth * v.tanHalfFovY * v.aspect) +
         up * (sy * depth * v.tanHalfFovY);
}

TEST(ShadowCascadesTest, EveryPointInViewFallsInsideItsCascadesMap) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), around(-400, 400);
  for (int count = 1; count <= desktop::kMaxShadowCascades; ++count)
    for (int trial = 0; trial < 40; ++trial) {
      const ShadowView view =
          Chase({around(random), 1.5f + 20 * (unit(random) + 1), around(random)},
                {unit(random), 0.4f * unit(random), unit(random)});
      const glm::vec3 sun =
          glm::normalize(glm::vec3(unit(random), -0.2f - std::abs(unit(random)), unit(random)));
      const float distance = 90;
      const SunShadowFit fit = FitSunShadow(view, sun, count, 2048, distance);
      ASSERT_EQ(fit.count, count);
      float from = view.nearClip;
      for (int i = 0; i < count; ++i) {
        const ShadowCascade& c = fit.cascades[static_cast<std::size_t>(i)];
        ASSERT_GT(c.splitFar, from) << "cascade " << i << " of " << count;
        // The filter's taps reach a texel or so beyond the point; they must stay inside.
        const float margin = 2.0f / 2048;
        for (float t : {0.0f, 0.5f, 1.0f})
          for (float sx : {-1.0f, 0.0f, 1.0f})
            for (float sy : {-1.0f, 0.0f, 1.0f}) {
              const glm::vec3 p = InView(view, from + (c.splitFar - from) * t, sx, sy);
              const glm::vec3 m = MapOf(fit, c, p);
              // Casters are left out by the part of the square the slice reaches.
              const glm::vec3 l = fit.toLight * p;
              EXPECT_TRUE(l.x > c.reachMin.x && l.x < c.reachMax.x && l.y > c.reachMin.y &&
                          l.y < c.reachMax.y)
                  << i << " of " << count << " trial " << trial;
              EXPECT_GT(m.x, margin) << i << " of " << count << " trial " << trial;
              EXPECT_LT(m.x, 1 - margin) << i << " of " << count << " trial " << trial;
              EXPECT_GT(m.y, margin) << i << " of " << count << " trial " << trial;
              EXPECT_LT(m.y, 1 - margin) << i << " of " << count << " trial " << trial;
              EXPECT_GT(m.z, 0) << i << " of " << count << " trial " << trial;
              EXPECT_LT(m.z, 1) << i << " of " << count << " trial " << trial;
              // The casters are drawn with the matrix; the surfaces read with scale and
              // offset: both must put the point on the same texel.
              const glm::vec4 clip = c.viewProj * glm::vec4(p, 1);
              EXPECT_NEAR((clip.x + 1) / 2, m.x, 1e-4f);
              EXPECT_NEAR((clip.y + 1) / 2, m.y, 1e-4f);
              EXPECT_NEAR((clip.z + 1) / 2, m.z, 1e-4f);
            }
        from = c.splitFar;
      }
      EXPECT_FLOAT_EQ(from, distance) << "the last cascade reaches the distance";
    }
}

TEST(ShadowCascadesTest, TheTexelsKeepStillAsTheCameraMovesAndTurns) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> step(-3, 3), angle(-3.1f, 3.1f);
  const int resolution = 1024;
  const glm::vec3 watched(12.3f, 0.2f, 40.7f);  // a point on the road ahead
  const SunShadowFit first = FitSunShadow(Chase({0, 2, 0}, {0, -0.2f, 1}), kSun, 2, resolution, 90);
  glm::vec3 at(0, 2, 0);
  for (int frame = 0; frame < 60; ++frame) {
    at += glm::vec3(step(random), 0.1f * step(random), step(random));
    const float yaw = angle(random);
    const SunShadowFit fit =
        FitSunShadow(Chase(at, {std::sin(yaw), -0.2f, std::cos(yaw)}), kSun, 2, resolution, 90);
    for (int i = 0; i < 2; ++i) {
      const ShadowCascade &c = fit.cascades[static_cast<std::size_t>(i)],
                          &c0 = first.cascades[static_cast<std::size_t>(i)];
      // The same size whichever way the camera looks...
      EXPECT_FLOAT_EQ(c.radius, c0.radius) << "frame " << frame;
      // ...and moved by whole texels: the point lies at the same place within its texel.
      const glm::vec2 texels = glm::vec2(MapOf(fit, c, watched)) * float(resolution);
      const glm::vec2 texels0 = glm::vec2(MapOf(first, c0, watched)) * float(resolution);
      const glm::vec2 moved = texels - texels0;
      EXPECT_NEAR(moved.x, std::round(moved.x), 2e-3f) << "frame " << frame << " cascade " << i;
      EXPECT_NEAR(moved.y, std::round(moved.y), 2e-3f) << "frame " << frame << " cascade " << i;
    }
  }
}

TEST(ShadowCascadesTest, NearCascadesAreFinerAndTheSplitsGrow) {
  for (int count = 2; count <= desktop::kMaxShadowCascades; ++count) {
    const auto splits = CascadeSplits(count, 0.3f, 150);
    for (int i = 1; i < count; ++i) EXPECT_GT(splits[i], splits[i - 1]);
    EXPECT_FLOAT_EQ(splits[static_cast<std::size_t>(count - 1)], 150);
    // The car ahead of a chase camera (a few metres) lies in a cascade far smaller than
    // an even cut would give.
    EXPECT_LT(splits[0], 150.0f / count * 0.5f) << count;
    const SunShadowFit fit = FitSunShadow(Chase({0, 2, 0}, {0, 0, 1}), kSun, count, 2048, 150);
    for (int i = 1; i < count; ++i)
      EXPECT_GT(fit.cascades[i].texel, fit.cascades[i - 1].texel * 1.5f) << i << " of " << count;
  }
}

TEST(ShadowCascadesTest, ARoomSeenFromInsideGetsFinerMapsInSteps) {
  struct Case {
    float farthestVisible, reach;
  };
  const Case cases[] = {
      {500, 60},                                          // the open city: the level's distance
      {60, 60},  {31, 60}, {30, 30}, {29, 30}, {12, 15},  // the garage
      {1, 7.5f},                                          // never finer than an eighth
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ShadowReach(60, c.farthestVisible), c.reach) << c.farthestVisible;
}

TEST(ShadowCascadesTest, CastersUpTheSunsRaysCountButNotThoseBesideOrBeyond) {
  const SunShadowFit fit = FitSunShadow(Chase({0, 2, 0}, {0, 0, 1}), kSun, 1, 1024, 60);
  const ShadowCascade& c = fit.cascades[0];
  // A point in view on the road, and boxes along the ray that reaches it.
  const glm::vec3 road(0, 0, 20);
  auto box = [&](const glm::vec3& centre, float half) {
    return ToLight(fit.toLight, centre - glm::vec3(half), centre + glm::vec3(half));
  };
  struct Case {
    const char* what;
    LightBox caster;
    bool covers;
  };
  const Case cases[] = {
      {"a car on the road", box(road, 1), true},
      {"a tower far up the sun's rays", box(road - kSun * 400.0f, 20), true},
      {"a tower off to the side", box(road + glm::vec3(400, 0, 0), 20), false},
      {"a box under the ground, past the map's far end", box(road + kSun * 400.0f, 5), false},
  };
  for (const Case& k : cases) EXPECT_EQ(Covers(c, k.caster), k.covers) << k.what;
}

TEST(ShadowCascadesTest, CastersOutsideTheViewsReachAreLeftOutThoughTheMapHoldsThem) {
  // The sun straight overhead: a caster shades only what lies under it.
  const glm::vec3 overhead(0, -1, 0);
  const SunShadowFit fit = FitSunShadow(Chase({0, 2, 0}, {0, -0.1f, 1}), overhead, 1, 1024, 60);
  const ShadowCascade& c = fit.cascades[0];
  auto box = [&](const glm::vec3& centre) {
    return ToLight(fit.toLight, centre - glm::vec3(1), centre + glm::vec3(1));
  };
  auto inSquare = [&](const LightBox& b) {
    return b.max.x >= c.centre.x - c.radius && b.min.x <= c.centre.x + c.radius &&
           b.max.y >= c.centre.y - c.radius && b.min.y <= c.centre.y + c.radius;
  };
  // Just behind the camera: within the map's square, but nothing it shades can be seen.
  const LightBox behind = box({0, 1, -8});
  EXPECT_TRUE(inSquare(behind));
  EXPECT_FALSE(Covers(c, behind));
  // Ahead, in view.
  EXPECT_TRUE(Covers(c, box({5, 1, 30})));
}

}  // namespace
