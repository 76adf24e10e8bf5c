/*
 * Answers whether real-time work is pending from two sources: an atomic count of live waits, and a
 * list of watches asked one by one. The count may change on any thread; the list has no lock.
 */
#include "engine/real_time_waits.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::atomic<int>& Held() {
  static std::atomic<int> held{0};
  return held;
}

std::vector<const RealTimeWatch*>& Watches() {
  static std::vector<const RealTimeWatch*> watches;
  return watches;
}

}  // namespace

bool WaitingOnRealTime() {
  if (Held().load() > 0) return true;
  return std::any_of(Watches().begin(), Watches().end(),
                     [](const RealTimeWatch* w) { return w->waiting_(); });
}

RealTimeWait::RealTimeWait() { ++Held(); }
RealTimeWait::~RealTimeWait() {
  if (held_) --Held();
}
// Taking over held_ leaves the count unchanged, and the emptied source no longer lowers it when
// destroyed.
RealTimeWait::RealTimeWait(RealTimeWait&& other) noexcept
    : held_(std::exchange(other.held_, false)) {}
RealTimeWait& RealTimeWait::operator=(RealTimeWait&& other) noexcept {
  if (this != &other) {
    if (held_) --Held();
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

RealTimeWatch::RealTimeWatch(std::function<bool()> waiting) : waiting_(std::move(waiting)) {
  // The list holds this address, which is why a watch cannot be copied.
  Watches().push_back(this);
}
RealTimeWatch::~RealTimeWatch() { std::erase(Watches(), this); }

}  // namespace engine
