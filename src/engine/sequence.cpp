#include "engine/sequence.h"

#include <deque>
#include <mutex>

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

namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(QueueMutex());
  Queue().push_back(std::move(work));
}

void MainThread::RunPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(QueueMutex());
    batch.swap(Queue());
  }
  for (auto& work : batch) work();
}

}  // namespace engine
