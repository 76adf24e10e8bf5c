#pragma once
// Small helpers the identity tests share: a clock they move by hand, and a capture of
// what the server code logs through spdlog's default logger.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "server/identity/wall_clock.h"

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
