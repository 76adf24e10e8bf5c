/*
 * Walks a Cache-Control header one comma-separated directive at a time and turns it into a
 * lifetime. Each piece is trimmed and lowercased before it is compared, so case and padding do not
 * matter. A no-store or no-cache ends the walk at once, while a usable max-age is remembered and
 * the walk goes on.
 */
#include "server/identity/cache_control.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

namespace server::identity {
namespace {

std::string_view Trim(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which a byte above 0x7F can be.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<std::chrono::seconds> CacheLifetime(std::string_view cacheControl) {
  std::optional<std::chrono::seconds> lifetime;
  while (!cacheControl.empty()) {
    const std::size_t comma = cacheControl.find(',');
    const std::string directive = Lower(Trim(cacheControl.substr(0, comma)));
    cacheControl =
        comma == std::string_view::npos ? std::string_view{} : cacheControl.substr(comma + 1);
    // Wins even over an earlier max-age: "max-age=60, no-store" gives 0.
    if (directive == "no-store" || directive == "no-cache") return std::chrono::seconds(0);
    if (!directive.starts_with("max-age=")) continue;
    std::string_view value = std::string_view(directive).substr(8);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error == std::errc::result_out_of_range)
      seconds = INT64_MAX / 2;  // "forever"
    else if (error != std::errc() || end != value.data() + value.size() || seconds < 0)
      continue;
    // When max-age is repeated the last readable one counts; an unreadable one leaves the earlier
    // value alone.
    lifetime = std::chrono::seconds(seconds);
  }
  return lifetime;
}

}  // namespace server::identity
