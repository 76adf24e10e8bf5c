#pragma once
// The debug log. Every line goes through spdlog; warnings and errors are printed to
// standard error, info lines only when verbose. All lines are also kept in memory
// (bounded) so that tests and scripts can ask what was logged so far.
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

// How much of an outside text Printable shows, in bytes: a value, and a file path.
inline constexpr std::size_t kPrintableBytes = 200;
inline constexpr std::size_t kPrintablePathBytes = 4096;

// Text from outside the game (a config value, a script line, a path) as a log line or
// an error message may show it: control characters, invalid UTF-8 and the invisible
// bidi and zero-width characters are escaped (\n, \r, \t, \x1b, \u{202e}), so it
// cannot move the cursor, split a line or reorder what the terminal shows; past
// `maxBytes` it is cut, with the full length noted ("...[10485760 bytes]").
std::string Printable(std::string_view text, std::size_t maxBytes = kPrintableBytes);

// The byte offset of the first bidi control (U+202A..U+202E, U+2066..U+2069, U+200E,
// U+200F, U+061C) or zero-width character (U+200B..U+200D, U+2060, U+FEFF) in UTF-8
// text, if any.
std::optional<std::size_t> FindHiddenCharacter(std::string_view text);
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
