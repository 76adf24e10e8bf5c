#pragma once
// Base64url without padding (RFC 4648 section 5), as tokens and tickets travel.
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string Base64UrlEncode(std::string_view bytes);
// nullopt for any character outside the alphabet, padding, or an impossible length.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace server
