#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/real_time_waits.h"
#include "platform/http/loopback_listener.h"

namespace platform::http {
namespace {

// How long the browser may take to send its request once connected.
constexpr int kReadSeconds = 5;
constexpr int kWorkerGraceMilliseconds = 250;
// A browser's GET carries no body.
constexpr std::size_t kMaxBodyBytes = 16 * 1024;

}  // namespace

struct LoopbackListener::Server {
  httplib::Server http;
  std::thread listening;  // runs http's accept loop from Open until stopped
  std::atomic<bool> listenEnded = false;
  std::thread deadline;  // ends a wait the browser never answers

  std::mutex mutex;
  std::condition_variable changed;
  std::optional<engine::TaskSource<LoopbackRequest>> source;  // set by Receive
  std::string page;
  bool taken = false;    // the one request came, or the wait ended without it
  bool closing = false;  // the listener is being destroyed

  // With the lock held: true when this request is the one. A request that comes before
  // Receive waits for it, as it would have in the socket's backlog.
  bool Claim(std::unique_lock<std::mutex>& lock) {
    changed.wait(lock, [&] { return source || closing; });
    if (taken || closing) return false;
    taken = true;
    changed.notify_all();
    return true;
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    if (!Claim(lock)) {
      response.status = 503;
      return;
    }
    std::optional<LoopbackRequest> redirect;
    std::string why = "the browser's request is not a GET";
    if (request.method == "GET") {
      redirect = ParseRequestTarget(request.target);
      if (!redirect) why = "the browser's redirect is malformed";
    }
    response.status = redirect ? 200 : 400;
    response.set_header("Cache-Control", "no-store");
    response.set_content(page, "text/html; charset=utf-8");
    // Closed before the answer goes out, so that a second request finds nobody listening.
    http.stop();
    if (redirect)
      source->PostResult(std::move(*redirect));
    else
      source->PostError(why);
  }

  // A request cpp-httplib refused itself (a malformed request line, a target too long)
  // still ends the wait, as the one request.
  void Refused() {
    std::unique_lock lock(mutex);
    if (!Claim(lock)) return;
    http.stop();
    source->PostError("the browser's request could not be read");
  }
};

std::unique_ptr<LoopbackListener> LoopbackListener::Open(std::string* error) {
  auto server = std::make_unique<Server>();
  httplib::Server& http = server->http;
  // One request is all there is to serve.
  http.new_task_queue = [] { return new httplib::ThreadPool(2); };
  http.set_keep_alive_max_count(1);
  http.set_read_timeout(kReadSeconds, 0);
  http.set_payload_max_length(kMaxBodyBytes);
  // Every method reaches the handler, so that anything but a GET ends the wait too.
  http.set_pre_routing_handler([s = server.get()](const auto& request, auto& response) {
    s->Answer(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [s = server.get()](const httplib::Request&, httplib::Response&) {
        s->Refused();  // does nothing for the answers Answer made itself
        return httplib::Server::HandlerResponse::Unhandled;
      }));
  const int port = http.bind_to_any_port("127.0.0.1");  // the system picks a free port
  if (port <= 0) {
    *error = "cannot listen on 127.0.0.1";
    return nullptr;
  }
  server->listening = std::thread([s = server.get()] {
    s->http.listen_after_bind();
    s->listenEnded = true;
  });
  // stop() acts only on a server whose accept loop has begun.
  while (!http.is_running() && !server->listenEnded) std::this_thread::yield();
  if (server->listenEnded) {
    server->listening.join();
    *error = "cannot listen on 127.0.0.1";
    return nullptr;
  }
  return std::unique_ptr<LoopbackListener>(new LoopbackListener(std::move(server), port));
}

LoopbackListener::LoopbackListener(std::unique_ptr<Server> server, int port)
    : server_(std::move(server)), port_(port) {}

LoopbackListener::~LoopbackListener() {
  {
    std::lock_guard lock(server_->mutex);
    server_->closing = true;
    server_->http.stop();
    if (server_->source && !server_->taken)
      server_->source->PostError("the listener closed before the browser came back");
  }
  server_->changed.notify_all();
  // Joins the connection workers too: one still reading a silent browser may take up to
  // its read timeout.
  server_->listening.join();
  if (server_->deadline.joinable()) server_->deadline.join();
}

std::string LoopbackListener::RedirectUri() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

engine::Task<LoopbackRequest> LoopbackListener::Receive(float timeoutSeconds, std::string page) {
  engine::TaskSource<LoopbackRequest> source(timeoutSeconds);
  std::lock_guard lock(server_->mutex);
  if (server_->source || server_->taken) {
    source.SetError("the listener has already received its request");
    return source.task();
  }
  server_->source = source;
  server_->page = std::move(page);
  server_->changed.notify_all();
  // The task's own timeout ends the wait where an engine runs; this deadline, a little
  // later, only keeps the listener from waiting for ever where none does.
  const auto until =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000) + kWorkerGraceMilliseconds);
  // The browser's redirect is waited on in real time for as long as this thread waits.
  server_->deadline = std::thread([s = server_.get(), until, waiting = engine::RealTimeWait()] {
    std::unique_lock lock(s->mutex);
    if (s->changed.wait_until(lock, until, [&] { return s->taken || s->closing; })) return;
    s->taken = true;
    s->http.stop();
    s->source->PostError("the browser did not come back in time");
  });
  return source.task();
}

}  // namespace platform::http
