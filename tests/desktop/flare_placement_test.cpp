/*
 * Checks where a light's flare lands on screen and how it fades towards the edge. Each case gives
 * the direction to the source, which is negated for PlaceFlare and compared in normalized device
 * coordinates.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/render/flare_placement.h"

namespace {

// A camera at the origin looking down -Z, 60 degrees high, 16:9.
glm::mat4 ViewProj() {
  const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  return proj * glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
}

// The light shines along its forward; its source is the other way.
TEST(FlarePlacementTest, TheSourceStandsAgainstTheLightsDirectionAndFadesAtTheEdges) {
  struct Case {
    const char* what;
    glm::vec3 towardSource;
    bool inView;
    float ndcX, ndcY;  // checked when in view
    float edgeFadeMin, edgeFadeMax;
  };
  // With tan 30° = 0.577, the source up and to the right has y = 0.2 / 0.577 = 0.346. Near the
  // left edge x = -0.97 / (0.577 * 16 / 9) = -0.945, still in view but mostly faded.
  const Case cases[] = {
      {"straight ahead", {0, 0, -1}, true, 0, 0, 1, 1},
      {"up and to the right", glm::normalize(glm::vec3(0.3f, 0.2f, -1)), true, 0.296f, 0.346f, 1,
       1},
      {"near the left edge", glm::normalize(glm::vec3(-0.97f, 0, -1)), true, -0.945f, 0, 0.1f,
       0.3f},
      {"behind the camera", {0, 0, 1}, false, 0, 0, 0, 0},
      {"straight up, out of view", {0, 1, 0}, false, 0, 0, 0, 0},
      {"off to the side", glm::normalize(glm::vec3(1, 0, -0.5f)), false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const desktop::FlarePlacement p = desktop::PlaceFlare(ViewProj(), -c.towardSource);
    EXPECT_EQ(p.inView, c.inView);
    // Out of view, position and fade are not checked.
    if (!c.inView) continue;
    EXPECT_NEAR(p.ndc.x, c.ndcX, 0.01f);
    EXPECT_NEAR(p.ndc.y, c.ndcY, 0.01f);
    EXPECT_GE(p.edgeFade, c.edgeFadeMin);
    EXPECT_LE(p.edgeFade, c.edgeFadeMax);
  }
}

}  // namespace
