#include "engine/sequence.h"

#include "engine/time.h"

namespace engine {

WaitCondition WaitSeconds(float seconds) {
  const float end = Time::time() + seconds;
  return {[end] { return Time::time() >= end; }};
}

WaitCondition WaitRealtime(float seconds) {
  const float end = Time::unscaledTime() + seconds;
  return {[end] { return Time::unscaledTime() >= end; }};
}

WaitCondition NextFrame() {
  const int frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

WaitCondition WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
