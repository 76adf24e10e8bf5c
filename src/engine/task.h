#pragma once
// Awaited service calls. A service makes a TaskSource, hands its task() to the caller and
// later ends it once, on the main thread (or from its own thread through PostResult):
//   TaskResult<Profile> r = co_await cloud.Download().WithTimeout(10);
//   if (r.ok()) Use(r.value()); else log::Warning("download: {}", r.error());
// A task ends exactly once: ok, failed (with a message), cancelled or timed out; an answer
// that comes after that is dropped. It is cancelled when the last Task that refers to it
// is destroyed (the awaiting sequence ended with its component, or a component holding
// the task went away) or by Cancel(); the source hears of it through OnCancel so that it
// can stop the work. Timeouts count unscaled game seconds (a paused game still gives up
// on a silent server). Tasks and sources are main-thread objects, except PostResult and
// PostError, which any thread may call on its own copy of the source.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/main_thread.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"

namespace engine {

enum class TaskStatus { Pending, Ok, Failed, Cancelled, TimedOut };
const char* ToString(TaskStatus status);

// How a task ended, with its value when it succeeded.
template <class T>
class TaskResult {
 public:
  static TaskResult Ok(T value) { return TaskResult(TaskStatus::Ok, std::move(value), {}); }
  static TaskResult Failed(std::string message) {
    return TaskResult(TaskStatus::Failed, std::nullopt, std::move(message));
  }
  // Cancelled or TimedOut; the message says which.
  static TaskResult Ended(TaskStatus status) {
    return TaskResult(status, std::nullopt, ToString(status));
  }

  TaskStatus status() const { return status_; }
  bool ok() const { return status_ == TaskStatus::Ok; }
  explicit operator bool() const { return ok(); }
  // The value; throws std::bad_optional_access when the task did not succeed.
  T& value() & { return value_.value(); }
  const T& value() const& { return value_.value(); }
  T&& value() && { return std::move(value_.value()); }
  T value_or(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }
  // What went wrong ("timed out", "cancelled" or the service's message); empty when ok.
  const std::string& error() const { return error_; }

 private:
  TaskResult(TaskStatus status, std::optional<T> value, std::string error)
      : status_(status), value_(std::move(value)), error_(std::move(error)) {}
  TaskStatus status_;
  std::optional<T> value_;
  std::string error_;
};

namespace task_detail {
// Unscaled seconds of the running engine; empty without one (no deadline passes then).
std::optional<double> Now();

template <class T>
struct State {
  TaskStatus status = TaskStatus::Pending;
  std::optional<T> value;
  std::string error;
  std::optional<double> deadline;  // unscaled seconds
  std::function<void()> onCancel;
  int consumers = 0;                                 // live Task objects
  std::uint64_t session = SessionResets::current();  // the session that made the call

  bool pending() {
    if (status == TaskStatus::Pending && deadline) {
      auto now = Now();
      if (now && *now >= *deadline) End(TaskStatus::TimedOut, {});
    }
    return status == TaskStatus::Pending;
  }
  // Ends the task unless it already ended; false when it had.
  bool End(TaskStatus how, std::string message) {
    if (status != TaskStatus::Pending) return false;
    if (session != SessionResets::current()) how = TaskStatus::Cancelled;  // that session ended
    status = how;
    error = how == TaskStatus::Failed ? std::move(message) : std::string(ToString(how));
    if (how == TaskStatus::Cancelled || how == TaskStatus::TimedOut) {
      value.reset();
      if (auto stop = std::move(onCancel)) stop();
    }
    onCancel = nullptr;
    return status == TaskStatus::Ok || status == TaskStatus::Failed;
  }
  void LimitTo(double seconds) {
    auto now = Now();
    if (!now) return;
    const double end = *now + seconds;
    if (!deadline || end < *deadline) deadline = end;
  }
  TaskResult<T> Take() {
    if (status == TaskStatus::Ok) return TaskResult<T>::Ok(std::move(*value));
    if (status == TaskStatus::Failed) return TaskResult<T>::Failed(error);
    return TaskResult<T>::Ended(status);
  }
};
}  // namespace task_detail

// The caller's side of a service call. Copies share one call; when the last copy goes
// while the call is pending, the call is cancelled.
template <class T>
class [[nodiscard]] Task {
 public:
  using State = task_detail::State<T>;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) { ++state_->consumers; }
  Task(const Task& o) : state_(o.state_) { ++state_->consumers; }
  Task& operator=(const Task& o) {
    Task copy(o);
    std::swap(state_, copy.state_);
    return *this;
  }
  ~Task() {
    if (--state_->consumers == 0 && state_->pending()) state_->End(TaskStatus::Cancelled, {});
  }

  // The call ended, whichever way.
  bool ready() const { return !state_->pending(); }
  TaskStatus status() const {
    state_->pending();
    return state_->status;
  }
  // Ends the call as cancelled; nothing happens when it had already ended.
  void Cancel() { state_->End(TaskStatus::Cancelled, {}); }
  // Ends the call as timed out `seconds` (unscaled) from now unless it ends sooner. The
  // earliest limit set on a call holds.
  Task WithTimeout(float seconds) const {
    state_->LimitTo(seconds);
    return *this;
  }

  // The result of a call that has ended (ready()), for a caller that waited for it some
  // other way; the value moves out, as with co_await.
  TaskResult<T> TakeResult() const { return state_->Take(); }

  // co_await gives the TaskResult<T>; the value moves to the one who awaits it.
  auto operator co_await() const {
    struct Awaiter {
      Task task;
      bool await_ready() const { return task.ready(); }
      void await_suspend(Sequence::handle_type h) const {
        h.promise().resumeWhen = [state = task.state_] { return !state->pending(); };
      }
      TaskResult<T> await_resume() const { return task.state_->Take(); }
    };
    return Awaiter{*this};
  }

 private:
  std::shared_ptr<State> state_;
};

// The service's side of a call.
template <class T>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<typename Task<T>::State>()) {}
  // A call that times out by itself after `seconds` (unscaled) if the service never ends it.
  explicit TaskSource(float timeoutSeconds) : TaskSource() { state_->LimitTo(timeoutSeconds); }

  Task<T> task() const { return Task<T>(state_); }

  // Main thread only. False when the answer was dropped: the call had already ended
  // (cancelled, timed out, answered) or belongs to an ended session.
  bool SetResult(T value) {
    if (!state_->pending()) return false;
    state_->value = std::move(value);
    if (state_->End(TaskStatus::Ok, {})) return true;
    state_->value.reset();
    return false;
  }
  bool SetError(std::string message) {
    return state_->pending() && state_->End(TaskStatus::Failed, std::move(message));
  }
  // From any thread: the answer is set on the main thread at the start of a frame, and
  // dropped there if the call ended meanwhile or the session that made it did.
  void PostResult(T value) const {
    MainThread::Post(state_->session, [state = state_, value = std::move(value)]() mutable {
      TaskSource(state).SetResult(std::move(value));
    });
  }
  void PostError(std::string message) const {
    MainThread::Post(state_->session, [state = state_, message = std::move(message)]() mutable {
      TaskSource(state).SetError(std::move(message));
    });
  }

  // Main thread only: called once if the call is cancelled or times out before it is
  // answered, so that the service can stop; not called after an answer.
  void OnCancel(std::function<void()> stop) {
    if (state_->pending()) state_->onCancel = std::move(stop);
  }
  bool done() const { return !state_->pending(); }
  // Nobody waits for the answer any more: cancelled or timed out.
  bool cancelled() const {
    state_->pending();
    return state_->status == TaskStatus::Cancelled || state_->status == TaskStatus::TimedOut;
  }

 private:
  explicit TaskSource(std::shared_ptr<typename Task<T>::State> state) : state_(std::move(state)) {}
  std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace engine
