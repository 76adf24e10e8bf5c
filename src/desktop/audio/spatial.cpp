#include "desktop/audio/spatial.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace desktop {
namespace {

// Even hard to one side the far ear hears a little: a head, not headphones' wires.
constexpr float kWidestPan = 0.7f;
// Within this distance a sound is about the listener's head and comes from no side,
// so one passing through it does not flip from ear to ear.
constexpr float kInsideHead = 1.5f;
constexpr float kFullBand = 20000;

}  // namespace

Placement Place(const ListenerFrame& listener, const SourceFrame& source) {
  Placement p;
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0) return p;
  const glm::vec3 offset = source.position - listener.position;
  const float d = glm::length(offset);
  const float minD = std::max(source.minDistance, 0.01f);
  const float maxD = std::max(source.maxDistance, minD);

  // Inverse distance past minDistance, faded to nothing over the last fifth before
  // maxDistance rather than cut off there.
  float g = d <= minD ? 1.0f : minD / d;
  const float fadeFrom = maxD * 0.8f;
  if (d >= maxD)
    g = 0;
  else if (d > fadeFrom)
    g *= (maxD - d) / (maxD - fadeFrom);
  p.gain = 1 + (g - 1) * blend;

  if (d > 1e-4f) {
    const glm::vec3 dir = offset / d;
    const float side = std::clamp(glm::dot(dir, listener.right), -1.0f, 1.0f);
    p.pan = side * kWidestPan * std::min(1.0f, d / kInsideHead) * blend;

    // Doppler: the speeds of each along the line between them, toward the other.
    const float half = kSpeedOfSound * 0.5f;
    const float sourceToward = std::clamp(glm::dot(source.velocity, -dir), -half, half);
    const float listenerToward = std::clamp(glm::dot(listener.velocity, dir), -half, half);
    const float ratio = (kSpeedOfSound + listenerToward) / (kSpeedOfSound - sourceToward);
    p.doppler =
        std::clamp(1 + (ratio - 1) * std::max(0.0f, source.dopplerLevel) * blend, 0.5f, 2.0f);

    // Air takes the top off far sounds; sounds from behind are a little duller.
    const float behind = std::max(0.0f, -glm::dot(dir, listener.forward));
    const float hz = kFullBand / (1 + d / 80) * (1 - 0.45f * behind);
    p.lowpassHz = blend >= 1 ? hz : kFullBand + (hz - kFullBand) * blend;
  }
  return p;
}

void PanGains(float pan, float& left, float& right) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
  left = std::sqrt(2.0f) * std::cos(angle);
  right = std::sqrt(2.0f) * std::sin(angle);
}

}  // namespace desktop
