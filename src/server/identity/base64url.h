#pragma once
// Strict base64url (RFC 4648 section 5) as JWS uses it: no padding, no whitespace, and
// the unused low bits of the last character zero, so each byte string has one spelling.
#include <optional>
#include <string>
#include <string_view>

namespace server::identity {

std::optional<std::string> DecodeBase64Url(std::string_view text);
std::string EncodeBase64Url(std::string_view bytes);

}  // namespace server::identity
