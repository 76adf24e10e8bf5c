#pragma once
// Timed sequences as C++20 coroutines. A function returning Sequence may
//   co_await WaitSeconds(s)    s seconds of scaled game time
//   co_await WaitRealtime(s)   s seconds of unscaled time
//   co_await NextFrame()       the next frame
//   co_await WaitUntil(pred)   the first frame in which pred() holds
//   co_await otherSequence     runs it to its end first
//   co_await task              a service call's TaskResult (engine/task.h)
// Every wait lasts at least until the next frame. A sequence is started with
// Component::StartSequence, runs at once up to its first wait, then resumes in the frame
// loop after OnFrame; it ends with its component (destroyed or deactivated).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    std::function<bool()> resumeWhen;           // the current wait; empty: run now
    std::coroutine_handle<promise_type> child;  // a nested sequence being awaited
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(handle_type h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  handle_type release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence from another runs it nested, to its end.
  auto operator co_await() && {
    struct Awaiter {
      handle_type child;
      bool await_ready() const noexcept { return !child; }
      void await_suspend(handle_type parent) noexcept { parent.promise().child = child; }
      void await_resume() const noexcept {}
    };
    return Awaiter{release()};
  }

 private:
  handle_type handle_;
};

// Sets the condition under which the awaiting sequence resumes.
struct WaitCondition {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::handle_type h) { h.promise().resumeWhen = std::move(condition); }
  void await_resume() const noexcept {}
};

WaitCondition WaitSeconds(float seconds);
WaitCondition WaitRealtime(float seconds);
WaitCondition NextFrame();
WaitCondition WaitUntil(std::function<bool()> predicate);

}  // namespace engine
