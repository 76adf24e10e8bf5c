#include "engine/log.h"

#include <atomic>
#include <cstdint>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace engine::log {
namespace {

constexpr std::size_t kKeptLines = 10000;

// Keeps the last lines in memory; services may log from their own threads.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  bool Contains(std::string_view text) {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.emplace_back(msg.payload.data(), msg.payload.size());
    if (lines_.size() > kKeptLines) lines_.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<std::string> lines_;
};

struct Logger {
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
      std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;
  std::atomic<std::uint64_t> errors{0};
  Logger() {
    console->set_level(spdlog::level::warn);
    console->set_pattern("[%l] %v");
    logger = std::make_shared<spdlog::logger>("log", spdlog::sinks_init_list{capture, console});
    logger->set_level(spdlog::level::trace);
  }
};

Logger& TheLogger() {
  static Logger instance;
  return instance;
}

}  // namespace

void Write(Level level, std::string_view message) {
  auto& l = TheLogger();
  switch (level) {
    case Level::Info: l.logger->info(message); break;
    case Level::Warning: l.logger->warn(message); break;
    case Level::Error:
      l.logger->error(message);
      l.errors.fetch_add(1, std::memory_order_relaxed);
      break;
  }
}

std::uint64_t ErrorsLogged() { return TheLogger().errors.load(std::memory_order_relaxed); }

void SetVerbose(bool verbose) {
  TheLogger().console->set_level(verbose ? spdlog::level::trace : spdlog::level::warn);
}

bool Contains(std::string_view text) { return TheLogger().capture->Contains(text); }
std::vector<std::string> Lines() { return TheLogger().capture->Lines(); }
void ClearCapture() { TheLogger().capture->Clear(); }

}  // namespace engine::log
