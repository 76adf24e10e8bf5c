/*
 * Builds OpenSSL public keys from raw number bytes and checks SHA-256 signatures with them.
 * Construction runs from bytes to BIGNUMs to a parameter list to an EVP_PKEY, and a failure at any
 * step gives nullopt, with the smart pointers releasing what was made so far. Copies of a finished
 * key share one EVP_PKEY, which is freed with the last of them.
 */
#include "server/identity/rsa_public_key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace server::identity {
namespace {

struct BignumFree {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
struct ParamBuildFree {
  void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct PkeyContextFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The size is narrowed to int, so callers must bound it first.
std::unique_ptr<BIGNUM, BignumFree> ToBignum(std::string_view bytes) {
  return std::unique_ptr<BIGNUM, BignumFree>(
      BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<int>(bytes.size()), nullptr));
}

}  // namespace

void RsaPublicKey::Free::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

std::optional<RsaPublicKey> RsaPublicKey::FromModulusAndExponent(std::string_view modulus,
                                                                 std::string_view exponent) {
  // 16384 bits is past any key a provider publishes; bounds what BN_bin2bn's int takes.
  if (modulus.empty() || exponent.empty() || modulus.size() > 2048 || exponent.size() > 8)
    return std::nullopt;
  auto n = ToBignum(modulus);
  auto e = ToBignum(exponent);
  // An exponent of 1 would leave a signature unchanged, so a match would prove nothing, and an
  // even exponent cannot belong to an RSA key. The common 65537 is odd and passes.
  if (!n || !e || BN_is_zero(n.get()) || !BN_is_odd(e.get()) || BN_is_one(e.get()))
    return std::nullopt;
  std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> build(OSSL_PARAM_BLD_new());
  // The builder keeps pointers to n and e until the parameter list is made, so both must live past
  // that call.
  if (!build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
    return std::nullopt;
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(build.get()));
  std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree> context(
      EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0) return std::nullopt;
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
    return std::nullopt;
  // From here the shared pointer owns the key that OpenSSL handed out.
  return RsaPublicKey(std::shared_ptr<EVP_PKEY>(key, Free{}));
}

int RsaPublicKey::bits() const { return EVP_PKEY_get_bits(key_.get()); }

bool RsaPublicKey::VerifyRs256(std::string_view signedBytes, std::string_view signature) const {
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context) return false;
  // The default padding for an RSA key is PKCS#1 v1.5, which RS256 is.
  if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1)
    return false;
  // Only 1 means a match; an error may give a negative value, which would read as true in a plain
  // bool test.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(),
                          reinterpret_cast<const unsigned char*>(signedBytes.data()),
                          signedBytes.size()) == 1;
}

}  // namespace server::identity
