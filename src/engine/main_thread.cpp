#include "engine/main_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/session_resets.h"

namespace engine {
namespace {

struct Work {
  std::uint64_t session;
  std::function<void()> run;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<Work> pending;
};

Queue& Q() {
  static Queue q;
  return q;
}

[[maybe_unused]] const bool kSessionReset = SessionResets::Add("main-thread queue", [] {
  std::deque<Work> dropped;
  {
    std::lock_guard lock(Q().mutex);
    dropped.swap(Q().pending);
  }
  // `dropped` is destroyed here, outside the lock: its captures may post.
});

}  // namespace

void MainThread::Post(std::function<void()> work) {
  Post(SessionResets::current(), std::move(work));
}

void MainThread::Post(std::uint64_t session, std::function<void()> work) {
  {
    std::lock_guard lock(Q().mutex);
    Q().pending.push_back({session, std::move(work)});
  }
  Q().posted.notify_all();
}

bool MainThread::WaitForWork(std::chrono::microseconds timeout) {
  std::unique_lock lock(Q().mutex);
  return Q().posted.wait_for(lock, timeout, [] { return !Q().pending.empty(); });
}

void MainThread::RunPending() {
  std::deque<Work> batch;
  {
    std::lock_guard lock(Q().mutex);
    batch.swap(Q().pending);
  }
  for (auto& work : batch)
    // Checked as it runs: an earlier piece of work may have begun a new session.
    if (work.session == SessionResets::current()) work.run();
}

}  // namespace engine
