#pragma once
// Random secrets and their digests (OpenSSL).
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// `byteCount` bytes from OpenSSL's CSPRNG; throws std::runtime_error if it has none.
std::string RandomBytes(std::size_t byteCount);
// A random secret as URL-safe text: 32 bytes give 43 characters.
std::string RandomToken(std::size_t byteCount);
// SHA-256 of `bytes`: 32 raw bytes.
std::string Sha256(std::string_view bytes);
// Compares in time that depends only on the lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server
