#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding, as stored in
// profile values. Decoding is strict: text that another decoder might read differently
// (missing padding, whitespace, stray bits) is refused rather than guessed at.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::painting {

std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Empty text decodes to no bytes. Anything else must be whole groups of four
// characters, with at most two '=' at the very end and zero unused bits before them.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace platform::painting
