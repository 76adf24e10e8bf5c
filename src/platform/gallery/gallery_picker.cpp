/*
 * Answers image requests from one of three sources: an answer queued earlier, a zenity process
 * whose output a detached thread reads, or a later call to Answer. Requests and answers meet in
 * one shared state, where a waiting picker and queued answers never exist together. Deliver posts
 * each result to the main thread with its session, so the caller's function does not run inside
 * the call that asked.
 */
#include "platform/gallery/gallery_picker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <thread>
#include <utility>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/session_resets.h"

extern char** environ;

namespace platform::gallery {
namespace {

struct State {
  std::deque<std::optional<std::string>> answers;
  GalleryPicker::Done waiting;
  bool systemChooser = false;
};

State& S() {
  static State state;
  return state;
}

// A reset also switches the system chooser off until UseSystemChooser turns it on again.
const bool reset_ = engine::SessionResets::Add("GalleryPicker", [] { S() = State{}; });

void Deliver(std::uint64_t session, GalleryPicker::Done done, std::optional<std::string> path) {
  engine::MainThread::Post(session, [done = std::move(done), path = std::move(path)]() mutable {
    done(std::move(path));
  });
}

// zenity prints the chosen path on its output; anything else (exit 1) is a cancel.
bool RunZenity(const std::string& title, GalleryPicker::Done done) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // A named string, because argv points into it until the spawn call returns.
  std::string titleArg = "--title=" + title;
  char* argv[] = {const_cast<char*>("zenity"), const_cast<char*>("--file-selection"),
                  const_cast<char*>("--file-filter=Images | *.png *.jpg *.jpeg"),
                  const_cast<char*>(titleArg.c_str()), nullptr};
  pid_t pid = 0;
  const int failure = posix_spawnp(&pid, "zenity", &actions, nullptr, argv, environ);
  // The parent must close its own write end as well, or the read loop below would never see the
  // end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (failure != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  // Taken here, before the thread starts, so the answer belongs to the session that opened the
  // chooser, however late it comes.
  const std::uint64_t session = engine::SessionResets::current();
  std::thread([pid, session, fd = pipeFds[0], done = std::move(done)]() mutable {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(n));
      if (out.size() > 64 * 1024) break;  // no path is this long
    }
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    const bool chosen = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty();
    Deliver(session, std::move(done), chosen ? std::optional<std::string>(out) : std::nullopt);
  }).detach();
  return true;
}

}  // namespace

void GalleryPicker::PickImage(const std::string& /*mimeFilter*/, const std::string& title,
                              Done done) {
  auto& s = S();
  if (!s.answers.empty()) {
    auto answer = std::move(s.answers.front());
    s.answers.pop_front();
    Deliver(engine::SessionResets::current(), std::move(done), std::move(answer));
    return;
  }
  // Passes a copy of done, so that it is still there to wait for Answer when zenity cannot be
  // started.
  if (s.systemChooser && RunZenity(title, done)) return;
  s.waiting = std::move(done);
}

void GalleryPicker::Answer(std::optional<std::string> path) {
  auto& s = S();
  if (s.waiting) {
    // Emptied as it is handed over, so a second Answer is queued for the next picker.
    Deliver(engine::SessionResets::current(), std::exchange(s.waiting, nullptr), std::move(path));
    return;
  }
  s.answers.push_back(std::move(path));
}

void GalleryPicker::UseSystemChooser(bool use) { S().systemChooser = use; }

bool GalleryPicker::waiting() { return static_cast<bool>(S().waiting); }

}  // namespace platform::gallery
