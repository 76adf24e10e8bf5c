#include "engine/sequence.h"

#include "engine/game_clock.h"

namespace engine {

// A wait ends on the first frame whose time reaches its end. Frame times that add up to
// the wait exactly (three frames of 1/60 s for 0.05 s) land a rounding error short of
// it, so the end is taken a hair early, far less than any frame.
constexpr double kWaitTolerance = 1e-5;

WaitCondition WaitSeconds(float seconds) {
  const double end = GameClock::seconds() + seconds - kWaitTolerance;
  return {[end] { return GameClock::seconds() >= end; }};
}

WaitCondition WaitRealtime(float seconds) {
  const double end = GameClock::realSeconds() + seconds - kWaitTolerance;
  return {[end] { return GameClock::realSeconds() >= end; }};
}

WaitCondition NextFrame() {
  const int frame = GameClock::frameNumber();
  return {[frame] { return GameClock::frameNumber() > frame; }};
}

WaitCondition WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
