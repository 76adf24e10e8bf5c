// The HTTP client on cpp-httplib: one worker thread, one keep-alive connection.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "platform/http/http_client.h"

namespace platform::http {
namespace {

// Wraps the one httplib client that all exchanges share, so later requests can reuse its
// connection. It has no lock and relies on the worker being its sole user.
class HttplibConnection : public HttpConnection {
 public:
  HttplibConnection(const Endpoint& endpoint) : client_(endpoint.url) {
    client_.set_keep_alive(true);
    // A request goes out in more than one write (its headers, then its body): without this
    // the body waits for the server's delayed acknowledgement of the headers (~40 ms).
    client_.set_tcp_nodelay(true);
    client_.enable_server_certificate_verification(true);
    if (!endpoint.caFile.empty()) client_.set_ca_cert_path(endpoint.caFile.c_str());
  }

  Response Send(const Request& request) override {
    // Splits the float into whole seconds and microseconds: 2.5 becomes 2 s and 500000 us.
    const auto seconds = static_cast<time_t>(request.timeoutSeconds);
    const auto micros =
        static_cast<time_t>((request.timeoutSeconds - static_cast<float>(seconds)) * 1e6f);
    client_.set_connection_timeout(seconds, micros);
    client_.set_read_timeout(seconds, micros);
    client_.set_write_timeout(seconds, micros);
    httplib::Headers headers(request.headers.begin(), request.headers.end());
    httplib::Result result{nullptr, httplib::Error::Unknown};
    const char* type = request.contentType.c_str();
    if (request.method == "GET")
      result = client_.Get(request.path.c_str(), headers);
    else if (request.method == "POST")
      result = client_.Post(request.path.c_str(), headers, request.body, type);
    else if (request.method == "PUT")
      result = client_.Put(request.path.c_str(), headers, request.body, type);
    else if (request.method == "DELETE")
      result = client_.Delete(request.path.c_str(), headers, request.body, type);
    else
      return Response{.transportError = "unsupported method " + request.method};

    // From here an HTTP error such as 404 is still an answer, with its status and body; a failed
    // exchange leaves status at 0 and sets transportError.
    Response response;
    if (!result) {
      response.transportError = httplib::to_string(result.error());
      if (result.error() == httplib::Error::SSLServerVerification)
        response.transportError += " (the server's certificate is not trusted)";
      return response;
    }
    response.status = result->status;
    response.body = std::move(result->body);
    // The map holds one value per name, so of a repeated header the first one met is kept.
    for (auto& [key, value] : result->headers) response.headers.emplace(key, value);
    return response;
  }

 private:
  httplib::Client client_;
};

// Queues jobs for one worker thread, which runs them in order. mutex_ guards jobs_ and stopping_,
// the state that the caller and the worker share.
class HttplibClient : public HttpClient {
 public:
  explicit HttplibClient(const Endpoint& endpoint)
      : connection_(endpoint), worker_([this] { Work(); }) {}

  // Queued jobs are destroyed without being run. The job under way finishes first, since the join
  // waits for it, and only then may the members it uses be destroyed.
  ~HttplibClient() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
  }

 protected:
  void Enqueue(std::function<void(HttpConnection&)> job) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void(HttpConnection&)> job;
      {
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping too, so a job queued before the worker got here
        // is not missed.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the lock, so Enqueue does not wait for a slow server.
      job(connection_);
    }
  }

  HttplibConnection connection_;  // used by the worker only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(HttpConnection&)>> jobs_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once the rest is built
};

}  // namespace

// Checks the endpoint before any thread starts. Returns null on refusal, with the reason in error
// unless that pointer is null.
std::unique_ptr<HttpClient> CreateHttpClient(const Endpoint& endpoint, std::string* error) {
  if (auto problem = CheckEndpointUrl(endpoint.url)) {
    if (error) *error = "the server " + engine::log::Printable(endpoint.url) + " " + *problem;
    return nullptr;
  }
  std::error_code ec;
  // With ec, a path that cannot be examined counts as not a file instead of throwing.
  if (!endpoint.caFile.empty() && !std::filesystem::is_regular_file(endpoint.caFile, ec)) {
    if (error) *error = "the CA file " + engine::log::Printable(endpoint.caFile) + " is not a file";
    return nullptr;
  }
  return std::make_unique<HttplibClient>(endpoint);
}

}  // namespace platform::http
