#pragma once
// An RSA key pair made with OpenSSL for a test run, with what a fake provider needs: its
// public half as a JWK and RS256 signatures. The HMAC helper forges the classic
// "public key as an HS256 secret" token.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

typedef struct evp_pkey_st EVP_PKEY;

namespace testsupport {

class TestRsaKey {
 public:
  // Keys are slow to make: each size is made once per test binary and shared.
  static const TestRsaKey& OfBits(int bits);

  nlohmann::json Jwk(const std::string& keyId) const;
  std::string PublicPem() const;
  std::string SignRs256(std::string_view bytes) const;

 private:
  explicit TestRsaKey(int bits);
  std::shared_ptr<EVP_PKEY> key_;
};

std::string HmacSha256(std::string_view secret, std::string_view bytes);

// "base64url(header).base64url(payload).base64url(signature)"; the signature is made
// over the first two parts by `sign`.
template <class Sign>
std::string CompactToken(const nlohmann::json& header, const nlohmann::json& payload, Sign sign);

std::string SigningInput(const nlohmann::json& header, const nlohmann::json& payload);

}  // namespace testsupport

#include "codec/base64.h"

template <class Sign>
std::string testsupport::CompactToken(const nlohmann::json& header, const nlohmann::json& payload,
                                      Sign sign) {
  const std::string input = SigningInput(header, payload);
  return input + "." + codec::EncodeBase64Url(sign(input));
}
