#pragma once
// Proof Key for Code Exchange (RFC 7636, method S256) and the random tokens of an OAuth
// sign-in. The verifier is a secret of one sign-in: it goes only to the token exchange.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::http {

struct PkcePair {
  std::string verifier;   // 43 characters of the unreserved alphabet
  std::string challenge;  // BASE64URL(SHA-256(verifier)), unpadded
};

// A fresh pair from the system's random source; both empty if that source fails.
PkcePair MakePkcePair();
// The S256 challenge of `verifier`.
std::string PkceChallenge(std::string_view verifier);
// `bytes` random bytes as unpadded base64url text (the `state` of a sign-in); empty if
// the system's random source fails.
std::string RandomUrlToken(std::size_t bytes);

}  // namespace platform::http
