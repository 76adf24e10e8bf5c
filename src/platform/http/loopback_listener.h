#pragma once
// A one-shot HTTP listener on 127.0.0.1, for the redirect that ends a sign-in in the
// system browser (the loopback redirect of installed apps): it binds a port the system
// picks, takes exactly one request, answers it with a short page, and closes. Nothing
// but the one request's method and target is used; its query arrives on the main thread
// as a task. Main thread, except the workers it runs itself; destroying it stops them.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/task.h"

namespace platform::http {

struct LoopbackRequest {
  std::string path;                          // "/" ...
  std::map<std::string, std::string> query;  // decoded; a name given twice keeps the first
};

// The target of a request line ("/cb?code=a%2Fb&state=x") split and percent-decoded;
// nullopt for a target that is not an absolute path or whose escapes are malformed.
std::optional<LoopbackRequest> ParseRequestTarget(const std::string& target);

class LoopbackListener {
 public:
  // Listening on 127.0.0.1 at a free port; null with the reason in `error`.
  static std::unique_ptr<LoopbackListener> Open(std::string* error);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/": the redirect URI to register with the authorisation request.
  std::string RedirectUri() const;

  // Starts waiting (at most once per listener) for the one request, for at most
  // `timeoutSeconds` of real time; `page` is the HTML the browser shows after it. The task
  // fails when the wait times out or the request cannot be read; the socket is closed
  // once the request has been answered, so a second request finds nobody listening.
  engine::Task<LoopbackRequest> Receive(float timeoutSeconds, std::string page);

 private:
  struct Server;  // the HTTP server on cpp-httplib and the one request's state
  LoopbackListener(std::unique_ptr<Server> server, int port);

  std::unique_ptr<Server> server_;
  int port_;
};

}  // namespace platform::http
