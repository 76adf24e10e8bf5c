#pragma once
// Number and switch words of the script language, strictly parsed: the whole word, no
// spaces, no trailing text.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace runner {

// A finite decimal number ("0.5", "-3", "1e-3").
inline std::optional<float> ParseFloat(const std::string& s) {
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

inline std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

inline std::optional<bool> ParseOnOff(const std::string& s) {
  if (s == "on") return true;
  if (s == "off") return false;
  return std::nullopt;
}

}  // namespace runner
