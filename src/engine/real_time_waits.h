#pragma once
// What the game waits on that comes in real time, from outside its frames: an HTTP
// exchange in flight, a room request the service has not answered yet, the browser's
// redirect at the end of a sign-in, a store file being written, the vehicle states a room
// streams on its own clock. The timeouts and rates that go with them count the game's
// clock, so whatever runs frames faster than the wall clock (the tests' RunUntil) may do
// so only while the game waits on none of these:
//   engine::RealTimeWait waiting;  // held by an exchange until its answer is in
//   engine::RealTimeWatch watch{[this] { return state_ == State::Connecting; }};
#include <functional>

namespace engine {

// Whether the game waits on anything that comes in real time now. Main thread (it asks
// the watches).
bool WaitingOnRealTime();

// One such wait, for as long as it lives. Any thread may make, move or end one.
class RealTimeWait {
 public:
  RealTimeWait();
  ~RealTimeWait();
  RealTimeWait(RealTimeWait&& other) noexcept;
  RealTimeWait& operator=(RealTimeWait&& other) noexcept;
  RealTimeWait(const RealTimeWait&) = delete;
  RealTimeWait& operator=(const RealTimeWait&) = delete;

 private:
  bool held_ = true;
};

// A main-thread object that knows from its own state whether it waits on something that
// comes in real time (a connection being made, requests not yet answered):
// WaitingOnRealTime() asks `waiting` for as long as the watch lives.
class RealTimeWatch {
 public:
  explicit RealTimeWatch(std::function<bool()> waiting);
  ~RealTimeWatch();
  RealTimeWatch(const RealTimeWatch&) = delete;
  RealTimeWatch& operator=(const RealTimeWatch&) = delete;

 private:
  std::function<bool()> waiting_;
  friend bool WaitingOnRealTime();
};

}  // namespace engine
