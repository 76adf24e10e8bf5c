/*
 * Receives a single browser redirect over a plain socket on 127.0.0.1. Open binds and listens, so
 * RedirectUri is valid before Receive is called and an early connection waits in the backlog.
 * Receive hands the socket to a worker thread, which accepts one connection, reads the request
 * head, parses the target, sends the page and then posts the result or an error to the task. The
 * destructor writes to a pipe that the worker polls beside its socket, which ends a wait early,
 * and then joins the worker.
 */
#include "platform/http/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/real_time_waits.h"

namespace platform::http {
namespace {

// A request line and headers of a browser's GET fit well within this; more is refused.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
// How long the browser may take to send its request once connected.
constexpr int kReadMilliseconds = 5000;
// Added to the task's timeout: a 10 s task gives the worker 10250 ms.
constexpr int kWorkerGraceMilliseconds = 250;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes form style: "a%2Fb+c" becomes "a/b c". A % without two hex digits after it makes the
// whole text invalid.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Waits for `fd` to be readable, or the wake pipe, or the deadline: true when readable.
bool WaitReadable(int fd, int wake, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // The time left is computed anew on each pass, so a signal that interrupts poll does not
    // extend the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // The wake pipe wins even when fd is readable too. Its byte is never read, so every later wait
    // fails at once as well.
    if (ready <= 0 || fds[1].revents) return false;
    return true;
  }
}

void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE, which by
    // default ends the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Reads up to the end of the headers; the target of a GET, or why not.
std::optional<std::string> ReadTarget(int fd, int wake, std::string* why) {
  std::string head;
  // One deadline covers the whole head, so a browser that sends it in small pieces gains no time.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadMilliseconds);
  while (head.find("\r\n\r\n") == std::string::npos) {
    // Checked before each read, so head can pass the limit by up to one buffer before it is
    // refused.
    if (head.size() > kMaxRequestBytes) {
      *why = "the browser's request is too long";
      return std::nullopt;
    }
    if (!WaitReadable(fd, wake, deadline)) {
      *why = "the browser sent no request";
      return std::nullopt;
    }
    char buffer[2048];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      *why = "the browser closed the connection";
      return std::nullopt;
    }
    head.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string line = head.substr(0, head.find("\r\n"));
  // For "GET /cb HTTP/1.1" the spaces are at 3 and 7, giving "/cb". With a single space both
  // searches find the same one, and the line is refused.
  const auto first = line.find(' '), second = line.rfind(' ');
  if (line.compare(0, 4, "GET ") != 0 || second == first) {
    *why = "the browser's request is not a GET";
    return std::nullopt;
  }
  return line.substr(first + 1, second - first - 1);
}

}  // namespace

// Splits first and decodes after, so an escaped & or = stays inside its value:
// "/cb?code=a%26b&state=x" gives path "/cb", code "a&b" and state "x". One bad escape rejects the
// whole target.
std::optional<LoopbackRequest> ParseRequestTarget(const std::string& target) {
  if (target.empty() || target[0] != '/') return std::nullopt;
  LoopbackRequest request;
  const auto mark = target.find('?');
  auto path = PercentDecode(std::string_view(target).substr(0, mark));
  if (!path) return std::nullopt;
  request.path = *path;
  if (mark == std::string::npos) return request;
  std::string_view rest = std::string_view(target).substr(mark + 1);
  const auto hash = rest.find('#');
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    // A pair without = is a name with an empty value.
    const auto eq = pair.find('=');
    auto name = PercentDecode(pair.substr(0, eq));
    auto value =
        PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    request.query.emplace(std::move(*name), std::move(*value));
  }
  return request;
}

std::unique_ptr<LoopbackListener> LoopbackListener::Open(std::string* error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("no socket: ") + std::strerror(errno);
    return nullptr;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system picks a free port
  socklen_t length = sizeof address;
  int wake[2] = {-1, -1};
  // getsockname follows bind to learn the port the system picked. pipe2 comes last, so a failure
  // at any step leaves only fd to close, and the message is built before close can change errno.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake, O_CLOEXEC) != 0) {
    *error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<LoopbackListener>(
      new LoopbackListener(fd, ntohs(address.sin_port), wake[0], wake[1]));
}

// Takes ownership of all three descriptors.
LoopbackListener::LoopbackListener(int socket, int port, int wakeRead, int wakeWrite)
    : socket_(socket), port_(port), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}

LoopbackListener::~LoopbackListener() {
  const char stop = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &stop, 1);
  // Joined before the closes below, because the worker may still be polling wakeRead_.
  if (worker_.joinable()) worker_.join();
  // Still open only if Receive never handed it to a worker.
  if (socket_ >= 0) ::close(socket_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::string LoopbackListener::RedirectUri() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

engine::Task<LoopbackRequest> LoopbackListener::Receive(float timeoutSeconds, std::string page) {
  engine::TaskSource<LoopbackRequest> source(timeoutSeconds);
  // A finished worker stays joinable until joined, so a second call is refused even after the
  // first has ended.
  if (worker_.joinable() || socket_ < 0) {
    source.SetError("the listener has already received its request");
    return source.task();
  }
  // The task's own timeout ends the wait where an engine runs; this deadline, a little
  // later, only keeps the worker from listening for ever where none does.
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000) + kWorkerGraceMilliseconds);
  // The worker owns the listening socket from here and closes it after one connection.
  // The browser's redirect is waited on for as long as the worker listens.
  worker_ = std::thread([source, page = std::move(page), fd = std::exchange(socket_, -1),
                         wake = wakeRead_, deadline, waiting = engine::RealTimeWait()] {
    // False for the deadline and for the destructor's wake byte alike; both post the same error.
    if (!WaitReadable(fd, wake, deadline)) {
      ::close(fd);
      source.PostError("the browser did not come back in time");
      return;
    }
    const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(fd);  // one request only
    if (connection < 0) {
      source.PostError(std::string("accept failed: ") + std::strerror(errno));
      return;
    }
    std::string why;
    std::optional<LoopbackRequest> request;
    // Both paths that leave request empty set why, in ReadTarget or here, so the error posted
    // below has a text.
    if (auto target = ReadTarget(connection, wake, &why)) {
      request = ParseRequestTarget(*target);
      if (!request) why = "the browser's redirect is malformed";
    }
    const std::string status = request ? "200 OK" : "400 Bad Request";
    SendAll(connection, "HTTP/1.1 " + status +
                            "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                            std::to_string(page.size()) +
                            "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page);
    ::close(connection);
    if (request)
      source.PostResult(std::move(*request));
    else
      source.PostError(why);
  });
  return source.task();
}

}  // namespace platform::http
