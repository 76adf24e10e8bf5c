#pragma once
// A provider's signing keys as its JWKS document lists them, by key id.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/identity/rsa_public_key.h"

namespace server::identity {

using KeysById = std::map<std::string, RsaPublicKey, std::less<>>;

// The RSA signature keys of a JWKS document ({"keys": [{"kty": "RSA", "kid", "n", "e"}]}).
// Keys of other types, for encryption, for another algorithm or without a kid are left
// out; nullopt when the document itself is not a key set.
std::optional<KeysById> ParseJsonWebKeySet(std::string_view document);

}  // namespace server::identity
