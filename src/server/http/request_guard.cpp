#include "server/http/request_guard.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <regex>

#include "server/http/replies.h"
#include "server/http/request_bodies.h"

namespace server {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The handler runs on the thread that read the request, so the start time can wait there.
thread_local SteadyClock::time_point requestStarted{};

constexpr std::uint64_t kReadOverCapBytes = 1 << 20;

const std::regex& FilePathPattern() {
  static const std::regex pattern("^/v1/players/[^/]+/files/(.+)$");
  return pattern;
}

}  // namespace

std::int64_t BodyCapFor(const std::string& path, const FileSizeLimits& limits) {
  std::smatch match;
  if (std::regex_match(path, match, FilePathPattern())) {
    return std::max<std::int64_t>(MaxFileBytes(match[1].str(), limits),
                                  std::int64_t(kJsonBodyMaxBytes));
  }
  return std::int64_t(kJsonBodyMaxBytes);
}

void InstallRequestGuard(httplib::Server& server, RateLimiter& perAddress, FileSizeLimits limits,
                         Clock clock) {
  server.set_pre_routing_handler(
      [&perAddress, limits, clock](const httplib::Request& request, httplib::Response& response) {
        requestStarted = SteadyClock::now();
        // The reachability probe answers at once, whatever the client did before.
        if (request.path != "/v1/health") {
          if (const auto waitMs = perAddress.Take(request.remote_addr, clock())) {
            ReplyRateLimited(response, waitMs);
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
          }
        }
        if (request.has_header("Transfer-Encoding")) {
          // The cap is checked on the announced length, so a body must announce one.
          ReplyError(response, MakeError(ErrorCode::kInvalidRequest, "send a Content-Length"));
          response.status = 411;
          response.set_header("Connection", "close");
          return httplib::Server::HandlerResponse::Handled;
        }
        std::uint64_t length = 0;
        if (request.has_header("Content-Length")) {
          const std::string text = request.get_header_value("Content-Length");
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
          if (error != std::errc() || end != text.data() + text.size()) {
            ReplyError(response, MakeError(ErrorCode::kInvalidRequest, "bad Content-Length"));
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
          }
        }
        // A body a little over its cap is read and then refused by the handler, so the client
        // gets the answer instead of a reset connection; a larger one is never read.
        if (length > std::uint64_t(BodyCapFor(request.path, limits)) + kReadOverCapBytes) {
          ReplyError(response, MakeError(ErrorCode::kTooLarge, "the request body is too large"));
          // The body stays unread: the connection cannot carry another request.
          response.set_header("Connection", "close");
          return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
      });

  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    // The path holds player ids and file keys, never a token: tokens travel in headers and
    // bodies, which are not logged.
    const bool timed = requestStarted != SteadyClock::time_point{};
    const double ms =
        timed
            ? std::chrono::duration<double, std::milli>(SteadyClock::now() - requestStarted).count()
            : 0.0;
    requestStarted = {};
    spdlog::info("{} {} {} {} {:.2f} ms", request.remote_addr, request.method, request.path,
                 response.status, ms);
  });
}

}  // namespace server
