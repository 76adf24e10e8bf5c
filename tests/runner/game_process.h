#pragma once
// The game program run as a child process, as a player or a CI job starts it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace runner_test {

struct GameOptions {
  // RLIMIT_FSIZE of the game, in bytes (0: none): a write past it fails with EFBIG, as
  // on a full disk.
  long fileSizeLimit = 0;
};

class GameProcess {
 public:
  // Starts GRAVELON_BINARY with `args`; standard error goes to `errFile`.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& errFile,
              GameOptions options = {})
      : errFile_(errFile) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    std::vector<std::string> all = {GRAVELON_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      ::dup2(pipeFds[1], STDOUT_FILENO);
      ::close(pipeFds[0]);
      const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
      if (options.fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed program
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Waits until the game printed something on standard output (or ended).
  bool WaitForOutput(std::chrono::seconds timeout) {
    pollfd p{out_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(timeout.count() * 1000)) == 1 && ReadSome();
  }

  // The wait status (see waitpid), or -1 when the game did not end in time (it is
  // then killed).
  int Wait(std::chrono::seconds timeout) {
    const auto due = std::chrono::steady_clock::now() + timeout;
    while (status_ < 0) {
      ReadSome();
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() > due) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (ReadSome()) {
    }
    return status_;
  }

  // The exit status, or -1 when the game did not exit (killed by a signal, or still
  // running after `timeout`).
  int ExitCode(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const int status = Wait(timeout);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& out() const { return output_; }
  std::string err() const {
    std::ifstream in(errFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  bool ReadSome() {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::filesystem::path errFile_;
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace runner_test
