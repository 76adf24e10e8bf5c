#pragma once
// Small helpers the identity tests share: a clock they move by hand, a capture of what the
// server code logs through spdlog's default logger, and a check's refusal read out.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "server/identity/wall_clock.h"
#include "server/identity_providers.h"

namespace testsupport {

class FakeWallClock {
 public:
  explicit FakeWallClock(std::int64_t unixSeconds) : now_(std::chrono::seconds(unixSeconds)) {}
  server::identity::WallClock Wall() {
    return [this] { return now_; };
  }
  void Advance(std::chrono::seconds by) { now_ += by; }

 private:
  std::chrono::system_clock::time_point now_;
};

// How a check refused; nullopt when it verified an identity.
inline std::optional<server::IdentityFailure> FailureOf(const server::IdentityResult& result) {
  if (result.ok()) return std::nullopt;
  return result.error().failure;
}
// The refusal's phrase; empty when the check verified an identity.
inline std::string ReasonOf(const server::IdentityResult& result) {
  return result.ok() ? std::string() : result.error().message;
}

// Everything logged through spdlog's default logger while it lives, at every level.
class SpdlogCapture {
 public:
  SpdlogCapture() : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>(
        "capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(text_));
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~SpdlogCapture() { spdlog::set_default_logger(previous_); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace testsupport
