/*
 * Sends each message through one spdlog logger with two sinks: a bounded in-memory capture that
 * the query functions search, and standard error with a level filter of its own. Error lines are
 * also counted, apart from the capture. Printable and FindHiddenCharacter share a strict UTF-8
 * decoder that steps over a bad byte and carries on, so malformed text cannot stall them.
 */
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
  // The base sink already holds mutex_ when it calls this; locking it again here would deadlock.
  // The payload is copied because the message only refers to the text, and it carries no level
  // prefix.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.emplace_back(msg.payload.data(), msg.payload.size());
    if (lines_.size() > kKeptLines) lines_.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<std::string> lines_;
};

// The sinks are member initialisers, so they exist before the constructor body hands them to the
// logger.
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
    // The logger passes everything on, so the capture gets info lines even when the console
    // filters them out.
    logger->set_level(spdlog::level::trace);
  }
};

Logger& TheLogger() {
  static Logger instance;
  return instance;
}

// The code point at `text[*pos]` of well-formed UTF-8 (no overlongs, surrogates or
// values past U+10FFFF), advancing `*pos`; empty for an invalid byte, which is skipped.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t* pos) {
  // char may be signed, which would break the comparisons and masks below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*pos);
  std::size_t length = 0;
  char32_t cp = 0, min = 0;
  if (lead < 0x80) {
    ++*pos;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    // min is the smallest value that needs this length; anything lower is an overlong form. C0 80
    // decodes to 0, below 0x80, and is rejected.
    length = 2, cp = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, cp = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    ++*pos;
    return std::nullopt;
  }
  // For a cut-off or broken sequence only the lead byte is skipped, so the bytes after it are
  // decoded afresh.
  if (*pos + length > text.size()) {
    ++*pos;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(*pos + i) & 0xc0) != 0x80) {
      ++*pos;
      return std::nullopt;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(*pos + i) & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++*pos;
    return std::nullopt;
  }
  *pos += length;
  return cp;
}

bool IsHidden(char32_t cp) {
  return cp == 0x061c || (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x202a && cp <= 0x202e) ||
         cp == 0x2060 || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xfeff;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const auto cp = NextCodePoint(text, &pos);
    // The limit counts input bytes, not the escaped output. A character crossing it is left out
    // whole: with a limit of 200, a two-byte one starting at 199 is dropped. The very first
    // character is kept even if it crosses a nonzero limit. Moving pos back lets the check after
    // the loop see that text remains.
    if (start >= maxBytes || (pos > maxBytes && start > 0)) {
      pos = start;
      break;
    }
    if (!cp) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[start]));
    } else if (*cp == '\n') {
      out += "\\n";
    } else if (*cp == '\r') {
      out += "\\r";
    } else if (*cp == '\t') {
      out += "\\t";
    } else if (*cp < 0x20 || *cp == 0x7f) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(*cp));
    } else if ((*cp >= 0x80 && *cp <= 0x9f) || IsHidden(*cp)) {
      out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(*cp));
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  if (pos < text.size()) out += fmt::format("...[{} bytes]", text.size());
  return out;
}

std::optional<std::size_t> FindHiddenCharacter(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (auto cp = NextCodePoint(text, &pos); cp && IsHidden(*cp)) return start;
  }
  return std::nullopt;
}

// The message is passed as plain text, not as a format string, so braces in it are logged as they
// are.
void Write(Level level, std::string_view message) {
  auto& l = TheLogger();
  switch (level) {
    case Level::Info: l.logger->info(message); break;
    case Level::Warning: l.logger->warn(message); break;
    case Level::Error:
      l.logger->error(message);
      // Relaxed order is enough because the counter guards no other data.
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
// The error count is not reset by this.
void ClearCapture() { TheLogger().capture->Clear(); }

}  // namespace engine::log
