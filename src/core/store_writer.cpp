#include "core/store_writer.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/atomic_file.h"
#include "engine/main_thread.h"
#include "engine/real_time_waits.h"
#include "engine/sequence.h"

namespace gravelon {

struct StoreWriter::Core : std::enable_shared_from_this<Core> {
  struct Job {
    std::filesystem::path path;
    Content content;
    std::vector<Done> done;
    bool cancelled = false;
    engine::RealTimeWait waiting;  // the game waits on the disk until the job is done
  };
  struct Finished {
    std::vector<Done> done;
    WriteOutcome outcome;
    std::string error;
  };

  mutable std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> queue;   // waiting for their turn
  Job* running = nullptr;  // the worker's current job, owned by the worker
  std::vector<Finished> finished;
  bool deliveryPosted = false;
  bool stopping = false;
  std::thread worker;
  pid_t workerPid = 0;  // a forked child inherits the thread object, not the thread

  bool Idle() const { return queue.empty() && !running; }

  // Worker thread.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      running = &job;
      lock.unlock();
      Finished result = Perform(job, lock);  // relocks
      running = nullptr;
      Finish(std::move(result));
      if (Idle()) idle.notify_all();
    }
  }

  // Writes the job's file; called with `lock` released, returns with it held. The
  // rename happens under the lock, so that Cancel comes either before it (and there is
  // no rename) or after it.
  Finished Perform(Job& job, std::unique_lock<std::mutex>& lock) {
    std::string error;
    auto pieces = job.content(&error);
    if (!pieces) {
      lock.lock();
      return {std::move(job.done), WriteOutcome::NoContent, std::move(error)};
    }
    auto pending = PendingReplacement::Write(job.path, *pieces, &error);
    lock.lock();
    if (job.cancelled) return {std::move(job.done), WriteOutcome::Cancelled, "cancelled"};
    if (!pending || !pending->Rename(&error))
      return {std::move(job.done), WriteOutcome::Failed, std::move(error)};
    lock.unlock();
    const bool synced = pending->SyncFolder(&error);
    lock.lock();
    return {std::move(job.done), synced ? WriteOutcome::Written : WriteOutcome::Failed,
            std::move(error)};
  }

  // With the lock held.
  void Finish(Finished result) {
    finished.push_back(std::move(result));
    if (deliveryPosted || stopping) return;
    deliveryPosted = true;
    engine::MainThread::Post([weak = weak_from_this()] {
      if (auto core = weak.lock()) core->Deliver();
    });
  }

  // Main thread.
  void Deliver() {
    std::vector<Finished> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(finished);
      deliveryPosted = false;
    }
    for (auto& result : batch)
      for (auto& done : result.done)
        if (done) done(result.outcome, result.error);
  }

  // With the lock held: a worker that runs in this process, if one can be had.
  bool EnsureWorker() {
    if (worker.joinable() && workerPid == ::getpid()) return true;
    ForgetForkedWorker();
    try {
      worker = std::thread([this] { Run(); });
      workerPid = ::getpid();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  // In a forked child the parent's worker does not exist: its handle can be neither
  // joined nor destroyed, so it is let go, and so is the job it was running.
  void ForgetForkedWorker() {
    if (!worker.joinable() || workerPid == ::getpid()) return;
    new std::thread(std::move(worker));  // never joined, never freed
    running = nullptr;
  }
};

StoreWriter::StoreWriter() : core_(std::make_shared<Core>()) {
  // The worker posts to the main thread's queue until this writer is gone: building the
  // queue first (a no-op job) makes it outlive a writer that is a static too.
  engine::MainThread::Post([] {});
}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    core_->ForgetForkedWorker();
  }
  core_->wake.notify_all();
  if (core_->worker.joinable()) core_->worker.join();
}

void StoreWriter::Submit(std::filesystem::path path, Content content, Done done) {
  auto& core = *core_;
  std::unique_lock lock(core.mutex);
  // The last waiting write of this file takes the newer content instead.
  if (!core.queue.empty() && core.queue.back().path == path) {
    core.queue.back().content = std::move(content);
    core.queue.back().done.push_back(std::move(done));
    return;
  }
  Core::Job job{std::move(path), std::move(content), {}, false, {}};
  job.done.push_back(std::move(done));
  if (core.EnsureWorker()) {
    core.queue.push_back(std::move(job));
    lock.unlock();
    core.wake.notify_one();
    return;
  }
  // No thread to be had: write here, as before there was a worker.
  lock.unlock();
  Core::Finished result = core.Perform(job, lock);
  core.Finish(std::move(result));
}

bool StoreWriter::Follow(const std::filesystem::path& path, Done done) {
  auto& core = *core_;
  std::lock_guard lock(core.mutex);
  for (auto it = core.queue.rbegin(); it != core.queue.rend(); ++it) {
    if (it->path == path) {
      it->done.push_back(std::move(done));
      return true;
    }
  }
  if (core.running && core.running->path == path && !core.running->cancelled) {
    core.running->done.push_back(std::move(done));
    return true;
  }
  return false;
}

void StoreWriter::Cancel(const std::filesystem::path& path) {
  auto& core = *core_;
  std::lock_guard lock(core.mutex);
  if (core.running && core.running->path == path) core.running->cancelled = true;
  for (auto it = core.queue.begin(); it != core.queue.end();) {
    if (it->path != path) {
      ++it;
      continue;
    }
    core.Finish({std::move(it->done), WriteOutcome::Cancelled, "cancelled"});
    it = core.queue.erase(it);
  }
  if (core.Idle()) core.idle.notify_all();
}

bool StoreWriter::Busy() const {
  std::lock_guard lock(core_->mutex);
  return !core_->Idle();
}

void StoreWriter::WaitIdle() {
  {
    std::unique_lock lock(core_->mutex);
    core_->idle.wait(lock, [this] { return core_->Idle(); });
  }
  core_->Deliver();
}

}  // namespace gravelon
