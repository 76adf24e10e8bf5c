#pragma once
// An RSA public key built from a JWK's modulus and exponent, and the RS256 check
// (RSASSA-PKCS1-v1_5 with SHA-256) against it. Immutable once built, so one key may
// verify on several threads at once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace server::identity {

// Keys below this many modulus bits are refused at verification (factorable).
inline constexpr int kMinimumRsaBits = 2048;

class RsaPublicKey {
 public:
  // `modulus` and `exponent` are big-endian unsigned bytes (a JWK's decoded n and e);
  // nullopt when OpenSSL will not build a key from them.
  static std::optional<RsaPublicKey> FromModulusAndExponent(std::string_view modulus,
                                                            std::string_view exponent);
  int bits() const;
  bool VerifyRs256(std::string_view signedBytes, std::string_view signature) const;

 private:
  struct Free {
    void operator()(EVP_PKEY* key) const;
  };
  explicit RsaPublicKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}
  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace server::identity
