#pragma once
// A client for one HTTP(S) server. Exchanges run on the client's own worker thread, one
// at a time in the order they were asked for, with a blocking connection; what they
// return resumes the awaiting sequence on the main thread as an engine::Task:
//   Task<Reply> t = client->Run<Reply>([](HttpConnection& c) { return Parse(c.Send(q)); }, 10);
// An exchange may send several requests (sign in again after a refused session, say).
// TLS is always verified, against the system's CAs or the configured file; plain HTTP is
// refused unless the host is a loopback address. The client lives on the main thread;
// destroying it waits for the exchange under way and drops those still queued.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/real_time_waits.h"
#include "engine/task.h"

namespace platform::http {

struct Request {
  std::string method = "GET";  // GET, POST, PUT or DELETE
  std::string path;            // "/v1/health"; the caller escapes what it puts in it
  std::string body;
  std::string contentType = "application/json";
  std::map<std::string, std::string> headers;
  float timeoutSeconds = 10;  // connecting, and each read or write
};

struct Response {
  int status = 0;  // 0: no answer (transportError says why)
  std::string body;
  std::map<std::string, std::string> headers;
  std::string transportError;  // the connection failed, TLS refused the server, ...

  bool answered() const { return status != 0; }
  std::string Header(const std::string& name) const;
};

// Worker thread only; valid during the exchange it is handed to.
class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  virtual Response Send(const Request& request) = 0;
};

struct Endpoint {
  std::string url;     // "https://host:port" (or "http://127.0.0.1:port")
  std::string caFile;  // empty: the system's certificate authorities
};

// Why `url` cannot be used (a scheme other than http/https, no host, plain HTTP to a host
// that is not loopback); nullopt when it can.
std::optional<std::string> CheckEndpointUrl(const std::string& url);

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Runs `exchange` on the worker. Its value ends the task on the main thread; a message
  // in `failure` (set by the exchange) fails it instead. The task times out after
  // `timeoutSeconds` of unscaled game time; a cancelled or timed-out exchange that has
  // not started never runs.
  template <class T>
  engine::Task<T> Run(std::function<T(HttpConnection&, std::string& failure)> exchange,
                      float timeoutSeconds) {
    engine::TaskSource<T> source(timeoutSeconds);
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    source.OnCancel([dropped] { *dropped = true; });
    // The answer is waited on from here until the worker has run the exchange (or passed it
    // by, dropped).
    auto waiting = std::make_shared<engine::RealTimeWait>();
    Enqueue([source, exchange = std::move(exchange), dropped, waiting](HttpConnection& connection) {
      if (*dropped) return;
      std::string failure;
      T value = exchange(connection, failure);
      if (failure.empty())
        source.PostResult(std::move(value));
      else
        source.PostError(std::move(failure));
    });
    return source.task();
  }

 protected:
  virtual void Enqueue(std::function<void(HttpConnection&)> job) = 0;
};

// The client on cpp-httplib and OpenSSL; a failure (bad URL, unreadable CA file) in `error`.
std::unique_ptr<HttpClient> CreateHttpClient(const Endpoint& endpoint, std::string* error);

}  // namespace platform::http
