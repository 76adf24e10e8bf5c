// Which lights reach which surfaces and pixels: a light left out where it reaches would
// darken the picture, so every test here checks that nothing in a lamp's reach is lost,
// and that what is out of reach is really left out (the frame's cost).
#include "desktop/render/frame_lights.h"

#include <gtest/gtest.h>

#include <bit>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

namespace {

using desktop::FrameLights;
using desktop::kMaxLitLights;
using desktop::LampRect;
using desktop::LitLightKind;
using desktop::OutlineOnScreen;
using desktop::ScreenRect;

const glm::ivec2 kViewport{1280, 720};

// Standing 1.5 m above the road at the origin, looking down the road along -Z.
glm::mat4 ViewProj() {
  return glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f) *
         glm::lookAt(glm::vec3(0, 1.5f, 0), glm::vec3(0, 1.5f, -1), glm::vec3(0, 1, 0));
}

// The pixel a point falls on, or false when it is not in front of the near plane.
bool PixelOf(const glm::vec3& p, glm::vec2& px) {
  const glm::vec4 c = ViewProj() * glm::vec4(p, 1.0f);
  if (c.z + c.w < 0) return false;
  px = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(kViewport);
  return true;
}

bool Holds(const ScreenRect& r, const glm::vec2& px) {
  return px.x >= r.x && px.x <= r.x + r.w && px.y >= r.y && px.y <= r.y + r.h;
}

void Corners(const glm::vec3& mn, const glm::vec3& mx, glm::vec3 (&out)[8]) {
  for (int c = 0; c < 8; ++c)
    out[c] = glm::vec3(c & 1 ? mx.x : mn.x, c & 2 ? mx.y : mn.y, c & 4 ? mx.z : mn.z);
}

// A sun, then brake lights (3 m) and a headlight (30 m) about the road ahead.
FrameLights Street() {
  FrameLights f;
  auto add = [&f](LitLightKind kind, glm::vec3 at, float range) {
    f.kinds[static_cast<std::size_t>(f.count)] = kind;
    f.pos[static_cast<std::size_t>(f.count)] = glm::vec4(at, range);
    if (kind == LitLightKind::Directional) f.everywhere |= 1u << f.count;
    ++f.count;
  };
  add(LitLightKind::Directional, {0, 100, 0}, 0);
  add(LitLightKind::Point, {-0.8f, 0.8f, -12}, 3);
  add(LitLightKind::Point, {0.8f, 0.8f, -12}, 3);
  add(LitLightKind::Point, {-4, 0.8f, -40}, 3);
  add(LitLightKind::Point, {20, 0.8f, -60}, 3);
  add(LitLightKind::Point, {0, 0.8f, 1}, 3);  // just behind the camera
  add(LitLightKind::Spot, {10, 0.7f, -30}, 30);
  return f;
}

TEST(FrameLightsTest, ASurfaceGetsTheLightsThatReachItAndNoOthers) {
  const FrameLights f = Street();
  struct Case {
    const char* what;
    glm::vec3 mn, mx;
    std::uint32_t lights;
  };
  const Case cases[] = {
      {"a car between the first brake lights", {-1, 0, -14}, {1, 1.5f, -10}, 0b1000111},
      // 0.6 m below the lamp and 2.9 m or 3.1 m aside: 2.96 m and 3.16 m away.
      {"a kerb just in a brake light's reach", {-1.1f, 0, -41}, {-1.1f, 0.2f, -39}, 0b1001001},
      {"a kerb just out of it", {-0.9f, 0, -41}, {-0.9f, 0.2f, -39}, 0b1000001},
      {"a building far off the road", {60, 0, -200}, {80, 30, -180}, 0b0000001},
      {"the whole road", {-200, 0, -200}, {200, 0, 200}, 0b1111111},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Reaching(c.mn, c.mx), c.lights) << c.what;
}

TEST(FrameLightsTest, WidenedKeepsEveryLightAndSharesCountsPerKind) {
  const FrameLights f = Street();  // 5 points, 1 spot
  for (std::uint32_t mask = 0; mask < (1u << f.count); ++mask) {
    const std::uint32_t w = f.Widened(mask);
    EXPECT_EQ(w & mask, mask) << "dropped a light of " << mask;
    const int points = std::popcount(w & 0b0111110), spots = std::popcount(w & 0b1000000);
    const int asked = std::popcount(mask & 0b0111110);
    EXPECT_TRUE(points == 0 || points == 1 || points == 2 || points == 4 || points == 5) << mask;
    EXPECT_LE(points, asked <= 2 ? asked : asked <= 4 ? 4 : 5) << mask;
    EXPECT_EQ(spots, std::popcount(mask & 0b1000000)) << mask;
    EXPECT_EQ(w & 1u, mask & 1u) << "the sun is not a lamp to share";
  }
}

TEST(FrameLightsTest, AnOutlineHoldsWhatIsInFrontAndDropsWhatIsBehind) {
  struct Case {
    const char* what;
    glm::vec3 mn, mx;
    bool empty;
    float maxShare;  // of the viewport's pixels
  };
  const Case cases[] = {
      {"a car ahead", {-1, 0, -14}, {1, 1.5f, -10}, false, 0.1f},
      // Under a lamp at the camera's feet the road's box reaches behind the eye: only its
      // part ahead (the bottom of the view) is outlined, not the whole view.
      {"the road about the camera", {-3, 0, -6}, {3, 0, 4}, false, 0.6f},
      {"a car behind", {-1, 0, 5}, {1, 1.5f, 9}, true, 0},
      {"a wall through the camera", {-1, -1, -1}, {1, 3, 1}, false, 1.01f},
  };
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (const Case& c : cases) {
    glm::vec3 corners[8];
    Corners(c.mn, c.mx, corners);
    const ScreenRect r = OutlineOnScreen(corners, ViewProj(), kViewport);
    EXPECT_EQ(r.empty(), c.empty) << c.what;
    EXPECT_LE(static_cast<float>(r.w) * r.h, c.maxShare * kViewport.x * kViewport.y) << c.what;
    for (int i = 0; i < 2000; ++i) {
      const glm::vec3 p = glm::mix(c.mn, c.mx, glm::vec3(u(rng), u(rng), u(rng)));
      glm::vec2 px;
      if (!PixelOf(p, px) || px.x < 0 || px.y < 0 || px.x > kViewport.x || px.y > kViewport.y)
        continue;
      ASSERT_TRUE(Holds(r, px)) << c.what << ": a point in view outside its outline";
    }
  }
}

TEST(FrameLightsTest, LampRectsCoverEveryPixelALampLightsOnceWithThatLamp) {
  const FrameLights f = Street();
  const glm::vec3 roadMin{-10, 0, -200}, roadMax{30, 0, 5};
  // The brake lights only: the headlight's reach covers much of the view.
  const std::uint32_t lamps = f.Reaching(roadMin, roadMax) & 0b0111110;
  ASSERT_EQ(lamps, 0b0111110u);
  LampRect rects[kMaxLitLights];
  const int n = f.LampRects(lamps, roadMin, roadMax, ViewProj(), kViewport, rects);
  ASSERT_GT(n, 0);
  std::uint32_t all = 0;
  for (int a = 0; a < n; ++a) {
    all |= rects[a].lamps;
    for (int b = a + 1; b < n; ++b) {
      const ScreenRect &p = rects[a].rect, &q = rects[b].rect;
      EXPECT_FALSE(p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
          << "a pixel drawn twice";
    }
  }
  EXPECT_EQ(all & ~lamps, 0u);
  // The two brake lights side by side share one outline; the car 20 m right is apart.
  int shared = 0;
  for (int k = 0; k < n; ++k) shared += (rects[k].lamps & 0b110) == 0b110;
  EXPECT_EQ(shared, 1);
  // Points of the road each lamp reaches fall in a rectangle drawn with that lamp.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int i = 0; i < f.count; ++i) {
    if (!((lamps >> i) & 1)) continue;
    const glm::vec3 centre(f.pos[i]);
    for (int s = 0; s < 3000; ++s) {
      glm::vec3 p = centre + glm::vec3(u(rng), 0, u(rng)) * f.pos[i].w;
      p.y = 0;
      p = glm::clamp(p, roadMin, roadMax);
      if (glm::distance(p, centre) > f.pos[i].w) continue;
      glm::vec2 px;
      if (!PixelOf(p, px) || px.x < 0 || px.y < 0 || px.x > kViewport.x || px.y > kViewport.y)
        continue;
      bool lit = false;
      for (int k = 0; k < n; ++k)
        lit = lit || (Holds(rects[k].rect, px) && (rects[k].lamps >> i) & 1);
      ASSERT_TRUE(lit) << "lamp " << i << " left out at a pixel it lights";
    }
  }
}

}  // namespace
