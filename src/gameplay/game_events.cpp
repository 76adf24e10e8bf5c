#include "gameplay/game_events.h"

#include <algorithm>

namespace gravelon {

std::int32_t GameEvents::CurrentScore() const {
  // In 64 bits: five components near the int limit must not wrap to a small score.
  const std::int64_t sum =
      std::int64_t{lastEarnScore} + eventScore + cameraScore + freeScore + policeScore;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxScore));
}

void GameEvents::Awake() { manage = this; }

void GameEvents::OnDestroy() {
  if (manage == this) manage = nullptr;
}

}  // namespace gravelon
