#pragma once
// The debug log. Every line goes through spdlog; warnings and errors are printed to
// standard error, info lines only when verbose. All lines are also kept in memory
// (bounded) so that tests and scripts can ask what was logged so far.
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// How many error lines were logged since the program started (tests fail on one they
// did not expect).
std::uint64_t ErrorsLogged();

// Info lines reach standard error too when verbose (the --verbose flag).
void SetVerbose(bool verbose);

// True when some line logged so far contains `text`.
bool Contains(std::string_view text);
// The most recent lines, oldest first (at most the last 10000 are kept).
std::vector<std::string> Lines();
void ClearCapture();

}  // namespace engine::log
