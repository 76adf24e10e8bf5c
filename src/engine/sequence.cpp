#include "engine/sequence.h"

#include "engine/time.h"

namespace engine {

// A wait ends on the first frame whose time reaches its end. Frame times that add up to
// the wait exactly (three frames of 1/60 s for 0.05 s) land a rounding error short of
// it, so the end is taken a hair early, far less than any frame.
constexpr double kWaitTolerance = 1e-5;

WaitCondition WaitSeconds(float seconds) {
  const double end = Time::time() + seconds - kWaitTolerance;
  return {[end] { return Time::time() >= end; }};
}

WaitCondition WaitRealtime(float seconds) {
  const double end = Time::unscaledTime() + seconds - kWaitTolerance;
  return {[end] { return Time::unscaledTime() >= end; }};
}

WaitCondition NextFrame() {
  const int frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

WaitCondition WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
