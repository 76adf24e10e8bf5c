#pragma once
// Base64 (RFC 4648) in the two forms the game and its servers store and send: the standard
// alphabet (A-Z a-z 0-9 + /) with '=' padding, as profile values hold decals, and the url
// alphabet (- _ instead of + /) without padding, as tokens, tickets, PKCE and signed JWS
// travel. Decoding is strict, so each byte string has exactly one spelling: text another
// decoder might read differently (missing or extra padding, whitespace, the other
// alphabet, bits set after the last byte) is refused rather than guessed at.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codec {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// Empty text decodes to no bytes. Anything else must be whole groups of four characters,
// with at most two '=' at the very end.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

std::string EncodeBase64Url(std::string_view bytes);
std::string EncodeBase64Url(std::span<const std::uint8_t> bytes);
// No padding: any length but one more than a multiple of four (6 bits are never a byte).
std::optional<std::string> DecodeBase64Url(std::string_view text);

}  // namespace codec
