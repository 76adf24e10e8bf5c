#pragma once
// Work handed to the main thread from any thread; it runs at the start of the next frame
// of the session it was posted for. Work for a session that has ended is dropped, never
// run in the next one (see session_resets.h).
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class MainThread {
 public:
  // For the running session.
  static void Post(std::function<void()> work);
  // For session `session`: a service thread that answers a request posts for the session
  // that made it (SessionResets::current() read when the request was made), so that an
  // answer arriving after that session ended is dropped.
  static void Post(std::uint64_t session, std::function<void()> work);
  // Main thread: runs what was posted for the running session, in order.
  static void RunPending();
  // Main thread: blocks until some work is posted (or already waits to run) or `timeout`
  // passes; true when there is work. For a loop that has nothing to do until an answer
  // comes in.
  static bool WaitForWork(std::chrono::microseconds timeout);
};

}  // namespace engine
