// Fuzzes what the accounts server parses of a Google ID token before any signature is
// checked, and of a provider's key set: the input is split at the first NUL into a token
// and a JWKS document.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "codec/base64.h"
#include "server/identity/compact_jws.h"
#include "server/identity/json_web_key_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view token = input.substr(0, split);
  const auto parsed = server::identity::ParseCompactJws(token);
  if (const auto* jws = std::get_if<server::identity::CompactJws>(&parsed)) {
    // What parsed must be what was sent: the signed bytes are the first two parts.
    if (!token.starts_with(jws->signingInput) || jws->signature.empty() ||
        !jws->header.is_object() || !jws->payload.is_object())
      __builtin_trap();
  }
  if (const auto bytes = codec::DecodeBase64Url(token)) {
    if (codec::EncodeBase64Url(*bytes) != token) __builtin_trap();  // one spelling
  }
  if (split != std::string_view::npos) {
    server::identity::ParseJsonWebKeySet(input.substr(split + 1));
  }
  return 0;
}
